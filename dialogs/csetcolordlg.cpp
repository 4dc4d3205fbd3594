/*
 * Lets the user pick five drawing colours, a phase flag and one of three alignments in a
 * fixed-size dialog, all held in members. The first show of a run copies the members into the
 * controls. Colour handlers then write a chosen colour straight into its member and swatch, while
 * the check box and radio buttons reach the members only through UpdateData(true), called by
 * accept and OnReset. Cancelling therefore leaves picked colours in the members, so they count
 * only once the dialog was accepted.
 */
#include "dialogs/csetcolordlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include "dialogs/dialogunits.h"
#include "dialogs/swatchbutton.h"

namespace {

// The colours OnReset puts back; the second goes to the intron and to all three phases.
constexpr drawing::Color kResetExon = drawing::Rgb(0, 132, 0);
constexpr drawing::Color kResetIntron = drawing::Rgb(160, 160, 160);

}  // namespace

// Builds the controls without reading the value members. OnInitDialog does that at show time, so
// values set after construction still reach the controls.
CSetColorDlg::CSetColorDlg(UserPrompts& prompts, qv::MessageSink& messages, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_messages(messages) {
    setWindowTitle(tr("Color"));
    // The scale is taken once, here; a font set on the dialog later does not move the controls.
    const DialogUnits du(font());

    // The group box goes first so that it lies under the radio buttons it frames; the focus
    // chain below is set explicitly in template order.
    auto* alignGroup = new QGroupBox(tr("Align  0,1,2"), this);
    // With a character 8 pixels wide and 16 high a unit is 2 pixels both ways, so this box lands
    // at (168, 96) and measures 118 by 44.
    alignGroup->setGeometry(du.Rect(84, 48, 59, 22));

    m_btnOK = new QPushButton(tr("OK"), this);
    m_btnOK->setGeometry(du.Rect(148, 7, 32, 14));
    m_btnExon = new SwatchButton(tr("Exon"), this);
    m_btnExon->setGeometry(du.Rect(53, 22, 23, 14));
    m_btnIntron = new SwatchButton(tr("Intron"), this);
    m_btnIntron->setGeometry(du.Rect(53, 47, 23, 14));
    m_btnPhase0 = new SwatchButton(QStringLiteral("0"), this);
    m_btnPhase0->setGeometry(du.Rect(53, 73, 23, 14));
    m_btnPhase1 = new SwatchButton(QStringLiteral("1"), this);
    m_btnPhase1->setGeometry(du.Rect(86, 73, 23, 14));
    m_btnPhase2 = new SwatchButton(QStringLiteral("2"), this);
    m_btnPhase2->setGeometry(du.Rect(119, 73, 23, 14));
    m_chkShowPhase = new QCheckBox(tr("Show 0,1,2"), this);
    m_chkShowPhase->setGeometry(du.Rect(88, 37, 52, 10));
    m_chkShowPhase->setLayoutDirection(Qt::RightToLeft);  // text on the left of the box
    m_radAlign = new QRadioButton(QStringLiteral("L"), this);
    m_radAlign->setGeometry(du.Rect(87, 58, 20, 10));
    m_radCentre = new QRadioButton(QStringLiteral("C"), this);
    m_radCentre->setGeometry(du.Rect(106, 58, 21, 10));
    m_radRight = new QRadioButton(QStringLiteral("R"), this);
    m_radRight->setGeometry(du.Rect(126, 58, 21, 10));
    m_btnCancel = new QPushButton(tr("Cancel"), this);
    m_btnCancel->setGeometry(du.Rect(148, 24, 32, 14));
    m_btnReset = new QPushButton(tr("Reset"), this);
    m_btnReset->setGeometry(du.Rect(148, 75, 32, 14));

    auto addLabel = [&](const QString& text, QRect box, Qt::Alignment vertical) {
        auto* label = new QLabel(text, this);
        label->setGeometry(box);
        label->setAlignment(Qt::AlignLeft | vertical);
    };
    addLabel(tr("Please push the button to set color:"), du.Rect(7, 7, 116, 8), Qt::AlignTop);
    addLabel(tr("Exon color:"), du.Rect(7, 23, 41, 11), Qt::AlignVCenter);
    addLabel(tr("Intron color:"), du.Rect(7, 48, 41, 11), Qt::AlignVCenter);
    addLabel(tr("Phase color:"), du.Rect(7, 74, 41, 11), Qt::AlignVCenter);

    QWidget* tabOrder[] = {m_btnOK,     m_btnExon,   m_btnIntron,    m_btnPhase0,
                           m_btnPhase1, m_btnPhase2, m_chkShowPhase, m_radAlign,
                           m_radCentre, m_radRight,  m_btnCancel,    m_btnReset};
    // Each call links two neighbours, so the array order is the tab order; a new control must be
    // entered at its place there.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    // The ids are the values of m_nPhaseAlign; CheckRadio and CheckedRadioIndex depend on them.
    m_grpAlign = new QButtonGroup(this);
    m_grpAlign->addButton(m_radAlign, 0);
    m_grpAlign->addButton(m_radCentre, 1);
    m_grpAlign->addButton(m_radRight, 2);

    // With auto-default left on, Cancel or Reset would answer Enter while focused instead of OK.
    m_btnOK->setDefault(true);
    m_btnCancel->setAutoDefault(false);
    m_btnReset->setAutoDefault(false);
    setFixedSize(du.X(187), du.Y(96));

    connect(m_btnOK, &QPushButton::clicked, this, &CSetColorDlg::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &CSetColorDlg::reject);
    connect(m_btnReset, &QPushButton::clicked, this, &CSetColorDlg::OnReset);
    connect(m_btnExon, &SwatchButton::clicked, this, &CSetColorDlg::OnColorExon);
    connect(m_btnIntron, &SwatchButton::clicked, this, &CSetColorDlg::OnColorIntron);
    connect(m_btnPhase0, &SwatchButton::clicked, this, &CSetColorDlg::OnColorPhase0);
    connect(m_btnPhase1, &SwatchButton::clicked, this, &CSetColorDlg::OnColorPhase1);
    connect(m_btnPhase2, &SwatchButton::clicked, this, &CSetColorDlg::OnColorPhase2);
}

// Gives 0, 1 or 2, or -1 when no button is checked, which UpdateData rejects.
int CSetColorDlg::CheckedRadioIndex() const {
    return m_grpAlign->checkedId();
}

void CSetColorDlg::CheckRadio(int index) {
    // An exclusive group refuses to uncheck its last checked button, so lift the rule for
    // the moment: an alignment outside 0..2 leaves none checked.
    m_grpAlign->setExclusive(false);
    // Index 1 gives off, on, off; index 5 gives off three times.
    for (QAbstractButton* button : m_grpAlign->buttons()) {
        button->setChecked(m_grpAlign->id(button) == index);
    }
    m_grpAlign->setExclusive(true);
}

// False fills the controls from the members, true reads them back and checks them; the colours
// take no part. A failed read has already overwritten both members, m_nPhaseAlign with -1, and its
// false result makes accept keep the dialog open.
bool CSetColorDlg::UpdateData(bool bSaveAndValidate) {
    if (!bSaveAndValidate) {
        // Values outside 0..2 become 0. Both 1 and 2 tick the box, and reading it back gives 1 for
        // either.
        if (m_bShowPhase < 0 || m_bShowPhase > 2) {
            m_bShowPhase = 0;
        }
        m_chkShowPhase->setChecked(m_bShowPhase != 0);
        CheckRadio(m_nPhaseAlign);
        return true;
    }
    m_bShowPhase = m_chkShowPhase->isChecked() ? 1 : 0;
    m_nPhaseAlign = CheckedRadioIndex();
    // Reached when the dialog opened with an alignment outside 0..2 and the user chose none.
    if (m_nPhaseAlign < 0 || m_nPhaseAlign > 2) {
        m_messages.Show("Enter an integer between 0 and 2.");
        m_radAlign->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void CSetColorDlg::OnInitDialog() {
    UpdateData(false);
    m_btnExon->SetSlotColor(SwatchButton::kBackIdle, m_clrExon, true);
    m_btnIntron->SetSlotColor(SwatchButton::kBackIdle, m_clrIntron, true);
    m_btnPhase0->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase0, true);
    m_btnPhase1->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase1, true);
    m_btnPhase2->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase2, true);
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

// Stores a colour only when the prompt returned one. On false the member is unchanged, so the
// callers leave the swatches alone.
bool CSetColorDlg::PickColor(drawing::Color& current) {
    const std::optional<drawing::Color> chosen = m_prompts.ChooseColor(this, current);
    if (chosen) {
        current = *chosen;
    }
    return chosen.has_value();
}

// Focus returns to OK whether or not a colour was chosen, here and in the other colour handlers.
void CSetColorDlg::OnColorExon() {
    if (PickColor(m_clrExon)) {
        m_btnExon->SetSlotColor(SwatchButton::kBackIdle, m_clrExon, true);
    }
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

void CSetColorDlg::OnColorIntron() {
    // Introns are drawn in their phase colours, so the intron colour sets all three.
    if (PickColor(m_clrIntron)) {
        // A phase colour picked afterwards stands on its own until the next intron pick overwrites
        // it.
        m_clrPhase2 = m_clrPhase1 = m_clrPhase0 = m_clrIntron;
        m_btnIntron->SetSlotColor(SwatchButton::kBackIdle, m_clrIntron, true);
        m_btnPhase0->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase0, true);
        m_btnPhase1->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase1, true);
        m_btnPhase2->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase2, true);
    }
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

// Changes this phase alone; the intron colour and the other two phases stay.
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

void CSetColorDlg::OnReset() {
    m_clrExon = kResetExon;
    m_clrPhase2 = m_clrPhase1 = m_clrPhase0 = m_clrIntron = kResetIntron;
    m_btnExon->SetSlotColor(SwatchButton::kBackIdle, m_clrExon, true);
    m_btnIntron->SetSlotColor(SwatchButton::kBackIdle, m_clrIntron, true);
    m_btnPhase0->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase0, true);
    m_btnPhase1->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase1, true);
    m_btnPhase2->SetSlotColor(SwatchButton::kBackIdle, m_clrPhase2, true);
    m_chkShowPhase->setChecked(true);
    CheckRadio(0);
    // The controls have just been given valid values, so this read cannot fail: it stores 1 in
    // m_bShowPhase and 0 in m_nPhaseAlign.
    UpdateData(true);
    m_btnOK->setFocus(Qt::OtherFocusReason);
}

// If the read fails, the message has been shown and the dialog stays open with the focus on the
// first radio button.
void CSetColorDlg::accept() {
    if (UpdateData(true)) {
        QDialog::accept();
    }
}

// QDialog's accept and reject both end here, so either way the next show fills the controls
// afresh.
void CSetColorDlg::done(int result) {
    m_bInitialized = false;
    QDialog::done(result);
}

// Spontaneous show events come from the window system, as when a minimised window is restored;
// refilling then would discard check box and radio changes not yet read back.
void CSetColorDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each run fills the controls from the members once, when the dialog first appears.
    if (!event->spontaneous() && !m_bInitialized) {
        m_bInitialized = true;
        OnInitDialog();
    }
}
