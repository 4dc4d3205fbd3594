/*
 * Lets the user choose the diagram's colours, whether phase digits show and how they are aligned.
 * The two kinds of setting travel differently: a colour goes from the prompt straight into its
 * member and then onto its swatch, while the check box and the alignment buttons reach their
 * members only through UpdateData(true). OnInitDialog carries the members the other way, onto the
 * controls. Reset and the colour-blind button replace several colours at once, and each colour
 * handler ends by putting the focus on OK.
 */
#include "dialogs/csetcolordlg.h"

#include <array>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "diagram/phasestyle.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/swatchbutton.h"

namespace qv {

namespace {

// The colours OnReset restores; the intron value also serves for the three phases.
constexpr drawing::Color kResetExon = drawing::Rgb(0, 132, 0);
constexpr drawing::Color kResetIntron = drawing::Rgb(160, 160, 160);
constexpr drawing::Color kResetUtr = drawing::Rgb(120, 190, 120);
constexpr drawing::Color kResetUtrIntron = drawing::Rgb(205, 205, 205);

}  // namespace

CSetColorDlg::CSetColorDlg(UserPrompts& prompts, MessageSink& messages, QWidget* parent)
    : SettingsDialog(parent), m_prompts(prompts), m_messages(messages) {
    setWindowTitle(tr("Dialog"));
    // Collects each control's position and size; nothing is placed until Apply runs at the end, so
    // a control must be added before that.
    DialogLayout layout;

    // The group box goes first so that it lies under the radio buttons it frames; the focus
    // chain below is set explicitly in template order.
    auto* alignGroup = new QGroupBox(tr("Align  0,1,2"), this);
    layout.Add(alignGroup, 84, 48, 59, 22);

    m_btnOK = new QPushButton(tr("OK"), this);
    layout.Add(m_btnOK, 148, 7, 32, 14);
    m_btnExon = new SwatchButton(tr("Exon"), this);
    layout.Add(m_btnExon, 53, 22, 23, 14);
    m_btnIntron = new SwatchButton(tr("Intron"), this);
    layout.Add(m_btnIntron, 53, 47, 23, 14);
    m_btnPhase0 = new SwatchButton(QStringLiteral("0"), this);
    layout.Add(m_btnPhase0, 53, 73, 23, 14);
    m_btnPhase1 = new SwatchButton(QStringLiteral("1"), this);
    layout.Add(m_btnPhase1, 86, 73, 23, 14);
    m_btnPhase2 = new SwatchButton(QStringLiteral("2"), this);
    layout.Add(m_btnPhase2, 119, 73, 23, 14);
    m_chkShowPhase = new QCheckBox(tr("Show 0,1,2"), this);
    layout.Add(m_chkShowPhase, 88, 37, 52, 10);
    m_chkShowPhase->setLayoutDirection(Qt::RightToLeft);  // text on the left of the box
    m_radAlign = new QRadioButton(QStringLiteral("L"), this);
    layout.Add(m_radAlign, 87, 58, 20, 10);
    m_radCentre = new QRadioButton(QStringLiteral("C"), this);
    layout.Add(m_radCentre, 106, 58, 21, 10);
    m_radRight = new QRadioButton(QStringLiteral("R"), this);
    layout.Add(m_radRight, 126, 58, 21, 10);
    m_btnCancel = new QPushButton(tr("Cancel"), this);
    layout.Add(m_btnCancel, 148, 24, 32, 14);
    m_btnReset = new QPushButton(tr("Reset"), this);
    layout.Add(m_btnReset, 148, 75, 32, 14);
    m_btnUtr = new SwatchButton(tr("UTR"), this);
    layout.Add(m_btnUtr, 53, 92, 23, 14);
    m_btnUtrIntron = new SwatchButton(tr("Intron"), this);
    layout.Add(m_btnUtrIntron, 86, 92, 23, 14);
    m_btnColourBlind = new QPushButton(tr("Colour-blind safe phases"), this);
    layout.Add(m_btnColourBlind, 53, 111, 89, 14);

    // The labels in the left column end at 7 + 41 = 48, just short of the swatches that start at
    // 53.
    auto addLabel = [&](const QString& text, int x, int y, int w, int h, Qt::Alignment vertical) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignLeft | vertical);
        layout.Add(label, x, y, w, h);
    };
    addLabel(tr("Please push the button to set color:"), 7, 7, 116, 8, Qt::AlignTop);
    addLabel(tr("Exon color:"), 7, 23, 41, 11, Qt::AlignVCenter);
    addLabel(tr("Intron color:"), 7, 48, 41, 11, Qt::AlignVCenter);
    addLabel(tr("Phase color:"), 7, 74, 41, 11, Qt::AlignVCenter);
    addLabel(tr("UTR color:"), 7, 93, 41, 11, Qt::AlignVCenter);

    // This order, not the order of creation, decides where Tab goes: each pair of neighbours is
    // linked in turn, so a new control has to be put in the array at its place in the chain.
    QWidget* tabOrder[] = {m_btnOK,     m_btnExon,      m_btnIntron,     m_btnPhase0,
                           m_btnPhase1, m_btnPhase2,    m_chkShowPhase,  m_radAlign,
                           m_radCentre, m_radRight,     m_btnCancel,     m_btnReset,
                           m_btnUtr,    m_btnUtrIntron, m_btnColourBlind};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    // The ids are the alignment values themselves: 0 for L, 1 for C, 2 for R. CheckRadio and
    // CheckedRadioIndex pass them on unchanged, so renumbering them would change the meaning of
    // m_nPhaseAlign.
    m_grpAlign = new QButtonGroup(this);
    m_grpAlign->addButton(m_radAlign, 0);
    m_grpAlign->addButton(m_radCentre, 1);
    m_grpAlign->addButton(m_radRight, 2);

    // Push buttons in a dialog are auto-default, so Enter would press this one while it has the
    // focus; turning that off stops it from becoming the default button.
    m_btnColourBlind->setAutoDefault(false);
    // The size leaves 7 units beyond the outermost controls: OK ends at 148 + 32 = 180 of 187
    // across, the colour-blind button at 111 + 14 = 125 of 132 down.
    layout.Apply(*this, 187, 132);
    ConnectButtons(m_btnOK, m_btnCancel, m_btnReset);
    connect(m_btnColourBlind, &QPushButton::clicked, this, &CSetColorDlg::OnColourBlindPhases);
    connect(m_btnExon, &SwatchButton::clicked, this, &CSetColorDlg::OnColorExon);
    connect(m_btnIntron, &SwatchButton::clicked, this, &CSetColorDlg::OnColorIntron);
    connect(m_btnPhase0, &SwatchButton::clicked, this, &CSetColorDlg::OnColorPhase0);
    connect(m_btnPhase1, &SwatchButton::clicked, this, &CSetColorDlg::OnColorPhase1);
    connect(m_btnPhase2, &SwatchButton::clicked, this, &CSetColorDlg::OnColorPhase2);
    // The two UTR swatches are handled in place, with the same steps as the handlers for the exon
    // and phase colours.
    connect(m_btnUtr, &SwatchButton::clicked, this, [this] {
        if (PickColor(m_clrUtr)) {
            m_btnUtr->SetSlotColor(SwatchButton::kBackIdle, m_clrUtr, true);
        }
        m_btnOK->setFocus(Qt::OtherFocusReason);
    });
    connect(m_btnUtrIntron, &SwatchButton::clicked, this, [this] {
        if (PickColor(m_clrUtrIntron)) {
            m_btnUtrIntron->SetSlotColor(SwatchButton::kBackIdle, m_clrUtrIntron, true);
        }
        m_btnOK->setFocus(Qt::OtherFocusReason);
    });
}

// Gives -1 when no button is checked, which UpdateData turns into a message.
int CSetColorDlg::CheckedRadioIndex() const {
    return m_grpAlign->checkedId();
}

void CSetColorDlg::CheckRadio(int index) {
    // An exclusive group refuses to uncheck its last checked button, so lift the rule for
    // the moment: an alignment outside 0..2 leaves none checked.
    m_grpAlign->setExclusive(false);
    for (QAbstractButton* button : m_grpAlign->buttons()) {
        button->setChecked(m_grpAlign->id(button) == index);
    }
    m_grpAlign->setExclusive(true);
}

// With false, copies the members to the controls; with true, copies the controls back and checks
// the alignment. Colours take no part in either direction. A false answer comes only from saving
// with no alignment button checked, and both members have been overwritten by then.
bool CSetColorDlg::UpdateData(bool bSaveAndValidate) {
    if (!bSaveAndValidate) {
        // A value outside 0..2 counts as off. Both 1 and 2 check the box, and saving then stores
        // 1, so a 2 does not survive a round trip.
        if (m_bShowPhase < 0 || m_bShowPhase > 2) {
            m_bShowPhase = 0;
        }
        m_chkShowPhase->setChecked(m_bShowPhase != 0);
        // The alignment is not corrected here: a value of 5, say, leaves all three buttons
        // unchecked, and saving is refused until one is picked.
        CheckRadio(m_nPhaseAlign);
        return true;
    }
    m_bShowPhase = m_chkShowPhase->isChecked() ? 1 : 0;
    m_nPhaseAlign = CheckedRadioIndex();
    if (m_nPhaseAlign < 0 || m_nPhaseAlign > 2) {
        m_messages.Show("Enter an integer between 0 and 2.");
        m_radAlign->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Runs UpdateData first for the check box and alignment, then paints each swatch from its colour
// member, so the members must hold the wanted settings beforehand.
void CSetColorDlg::OnInitDialog() {
    UpdateData(false);
    m_btnExon->SetSlotColor(SwatchButton::kBackIdle, m_clrExon, true);
    m_btnIntron->SetSlotColor(SwatchButton::kBackIdle, m_clrIntron, true);
    m_btnPhase0->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase0, true);
    m_btnPhase1->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase1, true);
    m_btnPhase2->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase2, true);
    m_btnUtr->SetSlotColor(SwatchButton::kBackIdle, m_clrUtr, true);
    m_btnUtrIntron->SetSlotColor(SwatchButton::kBackIdle, m_clrUtrIntron, true);
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

// Offers the current colour as the starting one and overwrites it only when the user chose a
// colour. On false the argument is unchanged, so callers skip repainting the swatch.
bool CSetColorDlg::PickColor(drawing::Color& current) {
    const std::optional<drawing::Color> chosen = m_prompts.ChooseColor(this, current);
    if (chosen) {
        current = *chosen;
    }
    return chosen.has_value();
}

void CSetColorDlg::OnColorExon() {
    if (PickColor(m_clrExon)) {
        m_btnExon->SetSlotColor(SwatchButton::kBackIdle, m_clrExon, true);
    }
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

void CSetColorDlg::OnColorIntron() {
    // Introns are drawn in their phase colours, so the intron colour sets all three.
    if (PickColor(m_clrIntron)) {
        // Colours picked earlier for single phases are lost here. The reverse does not hold:
        // picking a phase colour leaves the intron colour alone.
        m_clrPhase2 = m_clrPhase1 = m_clrPhase0 = m_clrIntron;
        m_btnIntron->SetSlotColor(SwatchButton::kBackIdle, m_clrIntron, true);
        m_btnPhase0->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase0, true);
        m_btnPhase1->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase1, true);
        m_btnPhase2->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase2, true);
    }
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

void CSetColorDlg::OnColorPhase0() {
    if (PickColor(m_clrPhase0)) {
        m_btnPhase0->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase0, true);
    }
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

void CSetColorDlg::OnColorPhase1() {
    if (PickColor(m_clrPhase1)) {
        m_btnPhase1->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase1, true);
    }
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

void CSetColorDlg::OnColorPhase2() {
    if (PickColor(m_clrPhase2)) {
        m_btnPhase2->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase2, true);
    }
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

// Colours are set in the members and on the swatches directly, while the digit settings go to the
// controls first and are then read back.
void CSetColorDlg::OnReset() {
    m_clrExon = kResetExon;
    m_clrPhase2 = m_clrPhase1 = m_clrPhase0 = m_clrIntron = kResetIntron;
    m_btnExon->SetSlotColor(SwatchButton::kBackIdle, m_clrExon, true);
    m_btnIntron->SetSlotColor(SwatchButton::kBackIdle, m_clrIntron, true);
    m_btnPhase0->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase0, true);
    m_btnPhase1->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase1, true);
    m_btnPhase2->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase2, true);
    m_clrUtr = kResetUtr;
    m_clrUtrIntron = kResetUtrIntron;
    m_btnUtr->SetSlotColor(SwatchButton::kBackIdle, m_clrUtr, true);
    m_btnUtrIntron->SetSlotColor(SwatchButton::kBackIdle, m_clrUtrIntron, true);
    m_chkShowPhase->setChecked(true);
    CheckRadio(0);
    // Stores 1 for the phase digits and 0 for the alignment. The result can be ignored because
    // CheckRadio(0) has just checked a valid button.
    UpdateData(true);
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

// Replaces only the three phase colours, taken in phase order 0, 1, 2. The intron colour and its
// swatch stay as they were, so they may differ from the phases afterwards.
void CSetColorDlg::OnColourBlindPhases() {
    const std::array<drawing::Color, 3> colors = ColourBlindSafePhaseColors();
    m_clrPhase0 = colors[0];
    m_clrPhase1 = colors[1];
    m_clrPhase2 = colors[2];
    m_btnPhase0->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase0, true);
    m_btnPhase1->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase1, true);
    m_btnPhase2->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase2, true);
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

}  // namespace qv
