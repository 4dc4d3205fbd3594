/*
 * Lets the user edit one number and hands it back through a public field. The constructor builds
 * and connects the controls, the first show copies the field into the edit box, and OK reads the
 * text back through the same UpdateData, closing only if the checks pass. Reset goes through those
 * checks too. Ending a run clears the flag that marks the box as filled, so one dialog object can
 * be run again with a new value.
 */
#include "dialogs/csetscaledlg.h"

#include <cmath>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "dialogs/dialoglayout.h"
#include "parse/scaletext.h"

namespace qv {

namespace {

constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 10.0f;

// Six significant digits hide the float's widening error: 0.1f becomes 0.100000001490116 as a
// double and is still printed as 0.1.
QString FormatG6(double value) {
    return QString::asprintf("%.*g", 6, value);
}

}  // namespace

CSetScaleDlg::CSetScaleDlg(MessageSink& messages, QWidget* parent)
    : QDialog(parent), m_messages(messages) {
    setWindowTitle(tr("Dialog"));
    DialogLayout layout;

    // Template order is the tab order: OK, Cancel, the edit box, Reset.
    m_btnOK = new QPushButton(tr("OK"), this);
    layout.Add(m_btnOK, 88, 8, 24, 11);
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton(tr("Cancel"), this);
    layout.Add(m_btnCancel, 88, 21, 24, 11);
    auto* scaleLabel = new QLabel(tr("Scale:"), this);
    layout.Add(scaleLabel, 12, 22, 24, 14);
    scaleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_editScale = new QLineEdit(this);
    m_editScale->setObjectName(QStringLiteral("editScale"));
    layout.Add(m_editScale, 36, 23, 30, 12);
    auto* rangeLabel = new QLabel(tr("(0.1<=Scale<=10)"), this);
    layout.Add(rangeLabel, 12, 12, 57, 8);
    rangeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_btnReset = new QPushButton(tr("Reset"), this);
    layout.Add(m_btnReset, 88, 34, 24, 11);
    // Qt makes push buttons in a dialog auto-default, so a focused Cancel or Reset would take
    // Enter; switching that off leaves Enter to OK.
    for (QPushButton* button : {m_btnCancel, m_btnReset}) {
        button->setAutoDefault(false);
    }
    layout.Apply(*this, 119, 52);

    connect(m_btnOK, &QPushButton::clicked, this, &CSetScaleDlg::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &CSetScaleDlg::reject);
    connect(m_btnReset, &QPushButton::clicked, this, &CSetScaleDlg::OnReset);
}

bool CSetScaleDlg::UpdateData(bool bSaveAndValidate) {
    if (!bSaveAndValidate) {
        m_editScale->setText(FormatG6(double(m_fScale)));
        return true;
    }
    const std::optional<double> number =
        ReadNumberPrefix(m_editScale->text().toUtf8().toStdString());
    if (!number) {
        FailOnEdit("Enter a number.");
        return false;
    }
    // Narrowed before the test so that the bounds themselves pass: a typed 0.1 becomes exactly
    // kMinScale, whereas the double 0.1 lies just below the widened 0.1f.
    m_fScale = static_cast<float>(*number);
    // Compared in single precision, bounds included; not-a-number is out of range too.
    if (!(m_fScale >= kMinScale && m_fScale <= kMaxScale)) {
        const QString message = QStringLiteral("Enter a number between %1 and %2.")
                                    .arg(FormatG6(double(kMinScale)), FormatG6(double(kMaxScale)));
        FailOnEdit(message.toStdString());
        return false;
    }
    return true;
}

void CSetScaleDlg::FailOnEdit(std::string_view message) {
    m_messages.Show(message);
    m_editScale->setFocus(Qt::OtherFocusReason);
    m_editScale->selectAll();
}

void CSetScaleDlg::OnInitDialog() {
    UpdateData(false);
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

void CSetScaleDlg::OnReset() {
    m_editScale->setText(QStringLiteral("1"));
    UpdateData(true);
}

void CSetScaleDlg::accept() {
    if (UpdateData(true)) {
        QDialog::accept();
    }
}

// Both accept and reject end here, so the next show fills the edit box afresh from m_fScale.
void CSetScaleDlg::done(int result) {
    m_bInitialized = false;
    QDialog::done(result);
}

void CSetScaleDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each run fills the controls from the members once, when the dialog first appears.
    if (!event->spontaneous() && !m_bInitialized) {
        // A spontaneous show, such as restoring a minimised window, must not refill the box, or
        // text being typed would be lost.
        m_bInitialized = true;
        OnInitDialog();
    }
}

}  // namespace qv
