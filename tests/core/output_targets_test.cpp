// Every output of the command line, aimed at a link, a FIFO and a device node made here:
// the link stays and its target gets the file, the FIFO and the device are written into,
// never replaced by a regular file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "tests/support/runquorvel.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

const std::string kRecords = ">geneA\njoin(12..80,200..311,400..452)\n>geneB\n500..860\n";
const std::string kGff3 =
    "##gff-version 3\n"
    "chr1\tt\tgene\t100\t400\t.\t+\t.\tID=g1;Name=alpha\n"
    "chr1\tt\tmRNA\t100\t400\t.\t+\t.\tID=t1;Parent=g1\n"
    "chr1\tt\tCDS\t100\t150\t.\t+\t0\tParent=t1\n"
    "chr1\tt\tCDS\t300\t400\t.\t+\t0\tParent=t1\n";

// One writer of the command line: the arguments before the output path, and after it.
struct Writer {
    const char* name;
    const char* extension;  // the output's extension (it chooses a picture's format)
    std::vector<std::string> before;
    std::vector<std::string> after;
    bool needsSeek;  // the format rewrites its start: a FIFO cannot take it
};
const std::vector<Writer> kWriters = {
    {"records from an import", ".txt", {"--import", "in.gff3", "-o"}, {}, false},
    {"a summary", ".txt", {"--summary", "genes.txt", "-o"}, {}, false},
    {"an SVG", ".svg", {"--export"}, {"genes.txt"}, false},
    {"a PNG in strips", ".png", {"--export"}, {"genes.txt"}, false},
    {"a PDF", ".pdf", {"--export"}, {"genes.txt"}, false},
    {"a figure bitmap", ".png", {"--legend", "--export"}, {"genes.txt"}, false},
    {"a TIFF in strips", ".tif", {"--export"}, {"genes.txt"}, true},
    {"a metafile", ".emf", {"--export"}, {"genes.txt"}, true},
};

class OutputTargets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(QuorvelExe()));
        WriteFileBytes(m_dir / "genes.txt", kRecords);
        WriteFileBytes(m_dir / "in.gff3", kGff3);
    }
    ProcessResult Run(const Writer& writer, const std::string& output) {
        std::vector<std::string> args = writer.before;
        args.push_back(output);
        args.insert(args.end(), writer.after.begin(), writer.after.end());
        return RunQuorvel(args, m_dir.Path());
    }
    TempDir m_dir;
};

TEST_F(OutputTargets, ALinkStaysALinkAndItsTargetGetsTheFile) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        const std::string target = std::string("target") + writer.extension;
        const std::string link = std::string("link") + writer.extension;
        const std::string plain = std::string("plain") + writer.extension;
        WriteFileBytes(m_dir / target, "old");
        fs::create_symlink(target, m_dir / link);
        const ProcessResult viaLink = Run(writer, link);
        ASSERT_EQ(viaLink.exitCode, 0) << viaLink.err;
        const ProcessResult direct = Run(writer, plain);
        ASSERT_EQ(direct.exitCode, 0) << direct.err;
        EXPECT_TRUE(fs::is_symlink(m_dir / link));
        EXPECT_EQ(ReadFileBytes(m_dir / target).size(), ReadFileBytes(m_dir / plain).size());
        EXPECT_NE(ReadFileBytes(m_dir / target), "old");
        // Nothing beside: no temporary, no ".part".
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir.Path())) {
            EXPECT_FALSE(entry.path().filename().string().starts_with('.'))
                << entry.path().filename();
            EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
        }
        fs::remove(m_dir / target);
        fs::remove(m_dir / link);
        fs::remove(m_dir / plain);
        fs::remove(m_dir / "genes_sum.txt");
    }
}

TEST_F(OutputTargets, AFifoIsWrittenIntoOrTheFormatIsRefusedAndItStaysAFifo) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        const fs::path fifo = m_dir / (std::string("pipe") + writer.extension);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
        std::future<std::string> read =
            std::async(std::launch::async, [&] { return ReadFileBytes(fifo); });
        const ProcessResult run = Run(writer, fifo.filename().string());
        const std::string got = read.get();
        if (writer.needsSeek) {
            EXPECT_EQ(run.exitCode, 1) << run.err;
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_GT(got.size(), 20u);
        }
        EXPECT_TRUE(fs::is_fifo(fifo));
        fs::remove(fifo);
    }
}

TEST_F(OutputTargets, ADeviceNodeStaysADevice) {
    const fs::path node = m_dir / "null";
    // The system's null device, as a node of this test's own.
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "mknod needs root (" << std::strerror(errno) << "): device case not run";
    }
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        // The format comes from the extension: a link of that name to the node.
        const std::string link = std::string("dev") + writer.extension;
        fs::create_symlink(node, m_dir / link);
        const ProcessResult run = Run(writer, link);
        if (!writer.needsSeek) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
        }
        EXPECT_TRUE(fs::is_character_file(node));
        EXPECT_TRUE(fs::is_symlink(m_dir / link));
        fs::remove(m_dir / link);
    }
    const ProcessResult direct = RunQuorvel({"--import", "in.gff3", "-o", "null"}, m_dir.Path());
    EXPECT_EQ(direct.exitCode, 0) << direct.err;
    EXPECT_TRUE(fs::is_character_file(node));
}

// The process's own standard output by name (as /dev/stdout names it; the test stays out
// of the machine's /dev): written into, whether it is a file or a pipe.
TEST_F(OutputTargets, TheProcessOwnStandardOutputByNameIsWrittenInto) {
    for (const Writer& writer : {kWriters[0], kWriters[1]}) {
        SCOPED_TRACE(writer.name);
        const ProcessResult run = Run(writer, "/proc/self/fd/1");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_GT(run.out.size(), 20u);
    }
}

}  // namespace

}  // namespace qv::test
