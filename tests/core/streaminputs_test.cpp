// Inputs that are a stream by another name (/dev/stdin, /dev/fd/N) are read as '-' is:
// no output is named after them, so nothing is ever made in /dev. And a summary that
// cannot be written beside the input does not stop the pictures.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/runquorvel.h"
#include "tests/support/smallfilesystem.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

const std::string kRecords = ">geneA\njoin(12..80,200..311,400..452)\n>geneB\n500..860\n";

bool IsPng(const fs::path& path) {
    return fs::exists(path) && ReadFileBytes(path).starts_with("\x89PNG");
}

TEST(StreamInputs, DevStdinAndDevFdAreStandardInput) {
    ASSERT_TRUE(fs::exists(QuorvelExe()));
    TempDir dir;
    WriteFileBytes(dir / "g.txt", kRecords);
    const ProcessResult plain = RunQuorvel({"summary", "-"}, dir.Path(), dir / "g.txt");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_FALSE(plain.out.empty());
    for (const char* name : {"/dev/stdin", "/dev/fd/0", "/proc/self/fd/0"}) {
        SCOPED_TRACE(name);
        // The summary of a stream goes to standard output, as that of '-' does.
        const ProcessResult summary = RunQuorvel({"summary", name}, dir.Path(), dir / "g.txt");
        EXPECT_EQ(summary.exitCode, 0) << summary.err;
        EXPECT_EQ(summary.out, plain.out);
        // A picture of it: drawn, with no summary beside the stream's name.
        const ProcessResult draw =
            RunQuorvel({"--export", "p.png", name}, dir.Path(), dir / "g.txt");
        EXPECT_EQ(draw.exitCode, 0) << draw.err;
        EXPECT_EQ(draw.err, "");
        EXPECT_TRUE(IsPng(dir / "p.png"));
        fs::remove(dir / "p.png");
        // Several pictures by format: named as standard input's ("Quorvel.png").
        const ProcessResult formats = RunQuorvel(
            {"draw", "--format", "png", "--outdir", "figs", name}, dir.Path(), dir / "g.txt");
        EXPECT_EQ(formats.exitCode, 0) << formats.err;
        EXPECT_TRUE(IsPng(dir / "figs" / "Quorvel.png"));
        fs::remove_all(dir / "figs");
    }
    EXPECT_FALSE(fs::exists("/dev/stdin_sum.txt"));
    EXPECT_FALSE(fs::exists("/dev/fd/0_sum.txt"));
}

TEST(StreamInputs, ASummaryThatCannotBeWrittenBesideTheInputStillLeavesThePicture) {
    ASSERT_TRUE(fs::exists(QuorvelExe()));
    SmallFilesystem disk(1 << 20);
    if (!disk.IsMounted()) {
        GTEST_SKIP() << disk.Why();
    }
    WriteFileBytes(disk / "g.txt", kRecords);
    // The input's folder read-only, as a mount: even root cannot write there.
    ASSERT_EQ(::mount(nullptr, disk.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    TempDir out;
    const ProcessResult run =
        RunQuorvel({"--export", (out / "p.png").string(), (disk / "g.txt").string()}, out.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find((disk / "g_sum.txt").string() + " cannot be opened!"), std::string::npos)
        << run.err;
    EXPECT_TRUE(IsPng(out / "p.png"));
    ASSERT_EQ(::mount(nullptr, disk.Path().c_str(), nullptr, MS_REMOUNT, nullptr), 0);
}

}  // namespace

}  // namespace qv::test
