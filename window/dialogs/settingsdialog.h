#pragma once

#include <QDialog>

class QPushButton;
class QShowEvent;

namespace qv {

// What the Color and Scale dialogs share. The caller sets the dialog's members and runs it:
// the controls are filled from them once, when each run's dialog first appears
// (OnInitDialog); OK reads them back with their checks (UpdateData(true)) and ends the run
// only when those pass; Cancel ends it and Reset puts the defaults in the controls. OK is
// the default button and Enter anywhere presses it.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Fills the controls from the members (false) or reads them back with the checks
    // (true), which report a bad entry and return false.
    virtual bool UpdateData(bool bSaveAndValidate) = 0;

public Q_SLOTS:
    void accept() override;
    void done(int result) override;

protected:
    explicit SettingsDialog(QWidget* parent);

    // OK, Cancel and Reset, made by the dialog in its own tab order, wired as above.
    void ConnectButtons(QPushButton* ok, QPushButton* cancel, QPushButton* reset);
    virtual void OnInitDialog() = 0;
    virtual void OnReset() = 0;
    void showEvent(QShowEvent* event) override;

private:
    bool m_bInitialized = false;
};

}  // namespace qv
