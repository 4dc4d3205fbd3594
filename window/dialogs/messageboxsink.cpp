/*
 * Shows a shortened message in a modal box and returns only once the user has closed it.
 */
#include "dialogs/messageboxsink.h"

#include <string>

#include <QMessageBox>

#include "common/messagetext.h"

namespace qv {

void MessageBoxSink::Show(std::string_view text) {
    const std::string shown = ShortenedMessage(text, kMessageBoxLimits);
    // If the parent widget has been destroyed, the QPointer yields null and the box opens without
    // a parent.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvel"),
                    QString::fromUtf8(shown.data(), qsizetype(shown.size())), QMessageBox::Ok,
                    m_parent.data());
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

}  // namespace qv
