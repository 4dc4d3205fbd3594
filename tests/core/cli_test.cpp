/*
 * Runs quorvel on one input at a time and checks the basic contract of its command line. Status 0
 * means the run finished, even if records were skipped; 1 means the data could not be used or the
 * summary not written; 2 means wrong arguments or an unreadable file. Messages go to standard
 * error after a "quorvel: " prefix, and the summary lands beside its input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/runquorvel.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

class Cli : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(QuorvelExe())); }
    TempDir m_dir;
};

// Compares the summary and the messages with stored files byte for byte. The example is copied and
// named without a folder, so the temporary path, which differs between runs, stays out of the
// messages.
TEST_F(Cli, WritesEachExamplesSummaryAndPrintsItsMessages) {
    const fs::path expected = DataDir() / "examples";
    for (const char* name : {"three-genes", "multi-line", "mixture"}) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".txt";
        fs::copy_file(ExamplesDir() / file, m_dir / file);
        const ProcessResult run = RunQuorvel({"--summary", file}, m_dir.Path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, ReadFileBytes(expected / (std::string(name) + "_messages.txt")));
        EXPECT_EQ(ReadFileBytes(m_dir / (std::string(name) + "_sum.txt")),
                  ReadFileBytes(expected / (std::string(name) + "_sum.txt")));
    }
}

TEST_F(Cli, ExitCodesFollowHowParseEnded) {
    struct Case {
        const char* text;
        int exitCode;
        const char* err;  // after "quorvel: FILE", when there is a message
        bool summary;
    };
    const std::vector<Case> cases = {
        {">a\r\njoin(1..5,\r\n9..12)\r\n", 0, "", true},
        // No header at all: not a record file, and said so.
        {"join(1..5)\n", 1, ": no gene records (a '>' header line, then a CDS location)\n", false},
        {">a\njoin(1..5\n", 0, ":1: a: Null gene or invalid gene (no end ')') skipped\n", false},
        {"", 1, ": Opening a NULL data file!\n", false},
        {">ok\n1..3\n>a\njoin(1..5,5..9)\n", 1,
         ":4: a: Null or negative intron length between (5, 5)\n", false},
        {">a\nJOIN(1..5)\n", 1, ":2: a: Data format error in Ln 2 At JOIN(1..5\n", false},
    };
    // The program repeats the name just as it was given, so this same string is used to build the
    // expected message.
    const std::string file = (m_dir / "genes.txt").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one file name, so a summary from an earlier case would be mistaken for
        // this one's.
        fs::remove(m_dir / "genes_sum.txt");
        WriteFileBytes(m_dir / "genes.txt", c.text);
        const ProcessResult run = RunQuorvel({"--summary", file}, m_dir.Path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        // An empty err stands for complete silence, so the prefix is left out as well.
        EXPECT_EQ(run.err, *c.err == '\0' ? "" : "quorvel: " + file + c.err);
        EXPECT_EQ(fs::exists(m_dir / "genes_sum.txt"), c.summary);
    }
}

TEST_F(Cli, ReportsASummaryThatCannotBeWrittenWithItsAbsolutePath) {
    WriteFileBytes(m_dir / "genes.txt", ">a\n1..5\n");
    // A folder that already has the summary's name makes opening it fail for any user, which
    // removing write permission would not do for root.
    fs::create_directory(m_dir / "genes_sum.txt");
    // A relative FILE: the summary still goes beside it, named by its absolute path.
    const ProcessResult run = RunQuorvel({"--summary", "genes.txt"}, m_dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    // The name is canonical because a process sees its working folder with symbolic links
    // resolved, and the temporary folder may be reached through one.
    EXPECT_EQ(run.err,
              "quorvel: genes.txt: " + (fs::canonical(m_dir.Path()) / "genes_sum.txt").string() +
                  " cannot be opened!\n");
}

TEST_F(Cli, UsageErrorsAndUnreadableFilesExitWithTwo) {
    // This name exists but is a folder, so it can be found and still not be read as a record file.
    fs::create_directory(m_dir / "folder.txt");
    const std::vector<std::vector<std::string>> cases = {
        {"--summary"},
        {"--summary", "-o", "s.txt", "a.txt", "b.txt"},
        {"--summary", "no-such-file.txt"},
        {"--summary", "folder.txt"},
        {"--frobnicate"},
        {"--export", "out.png"},
        {"--export", "out.png", "in.txt", "extra"},
        {"--export", "out.png", "in.txt", "--zoom"},
        {"--export", "out.png", "in.txt", "--zoom", "5"},
        {"--export", "out.png", "in.txt", "--zoom", "1001"},
        {"--export", "out.png", "in.txt", "--zoom", "1x0"},
        {"--export", "out.png", "in.txt", "--dpi", "50"},
        {"--export", "out.png", "in.txt", "--dpi", "300dpi"},
        {"--export", "out.png", "in.txt", "--dpi"},
        {"--export", "out.png", "in.txt", "--scale", "0.1"},
        {"--export", "out.png", "in.txt", "--scale", "2", "--dpi", "300"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& arg : args) {
            shown += arg + " ";
        }
        SCOPED_TRACE(shown);
        const ProcessResult run = RunQuorvel(args, m_dir.Path());
        EXPECT_EQ(run.exitCode, 2);
        // Only the prefix is required, since an unreadable file is reported with the system's
        // reason and without the hint to try --help.
        EXPECT_TRUE(run.err.starts_with("quorvel: ")) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(m_dir / "folder_sum.txt"));
}

TEST_F(Cli, HelpAndVersion) {
    const ProcessResult version = RunQuorvel({"--version"}, m_dir.Path());
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, so this text has to change with the program's version.
    EXPECT_EQ(version.out, "Quorvel 2.0\n");
    const ProcessResult help = RunQuorvel({"--help"}, m_dir.Path());
    EXPECT_EQ(help.exitCode, 0);
    // The help is checked by fragments, which lets its other wording change freely.
    EXPECT_NE(help.out.find("--summary FILE..."), std::string::npos);
    EXPECT_NE(help.out.find("--export OUT [--export OUT...] FILE"), std::string::npos);
    EXPECT_NE(help.out.find("--zoom PERCENT"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

}  // namespace

}  // namespace qv::test
