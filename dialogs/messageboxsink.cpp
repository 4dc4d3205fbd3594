/*
 * Shows a UTF-8 message in a modal warning box and returns once the user has closed it.
 */
#include "dialogs/messageboxsink.h"

#include <QMessageBox>

namespace qv {

void MessageBoxSink::Show(std::string_view text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvel"),
                    QString::fromUtf8(text.data(), qsizetype(text.size())), QMessageBox::Ok,
                    m_parent.data());
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

}  // namespace qv
