#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "parse/inputlimit.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode;  // -1 when the program did not exit by itself (killed, aborted)
    std::string err;
};

// Runs `quorvel --summary file` through the shell, after shellSetup (such as a ulimit).
RunResult Summary(const std::string& file, const std::string& shellSetup = "") {
    TempDir capture;
    const std::string command = shellSetup + " '" + QuorvelExe().string() + "' --summary '" + file +
                                "' 2>'" + (capture / "err").string() + "'";
    const int status = std::system(("sh -c \"" + command + "\"").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(capture / "err")};
}

TEST(InputLimit, AFileLargerThanTheMemoryAvailableIsRefusedBeforeReading) {
    TempDir dir;
    const fs::path big = dir / "huge.txt";
    // A terabyte that takes no room on the disk.
    WriteFileBytes(big, ">g\n1..5\n");
    fs::resize_file(big, std::uintmax_t{1} << 40);
    const RunResult run = Summary(big.string());
    EXPECT_EQ(run.exitCode, 2);
    const std::string expected = "quorvel: " + big.string() + ": too large to read (1048576 MB); ";
    EXPECT_EQ(run.err.substr(0, expected.size()), expected) << run.err;
    EXPECT_FALSE(fs::exists(dir / "huge_sum.txt"));
}

TEST(InputLimit, AnEndlessDeviceStopsAtTheLimitWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit an address-space limit";
#else
    // Under a 3 GB address space: the read stops short of it, with no abort.
    const RunResult run = Summary("/dev/zero", "ulimit -v 3000000;");
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.err.rfind("quorvel: /dev/zero: too large to read (", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(" MB); the memory available takes files up to "), std::string::npos);
#endif
}

TEST(InputLimit, FollowsTheMemoryEachByteNeeds) {
    const std::uint64_t one = InputLimit(1.0);
    const std::uint64_t ten = InputLimit(10.0);
    EXPECT_GT(one, std::uint64_t{16} << 20);
    // The available memory moves between the two calls; a tenth within a few percent.
    EXPECT_NEAR(static_cast<double>(ten), static_cast<double>(one) / 10,
                static_cast<double>(one) / 100);
    EXPECT_EQ(TooLargeMessage("genes.txt", 5u << 20, 3u << 20),
              "genes.txt: too large to read (5 MB); the memory available takes files up to 3 MB");
}

}  // namespace

}  // namespace qv::test
