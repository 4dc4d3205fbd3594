// Control characters in names (a record's header, a GFF3 Name percent-decoded) reach no
// terminal, box or list raw: every sink shows them escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/messagetext.h"
#include "tests/support/runquorvel.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

TEST(MessageEscapes, ControlCharactersAreShownEscapedAndTextStaysAsItIs) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"g\x1b[31mred: skipped", "g\\x1b[31mred: skipped"},
        {std::string("a\0b", 3), "a\\0b"},
        {"bell\a back\b cr\r del\x7f", "bell\\x07 back\\x08 cr\\x0d del\\x7f"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\u009b31m"},  // the one-byte CSI of C1
        {"tab\tstays, \xc3\xa9 too", "tab\tstays, \xc3\xa9 too"},
        {"Saving image failure!\nNo space left on device",
         "Saving image failure!\nNo space left on device"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortenedMessage(c.text, kMessageLineLimits), c.shown) << c.text;
        EXPECT_EQ(ShortenedMessage(c.text, kMessageBoxLimits), c.shown) << c.text;
    }
    // A line of its own (an import report's) shows a line break escaped as well.
    EXPECT_EQ(EscapedLine("FAKE\njoin(1..10)"), "FAKE\\x0ajoin(1..10)");
}

TEST(MessageEscapes, TheCommandLineWritesNoRawControlCharacter) {
    ASSERT_TRUE(fs::exists(QuorvelExe()));
    TempDir dir;
    WriteFileBytes(dir / "genes.txt", ">ab\x1b]0;title\x07x\njoin(1..5\n");
    WriteFileBytes(dir / "genes.gff3",
                   "##gff-version 3\n"
                   "chr1\tt\tgene\t100\t400\t.\t+\t.\tID=g1;Name=bad%1B%5B2J\n"
                   "chr1\tt\tgene\t500\t900\t.\t+\t.\tID=g2;Name=ok\n"
                   "chr1\tt\tmRNA\t500\t900\t.\t+\t.\tID=t2;Parent=g2\n"
                   "chr1\tt\tCDS\t500\t600\t.\t+\t0\tParent=t2\n");
    const ProcessResult parsed = RunQuorvel({"summary", "genes.txt"}, dir.Path());
    EXPECT_NE(parsed.err.find("ab\\x1b]0;title\\x07x"), std::string::npos) << parsed.err;
    // A name from the annotation, and one from the gene list that is not found.
    WriteFileBytes(dir / "list.txt", "bad\x1b[2J\nmissing\x1b[5m\n");
    const ProcessResult imported =
        RunQuorvel({"import", "genes.gff3", "--genes", "list.txt"}, dir.Path());
    EXPECT_NE(imported.err.find("not found"), std::string::npos) << imported.err;
    for (const ProcessResult* run : {&parsed, &imported}) {
        for (const char c : run->err) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 || c == '\n' || c == '\t') << "raw byte " << int(byte);
        }
    }
}

}  // namespace

}  // namespace qv::test
