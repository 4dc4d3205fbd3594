/*
 * Ties the controls of a modal dialog to its run: the first show fills them, OK ends the run only
 * after a good read-back, and done() arms the fill for the next run.
 */
#include "dialogs/settingsdialog.h"

#include <QPushButton>
#include <QShowEvent>

namespace qv {

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {}

void SettingsDialog::ConnectButtons(QPushButton* ok, QPushButton* cancel, QPushButton* reset) {
    ok->setDefault(true);
    // An auto-default button takes over Enter while it has the focus. With this off, Enter still
    // presses OK.
    cancel->setAutoDefault(false);
    reset->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &SettingsDialog::reject);
    connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
}

void SettingsDialog::accept() {
    if (UpdateData(true)) {
        QDialog::accept();
    }
}

void SettingsDialog::done(int result) {
    // QDialog's accept() and reject() both end here, so a reused dialog object fills its controls
    // again.
    m_bInitialized = false;
    QDialog::done(result);
}

void SettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each run fills the controls from the members once, when the dialog first appears.
    if (!event->spontaneous() && !m_bInitialized) {
        m_bInitialized = true;
        OnInitDialog();
    }
}

}  // namespace qv
