// A full disk under the program's output files: whatever was there before stays byte for
// byte, nothing half-written is left beside it, and the message says what failed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <set>
#include <string>

#include "tests/support/smallfilesystem.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace fs = std::filesystem;

namespace qv::test {

namespace {

struct Outcome {
    // The program's own exit code, or -1 if the shell did not end normally.
    int exitCode;
    std::string err;
};

// Runs the program through the shell and collects its error output. That goes to a separate
// temporary directory, not to the small disk, so it can still be written when the disk is full.
// Callers quote the paths in args themselves; a path with a single quote in it would break the
// command.
Outcome Quorvel(const std::string& args) {
    TempDir capture;
    const std::string command = "QT_QPA_PLATFORM= DISPLAY= '" + QuorvelExe().string() + "' " +
                                args + " 2>'" + (capture / "err").string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(capture / "err")};
}

// Many genes of many exons: a summary of some hundred kilobytes, a tall diagram.
std::string ManyGenes(int genes) {
    // Exon e covers 100 + 200e to 150 + 200e, so a gene reads 100..150, 300..350 and so on up to
    // 7900..7950.
    std::string text;
    for (int g = 0; g < genes; ++g) {
        text += ">gene" + std::to_string(g) + "\njoin(";
        for (int e = 0; e < 40; ++e) {
            text += (e ? "," : "") + std::to_string(100 + e * 200) + ".." +
                    std::to_string(150 + e * 200);
        }
        text += ")\n";
    }
    return text;
}

// Numbered lines make every part of the content different, so a cut, shifted or partly overwritten
// file cannot compare equal. The last line is cut to reach the exact size.
std::string OldBytes(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i) {
        bytes += "old line " + std::to_string(i) + "\r\n";
    }
    bytes.resize(size);
    return bytes;
}

class FullDisk : public ::testing::Test {
protected:
    // A missing program is a failure, but a machine where the small filesystem cannot be mounted
    // only skips the tests.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(QuorvelExe()));
        if (!m_disk.IsMounted()) {
            GTEST_SKIP() << m_disk.Why();
        }
    }
    SmallFilesystem m_disk{4 << 20};
};

TEST_F(FullDisk, ASummaryThatDoesNotFitKeepsTheOldOne) {
    WriteFileBytes(m_disk / "genes.txt", ManyGenes(200));
    const std::string old = OldBytes(30000);
    WriteFileBytes(m_disk / "genes_sum.txt", old);
    // The disk is filled last, since the input and the old summary need room first.
    ASSERT_TRUE(m_disk.Fill());
    const Outcome run = Quorvel("--summary '" + (m_disk / "genes.txt").string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "quorvel: " + (m_disk / "genes.txt").string() + ": " +
                           (m_disk / "genes_sum.txt").string() +
                           " cannot be written!\nNo space left on device\n");
    // Compared inside EXPECT_TRUE so that a failure does not print 30000 bytes. The list of names
    // below would show a leftover temporary file.
    EXPECT_TRUE(ReadFileBytes(m_disk / "genes_sum.txt") == old);
    EXPECT_EQ(m_disk.Names(), (std::set<std::string>{"filler", "genes.txt", "genes_sum.txt"}));
}

TEST_F(FullDisk, AnExportThatDoesNotFitKeepsTheOldPicture) {
    TempDir input;
    WriteFileBytes(input / "genes.txt", ManyGenes(20));
    const std::string old = OldBytes(20000);
    for (const char* name : {"out.emf", "out.png", "out.jpg", "out.bmp"}) {
        WriteFileBytes(m_disk / name, old);
    }
    ASSERT_TRUE(m_disk.Fill());
    // Taken after Fill, so it includes the filler file.
    const std::set<std::string> before = m_disk.Names();
    for (const char* name : {"out.emf", "out.png", "out.jpg", "out.bmp"}) {
        SCOPED_TRACE(name);
        const Outcome run = Quorvel("--export '" + (m_disk / name).string() + "' '" +
                                    (input / "genes.txt").string() + "'");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "quorvel: " + (m_disk / name).string() +
                               ": Saving image failure!\nNo space left on device\n");
        EXPECT_TRUE(ReadFileBytes(m_disk / name) == old);
        EXPECT_EQ(m_disk.Names(), before);
    }
    // With room again, the same exports are written whole.
    fs::remove(m_disk / "filler");
    for (const char* name : {"out.emf", "out.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Quorvel("--export '" + (m_disk / name).string() + "' '" +
                          (input / "genes.txt").string() + "'")
                      .exitCode,
                  0);
        // The size alone proves little, as the old content has 20000 bytes and would pass; the
        // next check shows that it was replaced.
        EXPECT_GT(ReadFileBytes(m_disk / name).size(), 1000u);
        EXPECT_TRUE(ReadFileBytes(m_disk / name) != old);
    }
}

}  // namespace

}  // namespace qv::test
