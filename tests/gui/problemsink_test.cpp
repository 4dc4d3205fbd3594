/*
 * Tests how a ProblemSink sends one run's messages to two places: each becomes a row in the
 * ProblemListModel, while the message sink behind it gets the first three and then one line
 * counting the rest. A run opens with Begin, which names the source of its rows, takes ShowAt or
 * Show calls, and closes with End, which returns the number of messages.
 */
#include <gtest/gtest.h>

#include "problems/problemlistmodel.h"
#include "problems/problemsink.h"

namespace qv::test {
namespace {

using qv::problems::Problem;
using qv::problems::ProblemListModel;
using qv::problems::ProblemSink;

TEST(ProblemSink, KeepsEveryMessageAndBoxesTheFirstThreeThenHowManyMore) {
    ProblemListModel model;
    qv::CollectingMessageSink boxes;
    ProblemSink sink(model, boxes);

    sink.Begin("Parse");
    for (std::size_t line = 1; line <= 6; ++line) {
        sink.ShowAt(line * 2, "g" + std::to_string(line) + ": bad");
    }
    // Show gives no line: the row keeps 0 and its line cell is blank. It is the seventh message,
    // so 7 - 3 = 4 go uncounted by boxes of their own.
    sink.Show("no line");
    EXPECT_EQ(sink.End(), 7);

    EXPECT_EQ(boxes.Messages(),
              (std::vector<std::string>{"g1: bad", "g2: bad", "g3: bad",
                                        "4 more messages: see the Problems list"}));
    ASSERT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.At(0), (Problem{"Parse", 2, "g1: bad"}));
    EXPECT_EQ(model.At(5), (Problem{"Parse", 12, "g6: bad"}));
    EXPECT_EQ(model.At(6).line, 0);
    EXPECT_EQ(model.data(model.index(6, ProblemListModel::LineColumn)).toString(), "");
    EXPECT_EQ(model.data(model.index(5, ProblemListModel::LineColumn)).toInt(), 12);
    EXPECT_EQ(sink.LastProblem()->text, "no line");
}

TEST(ProblemSink, ControlCharactersInANameAreListedEscaped) {
    ProblemListModel model;
    qv::CollectingMessageSink boxes;
    ProblemSink sink(model, boxes);
    sink.Begin("genes.gff3");
    sink.ShowAt(3, "bad\x1b[2Jname: no CDS; left out");
    sink.End();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.At(0).text, "bad\\x1b[2Jname: no CDS; left out");
}

TEST(ProblemSink, ARunReplacesItsOwnRowsOnlyAndThreeNeedNoSummary) {
    ProblemListModel model;
    qv::CollectingMessageSink boxes;
    ProblemSink sink(model, boxes);
    sink.Begin("Import");
    sink.ShowAt(4, "import said");
    sink.End();
    sink.Begin("Parse");
    sink.ShowAt(1, "first run");
    sink.End();

    boxes.Clear();
    sink.Begin("Parse");
    for (int i = 0; i < 3; ++i) {
        sink.ShowAt(3, "again");
    }
    sink.End();
    EXPECT_EQ(boxes.Messages(), (std::vector<std::string>{"again", "again", "again"}));
    // One Import row and three new Parse rows: the earlier "first run" row went at Begin or after,
    // while the other source's row kept its place.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.At(0), (Problem{"Import", 4, "import said"}));
    EXPECT_EQ(model.At(1).text, "again");

    sink.Begin("Parse");
    for (int i = 0; i < 4; ++i) {
        sink.ShowAt(3, "four");
    }
    sink.End();
    EXPECT_EQ(boxes.Messages().back(), "1 more message: see the Problems list");
}

}  // namespace
}  // namespace qv::test
