#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/messagesink.h"
#include "model/quorveldoc.h"
#include "parse/linesource.h"
#include "parse/parsecommand.h"
#include "tests/support/tempdir.h"

namespace qv::test {
namespace {

// Each message with the line it names (0 for none).
class LineSink final : public qv::MessageSink {
public:
    void Show(std::string_view text) override { ShowAt(0, text); }
    void ShowAt(std::size_t line, std::string_view text) override {
        seen.emplace_back(line, std::string(text));
    }
    std::vector<std::pair<std::size_t, std::string>> seen;
};

using Seen = std::vector<std::pair<std::size_t, std::string>>;

// Parses with both readings of the text, which must agree.
Seen Parse(const std::string& text) {
    qv::test::TempDir dir;
    CQuorvelDoc doc;
    doc.SetPathName((dir / "genes.txt").string());
    LineSink byLines;
    qv::RunParseText(doc, text, byLines);
    CQuorvelDoc again;
    again.SetPathName((dir / "genes.txt").string());
    LineSink onePass;
    qv::RunParseText(again, text, onePass);
    EXPECT_EQ(byLines.seen, onePass.seen);
    return byLines.seen;
}

TEST(ParseMessageLines, EachMessageNamesTheLineToMend) {
    // Records left open are named at their header; the others where they were read.
    EXPECT_EQ(Parse(">a\njoin(1..10,\n>\n20..30\n>b\njoin()\n>c\njoin(1..5,20..30)\n>d\n"),
              (Seen{{1, "a: Null gene or invalid gene (no end ')') skipped"},
                    {3, "Non-name gene skipped in Ln 3"},
                    {6, "b: Null gene (no exons) skipped"},
                    {9, "d: Null gene or invalid gene (no end ')') skipped"}}));
    // Stopping errors: the line read when Parse stopped.
    EXPECT_EQ(Parse(">a\n1..5\n\n>b\njoin(1..5,\nJOIN(7..9))\n"),
              (Seen{{6, "b: Data format error in Ln 6 At JOIN(7..9"}}));
    EXPECT_EQ(Parse(">a\njoin(complement(1..5),\n7..9)\n"),
              (Seen{{3, "a: Complement data error in Ln 3 At 7..9"}}));
    // The introns are derived when the record closes, so their message names that line.
    EXPECT_EQ(Parse(">a\njoin(1..50,\n40..60\n)\n"),
              (Seen{{4, "a: Null or negative intron length between (50, 40)"}}));
    // Messages of the whole run name no line.
    EXPECT_EQ(Parse(""), (Seen{{0, "Opening a NULL data file!"}}));
}

}  // namespace
}  // namespace qv::test
