/*
 * Offers a spin box limited to the text's lines; the caller reads the number with Line() after the
 * dialog is accepted.
 */
#include "dialogs/gotolinedlg.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace qv {

GoToLineDlg::GoToLineDlg(int lineCount, int currentLine, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GoToLineDlg"));
    setWindowTitle(QStringLiteral("Go to line"));
    auto* layout = new QFormLayout(this);
    m_spinLine = new QSpinBox(this);
    // A line count of 0 still gives the range 1 to 1, which also keeps the bounds in order for
    // std::clamp. With 12 lines, a current line of 40 starts at 12.
    const int last = std::max(1, lineCount);
    m_spinLine->setRange(1, last);
    m_spinLine->setValue(std::clamp(currentLine, 1, last));
    m_spinLine->selectAll();
    layout->addRow(QStringLiteral("Line number (1 - %1):").arg(last), m_spinLine);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_btnOK = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

int GoToLineDlg::Line() const {
    return m_spinLine->value();
}

}  // namespace qv
