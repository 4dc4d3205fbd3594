#pragma once

#include <optional>
#include <string_view>

#include <QDialog>

#include "common/messagesink.h"

class QLineEdit;
class QPushButton;

namespace qv {

// The Scale dialog: one edit box for the diagram's scale factor (0.1 to 10). The caller sets
// m_fScale, runs the dialog and takes m_fScale back only when it ends accepted.
class CSetScaleDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSetScaleDlg(MessageSink& messages, QWidget* parent = nullptr);

    // Fills the edit box from m_fScale (false) or reads it back with the checks (true).
    // Reading back reports a bad entry through the message sink and returns false.
    bool UpdateData(bool bSaveAndValidate);

    float m_fScale = 1.0f;

    QLineEdit* m_editScale = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnReset = nullptr;

public Q_SLOTS:
    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnReset();
    void FailOnEdit(std::string_view message);

    MessageSink& m_messages;
    bool m_bInitialized = false;
};

}  // namespace qv
