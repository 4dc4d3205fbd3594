#include <gtest/gtest.h>

#include <QClipboard>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>

#include "tests/support/appfixture.h"

namespace qv::test {

namespace {

class TextPaneTest : public AppFixture {
protected:
    QString Location() { return Frame().LocationPane()->text(); }
    void Select(int anchor, int position) {
        QTextCursor cursor(Text().document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        Text().setTextCursor(cursor);
    }
    // A key release that moves nothing: the read-out as the pane would show it now.
    void Release() { QTest::keyRelease(&Text(), Qt::Key_Shift); }
};

TEST_F(TextPaneTest, LocationShowsTheSelectionStartCountedFromOne) {
    EXPECT_EQ(Location(), "Ln 1, Col 1");  // empty document
    EXPECT_EQ(Frame().LocationPane()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    Type(">geneA\nabcdef\n");
    struct Case {
        int anchor, position;
        const char* shown;
    };
    const Case cases[] = {
        {10, 10, "Ln 2, Col 4"},  // caret after the third character of the second line
        {8, 12, "Ln 2, Col 2"},   // selected left to right: its first character
        {12, 8, "Ln 2, Col 2"},   // right to left: the same
        {0, 0, "Ln 1, Col 1"},   {14, 14, "Ln 3, Col 1"},  // after the last break
    };
    for (const Case& c : cases) {
        Select(c.anchor, c.position);
        Release();
        EXPECT_EQ(Location(), c.shown) << c.anchor << ".." << c.position;
    }
}

TEST_F(TextPaneTest, AKeyShowsThePositionBeforeItActsAndItsReleaseTheOneAfter) {
    Type("abcdef");
    Select(2, 2);
    QTest::keyPress(&Text(), Qt::Key_Right);
    EXPECT_EQ(Location(), "Ln 1, Col 3");
    QTest::keyPress(&Text(), Qt::Key_Right);  // held: still a step behind
    EXPECT_EQ(Location(), "Ln 1, Col 4");
    QTest::keyRelease(&Text(), Qt::Key_Right);
    EXPECT_EQ(Location(), "Ln 1, Col 5");

    // A click shows where it put the caret; the hidden status bar still follows.
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    Frame().Execute(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(Frame().statusBar()->isHidden());
    QTextCursor at(Text().document());
    at.setPosition(1);
    const QPoint point = Text().cursorRect(at).center();
    QTest::mouseClick(Text().viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(Location(), "Ln 1, Col 2");
}

TEST_F(TextPaneTest, ModifiedFollowsTheTextThroughUndoAndRedo) {
    // Untitled: back at the empty text by undo means unmodified; redo modifies again.
    Type("a");
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(Frame().isWindowModified());
    ASSERT_TRUE(Frame().Execute(ID_EDIT_UNDO));
    EXPECT_FALSE(app->IsModified());
    EXPECT_FALSE(Frame().isWindowModified());
    Text().redo();
    EXPECT_TRUE(app->IsModified());

    // Opened then saved: undo past the save point is a change, undo back to it is not.
    WriteFileBytes(m_temp / "doc.txt", "one\n");
    prompts.saveChangesAnswers.push_back(UserPrompts::SaveChanges::Discard);
    ASSERT_TRUE(app->OpenDocumentFile(QPathOf("doc.txt")));
    EXPECT_FALSE(app->IsModified());
    QTest::keyClick(&Text(), Qt::Key_Z);
    Frame().Execute(ID_FILE_SAVE);
    EXPECT_FALSE(app->IsModified());
    QTest::keyClick(&Text(), Qt::Key_Y);
    EXPECT_TRUE(app->IsModified());
    Frame().Execute(ID_EDIT_UNDO);
    EXPECT_FALSE(app->IsModified());
    Frame().Execute(ID_EDIT_UNDO);  // the text before the save differs from the file
    EXPECT_TRUE(app->IsModified());
    EXPECT_EQ(ReadFileBytes(m_temp / "doc.txt"), "zone\n");
    // Every change, undo included, means the parse is out of date.
    Doc().m_bParsed = true;
    Text().redo();
    EXPECT_FALSE(Doc().m_bParsed);
}

TEST_F(TextPaneTest, ALongWrappedRecordParsesTheSameAtAnyWidth) {
    QString join = QStringLiteral("join(");
    for (int i = 0; i < 120; ++i) {
        join += QStringLiteral("%1..%2,").arg(i * 100 + 1).arg(i * 100 + 50);
    }
    join.chop(1);
    join += QLatin1Char(')');
    // Line 4 is malformed; its number must match the read-out however lines wrap.
    Type(">long\n" + join + "\n>bad\nJOIN(1..5)\n");
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    for (int width : {300, 900}) {
        Frame().resize(width, 400);
        QApplication::processEvents();
        EXPECT_GT(Text().document()->firstBlock().next().layout()->lineCount(), 1) << width;
        messages.Clear();
        Doc().m_bParsed = false;
        Frame().Execute(ID_PLOT_PARSE);
        ASSERT_EQ(messages.Messages().size(), 1u) << width;
        EXPECT_EQ(messages.Messages()[0], "bad: Data format error in Ln 4 At JOIN(1..5");
        ASSERT_FALSE(Doc().m_GeneArray.empty());
        EXPECT_EQ(Doc().m_GeneArray[0].m_nExonCount, 120) << width;

        const int lineFour = Text().document()->findBlockByNumber(3).position();
        Select(lineFour + 2, lineFour + 2);
        Release();
        EXPECT_EQ(Location(), "Ln 4, Col 3") << width;
        // Inside the wrapped record the line stays 2, the column counts on.
        const int lineTwo = Text().document()->findBlockByNumber(1).position();
        Select(lineTwo + 700, lineTwo + 700);
        Release();
        EXPECT_EQ(Location(), "Ln 2, Col 701") << width;
    }
    EXPECT_EQ(Text().horizontalScrollBar()->maximum(), 0);
}

TEST_F(TextPaneTest, EditCommandsFollowTheSelectionAndTheClipboard) {
    QApplication::clipboard()->clear();
    Type(">geneA");
    RefreshStates();
    EXPECT_FALSE(Action(ID_EDIT_CUT).isEnabled());
    EXPECT_FALSE(Action(ID_EDIT_COPY).isEnabled());
    EXPECT_FALSE(Action(ID_EDIT_PASTE).isEnabled());
    Select(1, 6);
    RefreshStates();
    EXPECT_TRUE(Action(ID_EDIT_CUT).isEnabled());
    ASSERT_TRUE(Frame().Execute(ID_EDIT_COPY));
    EXPECT_EQ(QApplication::clipboard()->text(), "geneA");
    EXPECT_TRUE(Action(ID_EDIT_PASTE).isEnabled());
    Select(6, 6);
    ASSERT_TRUE(Frame().Execute(ID_EDIT_PASTE));
    EXPECT_EQ(Text().toPlainText(), ">geneAgeneA");
}

TEST_F(TextPaneTest, FixedPitchFontAndTabStopsOfEightCharacters) {
    const QFontMetricsF metrics(Text().font());
    EXPECT_TRUE(QFontInfo(Text().font()).fixedPitch());
    EXPECT_EQ(QFontInfo(Text().font()).pixelSize(), 16);  // 12 points at 96 per inch
    EXPECT_DOUBLE_EQ(Text().tabStopDistance(), 8 * metrics.horizontalAdvance(' '));
}

TEST_F(TextPaneTest, PrintsToAPdfFileWithoutAPrinter) {
    Type(">geneA\njoin(12..80,200..311)\n");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QPathOf("text.pdf"));
    Text().PrintTo(printer);
    const std::string pdf = ReadFileBytes(m_temp / "text.pdf");
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");

    // The command runs the print dialog; cancelling it prints nothing.
    prompts.modalHooks.push_back(ScriptedUserPrompts::Reject());
    ASSERT_TRUE(Frame().Execute(ID_FILE_PRINT));
    EXPECT_EQ(prompts.modalResults.back(), QDialog::Rejected);
}

}  // namespace

}  // namespace qv::test
