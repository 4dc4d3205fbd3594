/*
 * Drives the modal scale dialog through scripted prompts and checks which text it accepts, what it
 * leaves in m_fScale and which messages it raises. A test queues a lambda in prompts.modalHooks
 * and then calls RunModal; the lambda runs while the dialog is open, where it types, clicks and
 * looks at widgets. The result code, the scale and the collected messages are compared once
 * RunModal returns. A hook has to be queued before the run it belongs to, and successive runs take
 * hooks in the order they were pushed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "common/messagesink.h"
#include "dialogs/csetscaledlg.h"
#include "tests/support/promptscript.h"

namespace qv::test {

namespace {

constexpr const char* kRangeMessage = "Enter a number between 0.1 and 10.";
constexpr const char* kNumberMessage = "Enter a number.";

// The dialog is built from messages, so messages must stay declared before it: members are
// constructed in declaration order and destroyed in reverse.
class ScaleDialog : public ::testing::Test {
protected:
    ScriptedUserPrompts prompts;
    CollectingMessageSink messages;
    CSetScaleDlg dialog{messages};
};

struct TypedCase {
    const char* typed;
    bool accepted;
    // Refused input has two outcomes. A number outside the range is still stored, so "0.09" leaves
    // 0.09, while text without a number leaves the starting 0.5.
    float scale;          // m_fScale afterwards
    const char* message;  // nullptr: none
};

class ScaleDialogTyped : public ScaleDialog, public ::testing::WithParamInterface<TypedCase> {};

// Typed into the box, then Enter (the default button, OK).
TEST_P(ScaleDialogTyped, ReadsLikeTheCLibraryAndChecksTheRange) {
    const TypedCase& c = GetParam();
    // No row that yields a number yields 0.5, so finding 0.5 afterwards shows that the field was
    // not written.
    dialog.m_fScale = 0.5f;
    bool stayedOpen = false;
    prompts.modalHooks.push_back([&](QDialog&) {
        QLineEdit* edit = dialog.m_editScale;
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        // Key events from QTest are delivered synchronously, so by now Enter has either closed the
        // dialog or raised the message.
        stayedOpen = dialog.isVisible();
        if (stayedOpen) {
            // After a message the box has the focus with its whole text selected.
            EXPECT_EQ(dialog.focusWidget(), edit);
            EXPECT_EQ(edit->selectedText(), edit->text());
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
        }
    });
    const int result = prompts.RunModal(dialog);

    // For refused input nothing in the hook closes the dialog, and the run is still expected to
    // end as Rejected.
    EXPECT_EQ(result, c.accepted ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(stayedOpen, !c.accepted);
    EXPECT_FLOAT_EQ(dialog.m_fScale, c.scale);
    if (c.message) {
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message});
    } else {
        EXPECT_TRUE(messages.Messages().empty());
    }
}

// Both bounds belong to the range. Reading stops at the first character that cannot continue the
// number, so "2,5" gives 2 and "3x" gives 3, whereas "1e1" is read whole as 10. A leading blank or
// plus sign is accepted.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ScaleDialogTyped,
    ::testing::Values(
        TypedCase{"0.1", true, 0.1f, nullptr},  //
        TypedCase{"10", true, 10.0f, nullptr}, TypedCase{"0.09", false, 0.09f, kRangeMessage},
        TypedCase{"10.5", false, 10.5f, kRangeMessage}, TypedCase{" 2.5", true, 2.5f, nullptr},
        TypedCase{"2,5", true, 2.0f, nullptr}, TypedCase{"3x", true, 3.0f, nullptr},
        TypedCase{"1e1", true, 10.0f, nullptr}, TypedCase{"+0.25", true, 0.25f, nullptr},
        TypedCase{"", false, 0.5f, kNumberMessage}, TypedCase{"abc", false, 0.5f, kNumberMessage},
        TypedCase{".", false, 0.5f, kNumberMessage}, TypedCase{"-1", false, -1.0f, kRangeMessage},
        // Too large for single precision: infinity, out of range.
        TypedCase{"1e39", false, INFINITY, kRangeMessage}));

// NaN compares false with both bounds, so a check that only asks "below 0.1 or above 10" would let
// it through. It counts as a number that was read, hence the range message. The stored scale is
// not compared, because NaN equals nothing.
TEST_F(ScaleDialog, NotANumberIsOutOfRange) {
    prompts.modalHooks.push_back([&](QDialog&) {
        dialog.m_editScale->setText(QStringLiteral("nan"));
        QTest::mouseClick(dialog.m_btnOK, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(prompts.RunModal(dialog), QDialog::Rejected);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{kRangeMessage});
}

// Six digits hide the rounding of single precision: 0.1f would show as 0.100000001 with nine, and
// a third is cut to 0.333333.
TEST_F(ScaleDialog, OpensWithTheScaleInSixSignificantDigitsAndFocusOnOk) {
    for (const auto& [scale, shownText] : {std::pair{0.5f, "0.5"},
                                           {1.0f, "1"},
                                           {0.1f, "0.1"},
                                           {2.5f, "2.5"},
                                           {0.333f, "0.333"},
                                           {1.0f / 3.0f, "0.333333"}}) {
        dialog.m_fScale = scale;
        const char* shown = shownText;  // a lambda may not capture a structured binding here
        // One hook is queued for each pass, because each pass makes its own run of the same dialog
        // object.
        prompts.modalHooks.push_back([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Dialog");
            EXPECT_EQ(dialog.m_editScale->text(), QString::fromLatin1(shown));
            EXPECT_EQ(dialog.focusWidget(), dialog.m_btnOK);
            d.reject();
        });
        prompts.RunModal(dialog);
    }
}

// The box holds "junk" when Reset is clicked, so reading the old text first would raise the number
// message. The empty message list at the end rules that out.
TEST_F(ScaleDialog, ResetReadsOneBackAtOnceAndNeverComplains) {
    dialog.m_fScale = 0.5f;
    prompts.modalHooks.push_back([&](QDialog&) {
        dialog.m_editScale->setText(QStringLiteral("junk"));
        QTest::mouseClick(dialog.m_btnReset, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.m_editScale->text(), QStringLiteral("1"));
        EXPECT_FLOAT_EQ(dialog.m_fScale, 1.0f);
        QTest::mouseClick(dialog.m_btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(prompts.RunModal(dialog), QDialog::Accepted);
    EXPECT_FLOAT_EQ(dialog.m_fScale, 1.0f);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ScaleDialog, ResetThenCancelEndsRejected) {
    dialog.m_fScale = 0.5f;
    prompts.modalHooks.push_back([&](QDialog&) {
        QTest::mouseClick(dialog.m_btnReset, Qt::LeftButton);
        QTest::mouseClick(dialog.m_btnCancel, Qt::LeftButton);
    });
    // Reset read 1 into the dialog, but a rejected run is never taken by the caller.
    EXPECT_EQ(prompts.RunModal(dialog), QDialog::Rejected);
}

// The typed 5 is within the range, so a read on Escape would succeed and show up as 5 in place of
// 0.5.
TEST_F(ScaleDialog, EscapeReadsNothingBack) {
    dialog.m_fScale = 0.5f;
    prompts.modalHooks.push_back([&](QDialog&) {
        dialog.m_editScale->setText(QStringLiteral("5"));
        QTest::keyClick(dialog.m_editScale, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(prompts.RunModal(dialog), QDialog::Rejected);
    EXPECT_FLOAT_EQ(dialog.m_fScale, 0.5f);
}

// The 7 left in the box by the cancelled first run must not reappear: the second run shows 2,
// taken again from m_fScale.
TEST_F(ScaleDialog, EachRunFillsTheBoxAfresh) {
    dialog.m_fScale = 2.0f;
    prompts.modalHooks.push_back([&](QDialog& d) {
        dialog.m_editScale->setText(QStringLiteral("7"));
        d.reject();
    });
    prompts.modalHooks.push_back([&](QDialog& d) {
        EXPECT_EQ(dialog.m_editScale->text(), QStringLiteral("2"));
        d.reject();
    });
    prompts.RunModal(dialog);
    prompts.RunModal(dialog);
}

}  // namespace

}  // namespace qv::test
