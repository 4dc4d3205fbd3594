/*
 * Runs the quorvel program on small record files and checks its exit status, both output streams
 * and the files it leaves behind, for summaries, picture exports, failed output and refused
 * arguments. SetUp fills a fresh temporary folder for each test, and the program runs there, so
 * relative names in the arguments resolve inside it. Most tests are tables whose rows run in order
 * in that one folder, so what one row writes is still there for the next unless the loop removes
 * it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/runquorvel.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

// Puts a space after every argument, so {"-q", "a.txt"} becomes "-q a.txt ". SCOPED_TRACE prints
// the result, which tells which table row failed.
std::string Shown(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& arg : args) {
        shown += arg + " ";
    }
    return shown;
}

// Compares the eight signature bytes only and does not decode the image. The escape \x89 ends at
// the P because P is no hex digit.
bool IsPng(const fs::path& path) {
    return ReadFileBytes(path).starts_with("\x89PNG\r\n\x1a\n");
}
bool IsBmp(const fs::path& path) {
    return ReadFileBytes(path).starts_with("BM");
}
// An EMF header carries its signature in bytes 40 to 43. The size test must come first, since
// substr throws when its start lies past the end of a short file.
bool IsEmf(const fs::path& path) {
    const std::string bytes = ReadFileBytes(path);
    return bytes.size() > 44 && bytes.substr(40, 4) == " EMF";
}

// A folder with three record files: two good ones and one that stops Parse at line 2, and
// the summary the first gives.
class CliPipeline : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so a program that was not built
    // shows up as this one failure.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(QuorvelExe()));
        fs::copy_file(ExamplesDir() / "three-genes.txt", m_dir / "a.txt");
        WriteFileBytes(m_dir / "c.txt", ">c1\njoin(1..30,41..90)\n");
        WriteFileBytes(m_dir / "bad.txt", ">ok\n1..3\n>b\nJOIN(1..5)\n");
        // Needed by the rows that pass -o sub/...: -o does not create folders, as the no-folder
        // row of OutputFailuresExitWithOne shows.
        fs::create_directory(m_dir / "sub");
        m_summaryA = ReadFileBytes(DataDir() / "examples" / "three-genes_sum.txt");
    }
    bool Exists(const std::string& name) const { return fs::exists(m_dir / name); }
    std::string Read(const std::string& name) const { return ReadFileBytes(m_dir / name); }

    TempDir m_dir;
    // The stored summary of the example copied to a.txt. Outputs are compared with it byte for
    // byte, so the two files must be changed together.
    std::string m_summaryA;
};

constexpr const char* kBadMessage =
    "quorvel: bad.txt:4: b: Data format error in Ln 4 At JOIN(1..5\n";

TEST_F(CliPipeline, SummaryGoesWhereAsked) {
    const struct {
        std::vector<std::string> args;
        bool fromStdin;       // a.txt's bytes on standard input
        std::string written;  // the file holding the summary, or "" for standard output
    } cases[] = {
        {{"--summary", "-"}, true, ""},
        {{"--summary", "-", "-o", "sub/s.txt"}, true, "sub/s.txt"},
        {{"--summary", "a.txt", "-o", "-"}, false, ""},
        {{"--summary", "a.txt", "--output=sub/t.txt"}, false, "sub/t.txt"},
        {{"-o", "sub/u.txt", "a.txt", "--summary"}, false, "sub/u.txt"},
        {{"--summary", "--outdir", "sub", "-"}, true, "sub/Quorvel_sum.txt"},
        {{"--summary", "--", "a.txt"}, false, "a_sum.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.args));
        // Without this, a file left by an earlier run could satisfy or break the checks on
        // a_sum.txt below.
        fs::remove(m_dir / "a_sum.txt");
        // Rows that name a file get an empty standard input, so a program that read it by mistake
        // would not find a.txt's records there.
        const ProcessResult run =
            RunQuorvel(c.args, m_dir.Path(), c.fromStdin ? m_dir / "a.txt" : "/dev/null");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        if (c.written.empty()) {
            EXPECT_EQ(run.out, m_summaryA);
        } else {
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(Read(c.written), m_summaryA);
        }
        // Only the row without a destination may write the default file; the others must not leave
        // a second copy beside the input.
        if (c.written != "a_sum.txt") {
            EXPECT_FALSE(Exists("a_sum.txt"));
        }
    }
}

// Files are handled independently and the highest status wins: missing.txt gives 2, bad.txt 1 and
// c.txt 0, so that run ends with 2, yet c_sum.txt is still written and both messages appear in
// argument order.
TEST_F(CliPipeline, SeveralFilesEachReportedAndTheWorstExitStatus) {
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
        std::vector<std::string> summaries;  // written, each
    } cases[] = {
        {{"--summary", "a.txt", "c.txt"}, 0, "", {"a_sum.txt", "c_sum.txt"}},
        {{"--summary", "a.txt", "bad.txt", "c.txt"}, 1, kBadMessage, {"a_sum.txt", "c_sum.txt"}},
        {{"--summary", "missing.txt", "bad.txt", "c.txt"},
         2,
         std::string("quorvel: missing.txt: No such file or directory\n") + kBadMessage,
         {"c_sum.txt"}},
        {{"--summary", "--outdir", "sub", "a.txt", "c.txt"},
         0,
         "",
         {"sub/a_sum.txt", "sub/c_sum.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.args));
        // Lists every summary the rows expect, so one found after the run was written by that run.
        // A new row with another output name needs it added here.
        for (const char* name : {"a_sum.txt", "c_sum.txt", "sub/a_sum.txt", "sub/c_sum.txt"}) {
            fs::remove(m_dir / name);
        }
        const ProcessResult run = RunQuorvel(c.args, m_dir.Path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        for (const std::string& summary : c.summaries) {
            EXPECT_TRUE(Exists(summary)) << summary;
        }
        EXPECT_FALSE(Exists("bad_sum.txt"));
    }
    // The last row wrote this file, so its content can still be checked after the loop.
    EXPECT_EQ(Read("sub/a_sum.txt"), m_summaryA);
}

// A skipped record is only a notice: it leaves the status at 0 and -q silences it. The reason a
// file failed is printed even with -q, and the status stays 1 or 2.
TEST_F(CliPipeline, QuietKeepsOnlyTheReasonAFileFailed) {
    // Record x lacks its closing parenthesis and is skipped, while y is good, so the file as a
    // whole still succeeds.
    WriteFileBytes(m_dir / "skips.txt", ">x\njoin(1..5\n>y\n1..9\n");
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"--summary", "skips.txt"},
         0,
         "quorvel: skips.txt:1: x: Null gene or invalid gene (no end ')') skipped\n"},
        {{"-q", "--summary", "skips.txt"}, 0, ""},
        {{"--quiet", "--summary", "skips.txt", "bad.txt"}, 1, kBadMessage},
        {{"-q", "--export", "x.png", "skips.txt"}, 0, ""},
        {{"-q", "--export", "x.gif", "a.txt"}, 1, "quorvel: x.gif: Saving image failure!\n"},
        {{"-q", "--summary", "missing.txt"},
         2,
         "quorvel: missing.txt: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.args));
        const ProcessResult run = RunQuorvel(c.args, m_dir.Path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(CliPipeline, ExportsSeveralFormatsFromOneParse) {
    // Standard input can be read once only: every picture comes from the one parse.
    ProcessResult run =
        RunQuorvel({"--export", "f.png", "--export", "f.emf", "--export", "f.bmp", "-"},
                   m_dir.Path(), m_dir / "a.txt");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Drawn from standard input: no summary, so a pipe's output is the picture's alone.
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(IsPng(m_dir / "f.png"));
    EXPECT_TRUE(IsEmf(m_dir / "f.emf"));
    EXPECT_TRUE(IsBmp(m_dir / "f.bmp"));

    // Format names may be joined by commas, differ in case and come from repeated options. Three
    // formats for two inputs make six pictures, plus a summary for each input. The test never
    // creates figs, so --outdir has to.
    run =
        RunQuorvel({"--format", "png,EMF", "--format", "bmp", "--outdir", "figs", "a.txt", "c.txt"},
                   m_dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* stem : {"a", "c"}) {
        SCOPED_TRACE(stem);
        const fs::path figs = m_dir / "figs";
        EXPECT_TRUE(IsPng(figs / (std::string(stem) + ".png")));
        EXPECT_TRUE(IsEmf(figs / (std::string(stem) + ".emf")));
        EXPECT_TRUE(IsBmp(figs / (std::string(stem) + ".bmp")));
        EXPECT_TRUE(fs::exists(figs / (std::string(stem) + "_sum.txt")));
    }
    EXPECT_FALSE(Exists("a_sum.txt"));

    // The vector formats too, from the figure backends.
    run = RunQuorvel({"--format", "svg,pdf", "--legend", "--outdir", "vec", "a.txt"}, m_dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Searched for anywhere, as an XML declaration may come before the root element; a PDF must
    // start with its marker.
    EXPECT_NE(Read("vec/a.svg").find("<svg"), std::string::npos);
    EXPECT_TRUE(Read("vec/a.pdf").starts_with("%PDF"));

    // Without --outdir the pictures and the summary go beside the input; one bad file
    // leaves the others drawn.
    run = RunQuorvel({"--format", "png", "sub/../a.txt", "bad.txt"}, m_dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, kBadMessage);
    EXPECT_TRUE(IsPng(m_dir / "a.png"));
    EXPECT_EQ(Read("a_sum.txt"), m_summaryA);
    EXPECT_FALSE(Exists("bad.png"));
}

// These rows go through a shell because they need redirection to /dev/full, a Linux device on
// which every write fails as if the disk were full.
TEST_F(CliPipeline, OutputFailuresExitWithOne) {
    // An ordinary file, which the last row passes to --outdir where a folder is needed.
    WriteFileBytes(m_dir / "plain", "");
    const struct {
        std::string command;  // the arguments, for the shell
        std::string err;
    } cases[] = {
        {"--summary a.txt -o - >/dev/full", "quorvel: a.txt: standard output cannot be written!\n"},
        {"--summary - <a.txt >/dev/full", "quorvel: -: standard output cannot be written!\n"},
        {"--summary a.txt -o no-folder/s.txt",
         "quorvel: a.txt: no-folder/s.txt cannot be opened!\n"},
        {"--summary a.txt --outdir plain", "quorvel: plain: Not a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Keeps the captured messages out of the folder the program works in.
        TempDir capture;
        // The paths are quoted against spaces, but the row's own text is not, so that the shell
        // acts on its < and > signs.
        const std::string command = "cd '" + m_dir.Path().string() + "' && '" +
                                    QuorvelExe().string() + "' " + c.command + " 2>'" +
                                    (capture / "err").string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, from which WEXITSTATUS is meaningful only after a
        // normal exit. A crash becomes -1 and cannot pass for the expected 1.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
        EXPECT_EQ(ReadFileBytes(capture / "err"), c.err);
    }
    EXPECT_FALSE(Exists("a_sum.txt"));
}

TEST_F(CliPipeline, UsageErrors) {
    // Among the refusals are one output name for two inputs, standard input named twice, an empty
    // name after the comma in "png,", and two inputs whose results would overwrite each other.
    const std::vector<std::vector<std::string>> cases = {
        {"--summary", "-o", "x.txt", "a.txt", "c.txt"},
        {"--summary", "-o", "x.txt", "--outdir", "sub", "a.txt"},
        {"--summary", "-", "-"},
        {"--summary", "--export", "x.png", "a.txt"},
        {"--summary", "--zoom", "200", "a.txt"},
        {"--summary", "--legend", "a.txt"},
        {"--export", "x.png", "--dpi", "300", "--scale", "2", "a.txt"},
        {"--format", "gif", "a.txt"},
        {"--format", "png,", "a.txt"},
        {"--export", "x.png", "--format", "png", "a.txt"},
        {"--export", "x.png", "a.txt", "c.txt"},
        {"--export", "x.png", "--outdir", "sub", "a.txt"},
        {"--summary", "-x", "a.txt"},
        {"--summary=yes", "a.txt"},
        {"--summary", "a.txt", "-o"},
        {"--summary", "--outdir", "out", "a.txt", "sub/a.txt"},  // both out/a_sum.txt
        {"--format", "png", "--outdir", "out", "a.txt", "sub/a.txt"},
        {"-q"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(Shown(args));
        const ProcessResult run = RunQuorvel(args, m_dir.Path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.starts_with("quorvel: ")) << run.err;
        EXPECT_NE(run.err.find("Try 'quorvel --help'."), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Arguments are refused before any output starts: even the folder that --outdir would create
    // must not exist.
    EXPECT_FALSE(Exists("a_sum.txt"));
    EXPECT_FALSE(Exists("x.png"));
    EXPECT_FALSE(Exists("out"));
}

}  // namespace

}  // namespace qv::test
