/*
 * Compares LargeTextBuffer with slow, simple walks over the same random bytes. Each round builds a
 * text, takes its line starts from LineStarts and its shown lines from ByteTextCodec, then checks
 * counts, line contents, offsets and the longest line. Searches come last, against a scan at every
 * offset with SameLetters.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <QStringList>

#include "textpane/bytetextcodec.h"
#include "textpane/largetextbuffer.h"

namespace qv::test {

namespace {

// The obvious way: every line's start, split at each LF.
std::vector<std::size_t> LineStarts(const std::string& bytes) {
    // Offset 0 is there from the start, so empty text has one line, and a final LF opens an empty
    // one: "a\n" gives {0, 2}.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            starts.push_back(i + 1);
        }
    }
    return starts;
}

// The caller keeps at + needle.size() within bytes; there is no bounds check here.
bool SameLetters(const std::string& bytes, std::size_t at, const std::string& needle) {
    for (std::size_t k = 0; k < needle.size(); ++k) {
        // The casts matter: std::tolower is undefined for a negative char such as '\xc3'.
        if (std::tolower(static_cast<unsigned char>(bytes[at + k])) !=
            std::tolower(static_cast<unsigned char>(needle[k]))) {
            return false;
        }
    }
    return true;
}

TEST(LargeTextBuffer, LinesOffsetsAndMatchesAgreeWithTheObviousWalk) {
    // The fixed seed gives the same texts on every run, so a failing round can be repeated.
    std::mt19937 random(11);
    const char pick[] = {'\n', '\r', 'a', 'A', 'b', '\xc3', '\xa9', '\0'};
    for (int round = 0; round < 60; ++round) {
        // Up to a few hundred lines: past several steps of the sparse index.
        std::string bytes(random() % 1500, 'x');
        for (char& byte : bytes) {
            byte = pick[random() % 8];
        }
        if (round % 3 == 0) {  // CR LF files: every LF after a CR
            std::string crlf;
            for (char byte : bytes) {
                // A lone CR becomes 'c', leaving CRs only before LFs.
                crlf += byte == '\n' ? "\r\n" : std::string(1, byte == '\r' ? 'c' : byte);
            }
            bytes = crlf;
        }
        SCOPED_TRACE(round);
        const LargeTextBuffer buffer{FileBytes(bytes)};
        const ByteTextCodec::Decoded decoded = ByteTextCodec::Decode(bytes);
        ASSERT_EQ(buffer.LineBreak(), decoded.lineBreak);
        const bool crLf = decoded.lineBreak == ByteTextCodec::LineBreak::CrLf;
        const std::vector<std::size_t> starts = LineStarts(bytes);
        ASSERT_EQ(buffer.LineCount(), starts.size());
        const QStringList shown = decoded.text.split(QLatin1Char('\n'));
        std::size_t longest = 0;
        for (std::size_t line = 0; line < starts.size(); ++line) {
            ASSERT_EQ(buffer.LineStart(line), starts[line]);
            const std::size_t end =
                line + 1 < starts.size() ? starts[line + 1] - (crLf ? 2 : 1) : bytes.size();
            ASSERT_EQ(buffer.Line(line),
                      std::string_view(bytes).substr(starts[line], end - starts[line]));
            ASSERT_EQ(buffer.LineText(line), shown[static_cast<qsizetype>(line)]);
            // Only the LF is taken off here, so a CR before it counts: "a\r\nb" gives 2.
            longest =
                std::max(longest, (line + 1 < starts.size() ? starts[line + 1] - 1 : bytes.size()) -
                                      starts[line]);
            for (std::size_t at = starts[line]; at < end; ++at) {
                ASSERT_EQ(buffer.LineOf(at), line);
            }
        }
        EXPECT_EQ(buffer.LongestLine(), longest);

        for (const std::string needle : {"a", "Ab", "\r\n", "b\xc3"}) {
            for (std::size_t from : {std::size_t{0}, bytes.size() / 2, bytes.size()}) {
                std::optional<std::size_t> forward;
                std::optional<std::size_t> backward;
                // Adding on the left avoids the unsigned wrap of a subtraction when the text is
                // shorter than the needle.
                for (std::size_t at = 0; at + needle.size() <= bytes.size(); ++at) {
                    if (SameLetters(bytes, at, needle)) {
                        if (at >= from && !forward) {
                            forward = at;
                        }
                        // A backward match must end by from, and the last one wins: "ab" in "abab"
                        // from 2 gives 0 backward, 2 forward.
                        if (at + needle.size() <= from) {
                            backward = at;
                        }
                    }
                }
                EXPECT_EQ(buffer.Find(needle, from, false), forward) << needle << " " << from;
                EXPECT_EQ(buffer.Find(needle, from, true), backward) << needle << " " << from;
            }
        }
    }
}

}  // namespace

}  // namespace qv::test
