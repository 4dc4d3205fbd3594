#include <gtest/gtest.h>

#include <QLabel>
#include <QTextBlock>
#include <QTreeView>

#include "diagramview/legendview.h"
#include "problems/problemlistmodel.h"
#include "problems/problemsdock.h"
#include "tests/support/appfixture.h"

namespace qv::test {
namespace {

// Bad records between good ones: no exons (lines 2, 4, 9, 11), no name (line 7).
const char* const kSeveralBad =
    ">a\njoin()\n>b\njoin()\n>c\njoin(1..10,20..30)\n>\n>d\njoin()\n>e\njoin()\n>f\n5..9\n";

class ProblemsTest : public AppFixture {
protected:
    qv::problems::ProblemListModel& Rows() { return Frame().Problems(); }
    QTreeView& List() { return *Frame().ProblemsDock()->View(); }
    std::vector<int> Lines() {
        std::vector<int> lines;
        for (const qv::problems::Problem& p : Rows().Problems()) {
            lines.push_back(p.line);
        }
        return lines;
    }
    // The caret's line in the text pane, counted from 1.
    int CaretLine() { return Text().textCursor().blockNumber() + 1; }
    void Show() {
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }
};

TEST_F(ProblemsTest, EveryMessageIsARowWithItsLineAndTheBoxesStopAtThree) {
    Show();
    Type(QString::fromUtf8(kSeveralBad));
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));

    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{
                  "a: Null gene (no exons) skipped", "b: Null gene (no exons) skipped",
                  "Non-name gene skipped in Ln 7", "2 more messages: see the Problems list"}));
    EXPECT_EQ(Lines(), (std::vector<int>{2, 4, 7, 9, 11}));
    EXPECT_EQ(Rows().At(3).text, "d: Null gene (no exons) skipped");
    EXPECT_EQ(Rows().At(3).source, "Parse");
    EXPECT_TRUE(Frame().ProblemsDock()->isVisible());
    RefreshStates();
    EXPECT_TRUE(Action(ID_VIEW_PROBLEMS).isChecked());
    // The Parse went on to its end: two genes drawn.
    EXPECT_EQ(Frame().GetActiveView(), app->m_pDiagramView);
    EXPECT_EQ(Doc().m_GeneArray.size(), 2u);

    // Parse again with nothing edited: nothing happens, the rows stay.
    ASSERT_TRUE(Frame().Execute(ID_VIEW_CDSTEXT));
    messages.Clear();
    QTest::keyClick(&Text(), Qt::Key_F5);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(Rows().rowCount(), 5);
    EXPECT_EQ(Frame().GetActiveView(), app->m_pTextView);
}

TEST_F(ProblemsTest, DoubleClickAndEnterSelectTheRowsLineInTheTextPane) {
    Show();
    Type(QString::fromUtf8(kSeveralBad));
    Frame().Execute(ID_PLOT_PARSE);
    messages.Clear();
    QApplication::processEvents();

    // A real double-click on the fourth row (line 9), from the diagram pane.
    const QRect row = List().visualRect(Rows().index(3, 1));
    ASSERT_FALSE(row.isEmpty());
    // What a double-click delivers: a press and release, then the double-click.
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(Frame().GetActiveView(), app->m_pTextView);
    EXPECT_EQ(CaretLine(), 9);
    EXPECT_EQ(Text().textCursor().selectedText(), "join()");
    EXPECT_EQ(Frame().LocationPane()->text(), "Ln 9, Col 1");

    // Enter on the first row.
    List().setFocus();
    List().setCurrentIndex(Rows().index(0, 0));
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(CaretLine(), 2);
    EXPECT_EQ(Text().textCursor().selectedText(), "join()");
    EXPECT_TRUE(Text().hasFocus());
    EXPECT_TRUE(messages.Messages().empty());

    // Another command's row names a line of another file: no jump in the text.
    Rows().Add({"Import", 7, "gene X: no CDS", problems::LineOf::File});
    List().setCurrentIndex(Rows().index(Rows().rowCount() - 1, 0));
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(CaretLine(), 2);
}

TEST_F(ProblemsTest, AStoppedParseLeavesTheCaretOnTheOffendingLine) {
    Type(QString::fromUtf8(">a\njoin()\n>b\njoin(1..10,\n20..30\nJOIN(40..50))\n>c\n1..5\n"));
    Text().moveCursor(QTextCursor::Start);
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"a: Null gene (no exons) skipped",
                                        "b: Data format error in Ln 6 At JOIN(40..50"}));
    EXPECT_EQ(Lines(), (std::vector<int>{2, 6}));
    EXPECT_EQ(Frame().GetActiveView(), app->m_pTextView);
    EXPECT_EQ(CaretLine(), 6);
    EXPECT_FALSE(Text().textCursor().hasSelection());

    // Mended, the next Parse empties the list of its rows.
    Text().selectAll();
    Type(">a\n1..4\n>b\njoin(1..10,\n20..30\n40..50))\n>c\n1..5\n");
    messages.Clear();
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(Rows().rowCount(), 0);
    EXPECT_EQ(Doc().m_GeneArray.size(), 3u);
}

TEST_F(ProblemsTest, HundredsOfRecordsWithoutExonsAskForFourClicks) {
    QString text;
    for (int i = 0; i < 400; ++i) {
        text += QStringLiteral(">empty%1\njoin()\n").arg(i);
    }
    Type(text);
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    ASSERT_EQ(messages.Messages().size(), 4u);
    EXPECT_EQ(messages.Messages().back(), "397 more messages: see the Problems list");
    EXPECT_EQ(Rows().rowCount(), 400);
    EXPECT_EQ(Rows().At(399).line, 800);

    // A new document: the rows pointed into the text that went with the old one.
    prompts.saveChangesAnswers.push_back(UserPrompts::SaveChanges::Discard);
    ASSERT_TRUE(Frame().Execute(ID_FILE_NEW));
    EXPECT_EQ(Rows().rowCount(), 0);
}

}  // namespace
}  // namespace qv::test
