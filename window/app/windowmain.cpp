/*
 * Starts Qt, gives the application its names and icon, builds the application object and runs the
 * event loop. The prompts and message sink are locals declared before the app that uses them, so
 * they outlive it.
 */
#include "app/windowmain.h"

#include <QApplication>
#include <QIcon>

#include "app/mainframe.h"
#include "app/quorvelapp.h"
#include "dialogs/messageboxsink.h"
#include "dialogs/qtuserprompts.h"

namespace qv {

int RunWindow(int& argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel-48.png")));
    QApplication::setDesktopFileName(QStringLiteral("quorvel"));

    QtUserPrompts prompts;
    MessageBoxSink messages;
    CQuorvelApp app(messages, prompts);
    // Qt has taken its own options out of the arguments; what is left names the file.
    QStringList files = QApplication::arguments().mid(1);
    if (!app.InitInstance(files)) {
        return 1;
    }
    // The main frame is asked for only after InitInstance has succeeded, so messages shown during
    // start-up come before this parent is set.
    messages.SetParent(app.MainFrame());
    return QApplication::exec();
}

}  // namespace qv
