/*
 * Runs the colour dialog modally under a script and compares what its swatches show with the
 * values its public members hold. A test queues a hook in `prompts.modalHooks`, and RunModal runs
 * it while the dialog is open; the hook clicks buttons and must close the dialog itself. Colour
 * choosers take their replies from `prompts.colorAnswers` in click order, and the colour each one
 * started from ends up in `prompts.colorsOffered`. The members are both input and output: they are
 * set before the run and read again after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include "common/messagesink.h"
#include "diagram/phasestyle.h"
#include "dialogs/csetcolordlg.h"
#include "dialogs/swatchbutton.h"
#include "tests/support/promptscript.h"

namespace qv::test {

namespace {

using drawing::Color;
using drawing::Rgb;

// These seven colours differ from one another and from the defaults that Reset gives, so a swatch
// tied to the wrong member or a Reset that skips one shows up in a comparison.
constexpr Color kExon = Rgb(10, 20, 30);
constexpr Color kIntron = Rgb(40, 50, 60);
constexpr Color kPhase0 = Rgb(70, 80, 90);
constexpr Color kPhase1 = Rgb(100, 110, 120);
constexpr Color kPhase2 = Rgb(130, 140, 150);
constexpr Color kUtr = Rgb(160, 170, 180);
constexpr Color kUtrIntron = Rgb(190, 200, 210);

class ColorDialog : public ::testing::Test {
protected:
    // Alignment starts at 1, the middle choice, so that a wrong move to either 0 or 2 is noticed.
    void SetUp() override {
        dialog.m_clrExon = kExon;
        dialog.m_clrIntron = kIntron;
        dialog.m_clrPhase0 = kPhase0;
        dialog.m_clrPhase1 = kPhase1;
        dialog.m_clrPhase2 = kPhase2;
        dialog.m_clrUtr = kUtr;
        dialog.m_clrUtrIntron = kUtrIntron;
        dialog.m_bShowPhase = 1;
        dialog.m_nPhaseAlign = 1;
    }

    // The colour each swatch shows while idle: Exon, Intron, 0, 1, 2.
    std::vector<Color> SwatchColors() const {
        std::vector<Color> colors;
        for (SwatchButton* b : {dialog.m_btnExon, dialog.m_btnIntron, dialog.m_btnPhase0,
                                dialog.m_btnPhase1, dialog.m_btnPhase2}) {
            // value() insists on a colour, so a swatch with an empty idle slot fails here instead
            // of passing as a match.
            colors.push_back(b->SlotColor(SwatchButton::kBackIdle).value());
        }
        return colors;
    }
    // The UTR and UTR-intron swatches' idle colours, then the two members.
    std::vector<Color> UtrSwatchesAndMembers() const {
        // With both swatches right the list is one pair given twice: UTR, UTR intron, UTR, UTR
        // intron.
        return {dialog.m_btnUtr->SlotColor(SwatchButton::kBackIdle).value(),
                dialog.m_btnUtrIntron->SlotColor(SwatchButton::kBackIdle).value(), dialog.m_clrUtr,
                dialog.m_clrUtrIntron};
    }
    // Keeps the order of SwatchColors(), so comparing the two lists checks each swatch against its
    // own member. The UTR pair is not in either list and needs UtrSwatchesAndMembers().
    std::vector<Color> Members() const {
        return {dialog.m_clrExon, dialog.m_clrIntron, dialog.m_clrPhase0, dialog.m_clrPhase1,
                dialog.m_clrPhase2};
    }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    ScriptedUserPrompts prompts;
    CollectingMessageSink messages;
    // Must stay below `prompts` and `messages`: the dialog is built from them, and members are
    // destroyed in reverse order, so it goes first.
    CSetColorDlg dialog{prompts, messages};
};

TEST_F(ColorDialog, OpensWithTheCallersSettings) {
    prompts.modalHooks.push_back([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Dialog");
        EXPECT_EQ(SwatchColors(), Members());
        EXPECT_EQ(UtrSwatchesAndMembers(),
                  (std::vector<Color>{kUtr, kUtrIntron, kUtr, kUtrIntron}));
        EXPECT_TRUE(dialog.m_chkShowPhase->isChecked());
        // Alignment 1 must check the middle button alone: 0 is Align, 1 is Centre and 2 is Right.
        EXPECT_FALSE(dialog.m_radAlign->isChecked());
        EXPECT_TRUE(dialog.m_radCentre->isChecked());
        EXPECT_FALSE(dialog.m_radRight->isChecked());
        EXPECT_EQ(d.focusWidget(), dialog.m_btnOK);
        // Ends the modal loop; without it RunModal would have no reason to return.
        d.reject();
    });
    prompts.RunModal(dialog);
}

TEST_F(ColorDialog, TabOrderFollowsTheTemplate) {
    const std::vector<QWidget*> expected = {
        dialog.m_btnOK,     dialog.m_btnExon,      dialog.m_btnIntron,     dialog.m_btnPhase0,
        dialog.m_btnPhase1, dialog.m_btnPhase2,    dialog.m_chkShowPhase,  dialog.m_radAlign,
        dialog.m_radCentre, dialog.m_radRight,     dialog.m_btnCancel,     dialog.m_btnReset,
        dialog.m_btnUtr,    dialog.m_btnUtrIntron, dialog.m_btnColourBlind};
    std::vector<QWidget*> chain;
    QWidget* w = dialog.m_btnOK;
    do {
        // The focus chain also passes through widgets that Tab skips, so only those that accept
        // Tab focus are recorded.
        if (w->focusPolicy() & Qt::TabFocus) {
            chain.push_back(w);
        }
        w = w->nextInFocusChain();
    } while (w != dialog.m_btnOK && chain.size() < 50);
    // The walk normally stops on returning to OK. The limit of 50 stops it if tab stops keep
    // coming without leading back there, and the test then fails here instead of hanging.
    EXPECT_EQ(chain, expected);
}

TEST_F(ColorDialog, IntronColourOverwritesThePhasesThenAPhaseChangesAlone) {
    prompts.colorAnswers = {Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(0, 255, 0)};
    prompts.modalHooks.push_back([&](QDialog& d) {
        Click(dialog.m_btnPhase1);  // red, chosen first ...
        EXPECT_EQ(d.focusWidget(), dialog.m_btnOK);
        Click(dialog.m_btnIntron);  // ... and overwritten by the intron's blue
        EXPECT_EQ(d.focusWidget(), dialog.m_btnOK);
        // Phase 0 is already blue from the intron click, which is why the third colour offered is
        // blue and not kPhase0.
        Click(dialog.m_btnPhase0);  // green for phase 0 only
        EXPECT_EQ(d.focusWidget(), dialog.m_btnOK);
        EXPECT_EQ(SwatchColors(), Members());
        Click(dialog.m_btnOK);
    });
    EXPECT_EQ(prompts.RunModal(dialog), QDialog::Accepted);
    // Each chooser starts at the member's colour of the moment.
    EXPECT_EQ(prompts.colorsOffered, (std::vector<Color>{kPhase1, kIntron, Rgb(0, 0, 255)}));
    // Phase 1 has lost its red and phase 2 has turned blue without a click of its own; only phase
    // 0, set after the intron, differs.
    EXPECT_EQ(Members(), (std::vector<Color>{kExon, Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(0, 0, 255),
                                             Rgb(0, 0, 255)}));
}

TEST_F(ColorDialog, OneClickGivesTheThreePhasesTheColourBlindSafeTrio) {
    prompts.modalHooks.push_back([&](QDialog& d) {
        Click(dialog.m_btnColourBlind);
        EXPECT_EQ(d.focusWidget(), dialog.m_btnOK);
        EXPECT_EQ(SwatchColors(), Members());
        Click(dialog.m_btnOK);
    });
    EXPECT_EQ(prompts.RunModal(dialog), QDialog::Accepted);
    const std::array<Color, 3> trio = ColourBlindSafePhaseColors();
    EXPECT_EQ(Members(), (std::vector<Color>{kExon, kIntron, trio[0], trio[1], trio[2]}));
    // The trio is applied directly, without opening a colour chooser.
    EXPECT_TRUE(prompts.colorsOffered.empty());
}

TEST_F(ColorDialog, ExonAndPhase2ChangeOnlyThemselves) {
    prompts.colorAnswers = {Rgb(1, 2, 3), Rgb(4, 5, 6)};
    prompts.modalHooks.push_back([&](QDialog&) {
        Click(dialog.m_btnExon);
        Click(dialog.m_btnPhase2);
        Click(dialog.m_btnOK);
    });
    prompts.RunModal(dialog);
    EXPECT_EQ(Members(),
              (std::vector<Color>{Rgb(1, 2, 3), kIntron, kPhase0, kPhase1, Rgb(4, 5, 6)}));
    EXPECT_EQ(SwatchColors(), Members());
}

TEST_F(ColorDialog, CancelledChooserChangesNothingButTheFocus) {
    dialog.m_clrExon = Rgb(0, 0, 0);  // black is offered as the start colour too
    // An empty answer plays the part of a chooser closed with Cancel.
    prompts.colorAnswers = {std::nullopt};
    prompts.modalHooks.push_back([&](QDialog& d) {
        Click(dialog.m_btnExon);
        EXPECT_EQ(d.focusWidget(), dialog.m_btnOK);
        Click(dialog.m_btnOK);
    });
    // Cancelling the chooser leaves the dialog itself open, so OK still accepts it.
    EXPECT_EQ(prompts.RunModal(dialog), QDialog::Accepted);
    EXPECT_EQ(prompts.colorsOffered, std::vector<Color>{Rgb(0, 0, 0)});
    EXPECT_EQ(dialog.m_clrExon, Rgb(0, 0, 0));
    EXPECT_EQ(dialog.m_btnExon->SlotColor(SwatchButton::kBackIdle), Rgb(0, 0, 0));
}

TEST_F(ColorDialog, ResetThenOkGivesTheInitialSettings) {
    // Both settings start away from the defaults, so Reset has to move them: 0 becomes 1 and 2
    // becomes 0.
    dialog.m_bShowPhase = 0;
    dialog.m_nPhaseAlign = 2;
    prompts.modalHooks.push_back([&](QDialog& d) {
        Click(dialog.m_btnReset);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), dialog.m_btnOK);
        EXPECT_TRUE(dialog.m_chkShowPhase->isChecked());
        EXPECT_TRUE(dialog.m_radAlign->isChecked());
        EXPECT_FALSE(dialog.m_radRight->isChecked());
        // Reset has changed members and swatches alike by now, before OK is pressed.
        EXPECT_EQ(SwatchColors(), Members());
        Click(dialog.m_btnOK);
    });
    EXPECT_EQ(prompts.RunModal(dialog), QDialog::Accepted);
    const Color grey = Rgb(160, 160, 160);
    // Exon turns green, while the intron and the three phases share one grey.
    EXPECT_EQ(Members(), (std::vector<Color>{Rgb(0, 132, 0), grey, grey, grey, grey}));
    const Color utr = Rgb(120, 190, 120);
    const Color utrIntron = Rgb(205, 205, 205);
    EXPECT_EQ(UtrSwatchesAndMembers(), (std::vector<Color>{utr, utrIntron, utr, utrIntron}));
    EXPECT_EQ(dialog.m_bShowPhase, 1);
    EXPECT_EQ(dialog.m_nPhaseAlign, 0);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ColorDialog, CancelAndEscapeReadNothingBack) {
    for (bool escape : {false, true}) {
        prompts.modalHooks.push_back([&](QDialog& d) {
            // Both widgets are moved away from their members, so reading them back by mistake
            // would give 0 and 2 instead of 1 and 1.
            Click(dialog.m_chkShowPhase);
            Click(dialog.m_radRight);
            if (escape) {
                QTest::keyClick(&d, Qt::Key_Escape);
            } else {
                Click(dialog.m_btnCancel);
            }
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(prompts.RunModal(dialog), QDialog::Rejected);
        // Also the precondition of the second pass: the same dialog runs again and must start from
        // 1 and 1.
        EXPECT_EQ(dialog.m_bShowPhase, 1);
        EXPECT_EQ(dialog.m_nPhaseAlign, 1);
    }
}

TEST_F(ColorDialog, OkReadsTheCheckBoxAndTheRadioGroup) {
    prompts.modalHooks.push_back([&](QDialog&) {
        // SetUp leaves the box ticked, so one click clears it and OK must store 0.
        Click(dialog.m_chkShowPhase);
        Click(dialog.m_radRight);
        Click(dialog.m_btnOK);
    });
    EXPECT_EQ(prompts.RunModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.m_bShowPhase, 0);
    EXPECT_EQ(dialog.m_nPhaseAlign, 2);
}

TEST_F(ColorDialog, AlignmentOutOfRangeKeepsTheDialogOpenUntilOneIsChecked) {
    // No radio button stands for 5, so the group opens with nothing checked and OK has no value to
    // read.
    dialog.m_nPhaseAlign = 5;
    prompts.modalHooks.push_back([&](QDialog& d) {
        EXPECT_FALSE(dialog.m_radAlign->isChecked() || dialog.m_radCentre->isChecked() ||
                     dialog.m_radRight->isChecked());
        Click(dialog.m_btnOK);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(messages.Messages(),
                  std::vector<std::string>{"Enter an integer between 0 and 2."});
        // Focus goes to the first button of the group, where the user can correct the choice, and
        // not to OK.
        EXPECT_EQ(d.focusWidget(), dialog.m_radAlign);
        Click(dialog.m_radCentre);
        Click(dialog.m_btnOK);
    });
    EXPECT_EQ(prompts.RunModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nPhaseAlign, 1);
    // Still one message: the second OK found Centre checked and passed silently.
    EXPECT_EQ(messages.Messages().size(), 1u);
}

TEST_F(ColorDialog, SystemColourChangeShowsTheButtonFaceButKeepsTheChoices) {
    // The palette belongs to the whole application, so it is kept here and put back right after
    // the run, before the final checks, to leave later tests unaffected.
    const QPalette saved = QApplication::palette();
    prompts.modalHooks.push_back([&](QDialog&) {
        QPalette changed = saved;
        changed.setColor(QPalette::Button, QColor(1, 2, 3));
        changed.setColor(QPalette::ButtonText, QColor(4, 5, 6));
        QApplication::setPalette(changed);
        // Lets queued palette-change events reach the swatches before their slots are read.
        QCoreApplication::processEvents();
        for (int slot = 0; slot < SwatchButton::kSlotCount; ++slot) {
            // Even slots take the button face and odd slots the button text: slot 0 gives (1, 2,
            // 3) and slot 1 gives (4, 5, 6).
            const Color expected = slot % 2 == 0 ? Rgb(1, 2, 3) : Rgb(4, 5, 6);
            EXPECT_EQ(dialog.m_btnPhase1->SlotColor(slot), expected) << "slot " << slot;
            EXPECT_EQ(dialog.m_btnExon->SlotColor(slot), expected) << "slot " << slot;
        }
        Click(dialog.m_btnOK);
    });
    const int result = prompts.RunModal(dialog);
    QApplication::setPalette(saved);
    EXPECT_EQ(result, QDialog::Accepted);
    // The swatches show the system colours by now, so OK must not copy them back into the members.
    EXPECT_EQ(Members(), (std::vector<Color>{kExon, kIntron, kPhase0, kPhase1, kPhase2}));
}

TEST_F(ColorDialog, EachRunShowsTheMembersAfresh) {
    prompts.modalHooks.push_back([&](QDialog& d) {
        Click(dialog.m_radRight);
        d.reject();
    });
    // Hooks are used up one per run, in the order queued, so this one sees the second opening.
    // Right was checked in the first run but rejected, so Centre must be back.
    prompts.modalHooks.push_back([&](QDialog& d) {
        EXPECT_TRUE(dialog.m_radCentre->isChecked());
        EXPECT_FALSE(dialog.m_radRight->isChecked());
        d.reject();
    });
    prompts.RunModal(dialog);
    prompts.RunModal(dialog);
}

}  // namespace

}  // namespace qv::test
