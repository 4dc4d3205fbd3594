#pragma once

#include "common/messagesink.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/userprompts.h"
#include "drawing/surface.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace qv {

class SwatchButton;

// The Color dialog: five colour swatches (exon, intron, phases 0/1/2), "Show 0,1,2", the
// alignment of the phase numbers, and the untranslated parts' two colours (UTR, UTR intron). The
// caller sets the nine settings, runs the dialog and copies them back only when it ends accepted;
// everything else is discarded.
class CSetColorDlg : public SettingsDialog {
    Q_OBJECT
public:
    CSetColorDlg(UserPrompts& prompts, MessageSink& messages, QWidget* parent = nullptr);

    // Fills the controls from the members (false) or reads them back with the range check
    // on the alignment (true), which reports through the message sink and returns false.
    bool UpdateData(bool bSaveAndValidate) override;

    drawing::Color m_clrPhase2 = 0;
    drawing::Color m_clrPhase1 = 0;
    drawing::Color m_clrPhase0 = 0;
    drawing::Color m_clrIntron = 0;
    drawing::Color m_clrExon = 0;
    drawing::Color m_clrUtr = 0;
    drawing::Color m_clrUtrIntron = 0;
    int m_bShowPhase = 1;
    int m_nPhaseAlign = 0;

    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnReset = nullptr;
    QPushButton* m_btnColourBlind = nullptr;  // the three phases in a colour-blind-safe trio
    SwatchButton* m_btnExon = nullptr;
    SwatchButton* m_btnIntron = nullptr;
    SwatchButton* m_btnPhase0 = nullptr;
    SwatchButton* m_btnPhase1 = nullptr;
    SwatchButton* m_btnPhase2 = nullptr;
    SwatchButton* m_btnUtr = nullptr;
    SwatchButton* m_btnUtrIntron = nullptr;
    QCheckBox* m_chkShowPhase = nullptr;
    QRadioButton* m_radAlign = nullptr;  // "L", the first of the group
    QRadioButton* m_radCentre = nullptr;
    QRadioButton* m_radRight = nullptr;

public Q_SLOTS:
    void OnColorExon();
    void OnColorIntron();
    void OnColorPhase0();
    void OnColorPhase1();
    void OnColorPhase2();
    void OnReset() override;
    void OnColourBlindPhases();

private:
    void OnInitDialog() override;
    // Offers current in the colour chooser; true with the colour stored when confirmed.
    bool PickColor(drawing::Color& current);
    int CheckedRadioIndex() const;
    void CheckRadio(int index);

    UserPrompts& m_prompts;
    MessageSink& m_messages;
    QButtonGroup* m_grpAlign = nullptr;
};

}  // namespace qv
