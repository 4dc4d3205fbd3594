/*
 * Checks how BufferLineSource divides a text, by collecting its lines through LineSource and
 * comparing the whole list with the expected one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse/linesource.h"

namespace qv::test {

namespace {

std::vector<std::string> LinesOf(const LineSource& source) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < source.LineCount(); ++i) {
        lines.emplace_back(source.Line(i));
    }
    return lines;
}

struct SplitCase {
    std::string text;
    std::vector<std::string> lines;
};

TEST(BufferLineSource, SplitsAtLfAndCrLfKeepingAFinalEmptyLine) {
    // Every LF adds a line to the first one, so "\n\n" with two gives three.
    const std::vector<SplitCase> cases = {
        {"", {""}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"\n\n", {"", "", ""}},
        {"a\rb\n", {"a\rb", ""}},  // a lone CR is not a line break
    };
    for (const auto& c : cases) {
        BufferLineSource source(c.text);
        EXPECT_EQ(LinesOf(source), c.lines) << "text: " << c.text;
        // Emptiness follows the text, not the line count: "" is empty yet has one line.
        EXPECT_EQ(source.IsEmpty(), c.text.empty());
    }
}

}  // namespace

}  // namespace qv::test
