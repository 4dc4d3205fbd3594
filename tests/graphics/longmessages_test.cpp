// Messages that echo a record's text: a line can be megabytes long and hold any byte.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "common/messagetext.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace {

TEST(LongMessages, TheEchoIsCutToItsLimitAndNulIsVisible) {
    const MessageLimits limits{5, 45, "~"};
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"g: Exon data reading error in Ln 2 At 12345",
         "g: Exon data reading error in Ln 2 At 12345"},
        {"g: Exon data reading error in Ln 2 At 123456",
         "g: Exon data reading error in Ln 2 At 12345~"},
        {"g: Exon data reading error in Ln 2 At ", "g: Exon data reading error in Ln 2 At "},
        // Characters, not bytes: no UTF-8 sequence is split.
        {"g: Data format error in Ln 9 At \xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\xC3\xA9\xC3\xA9",
         "g: Data format error in Ln 9 At \xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\xC3\xA9~"},
        {std::string("g: Data format error in Ln 9 At a\0b", 35),
         "g: Data format error in Ln 9 At a\\0b"},
        // A gene name holding " At " is not the echo; the echo follows the line number.
        {"x At y: Data format error in Ln 12 At abcdefgh",
         "x At y: Data format error in Ln 12 At abcde~"},
        // Messages without an echo are cut as a whole to the other limit.
        {"g: Null gene (no exons) skipped", "g: Null gene (no exons) skipped"},
        {std::string(50, 'n') + ": Null gene (no exons) skipped", std::string(45, 'n') + "~"},
        {std::string(50, 'n') + ": Data format error in Ln 1 At x",
         std::string(45, 'n') + "~ At x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortenedMessage(c.text, limits), c.shown) << c.text;
    }
    // The sinks' own limits.
    const std::string echo(5000, 'e');
    const std::string message = "g: Exon data reading error in Ln 2 At " + echo;
    EXPECT_EQ(ShortenedMessage(message, kMessageBoxLimits),
              "g: Exon data reading error in Ln 2 At " + echo.substr(0, 200) + "\u2026");
    EXPECT_EQ(ShortenedMessage(message, kMessageLineLimits),
              "g: Exon data reading error in Ln 2 At " + echo.substr(0, 1000) + "...");
}

TEST(LongMessages, TheCommandLinePrintsTheFirstThousandCharactersOfALongLine) {
    TempDir dir;
    std::string line = "join(1..5,x";
    line += std::string(20 << 20, 'y');
    line[500] = '\0';
    WriteFileBytes(dir / "long.txt", ">g\n" + line + "\n");
    const std::string command = "QT_QPA_PLATFORM= '" + QuorvelExe().string() + "' --summary '" +
                                (dir / "long.txt").string() + "' 2>'" + (dir / "err").string() +
                                "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string echoed = "x" + std::string(999, 'y');
    echoed.replace(500 - 10, 1, "\\0");
    EXPECT_EQ(ReadFileBytes(dir / "err"), "quorvel: " + (dir / "long.txt").string() +
                                              ":2: g: Exon data reading error in Ln 2 At " +
                                              echoed + "...\n");
}

}  // namespace

}  // namespace qv::test
