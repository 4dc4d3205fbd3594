#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QImage>
#include <QImageReader>
#include <QString>

#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

extern char** environ;

namespace qv::test {
namespace {

namespace fs = std::filesystem;

struct ExportRun {
    int exitCode = -1;
    std::string err;
    long peakKilobytes = 0;  // the child's peak resident set
};

// Runs `quorvel --export OUT IN` on its own, headless, and takes its peak memory from the
// kernel's account of that one child.
ExportRun Export(const fs::path& out, const fs::path& in, const TempDir& dir) {
    const std::string exe = QuorvelExe().string();
    const std::string errPath = (dir / "stderr.txt").string();
    std::vector<std::string> args{exe, "--export", out.string(), in.string()};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The child starts out with this process's peak as its own (the kernel carries it across
    // the spawn): bring that peak down to what this process holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    pid_t pid = 0;
    ExportRun run;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    run.err = ReadFileBytes(errPath);
    return run;
}

// `count` records of two exons `span` bp apart (the longest gene sets the width), or single
// ranges when span is 0.
fs::path WriteRecords(const TempDir& dir, const char* name, int count, int span) {
    fs::path path = dir / name;
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < count; ++i) {
        const int start = 1000 + i * 100000;
        out << ">g" << i << '\n';
        if (span > 0) {
            out << "join(" << start << ".." << start + 299 << ',' << start + span - 300 << ".."
                << start + span - 1 << ")\n";
        } else {
            out << start << ".." << start + 899 + (i % 7) * 300 << '\n';
        }
    }
    return path;
}

QImage ReadBack(const fs::path& path) {
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setAllocationLimit(0);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

class ExportBigCli : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(QuorvelExe())); }
    TempDir dir;
};

// 2,000 genes make a diagram over 50,000 pixels tall: once "Saving image failure!", now a
// PNG whose last rows hold the bottom ruler.
TEST_F(ExportBigCli, PngTallerThanOneBitmap) {
    const fs::path records = WriteRecords(dir, "tall.txt", 2000, 0);
    const ExportRun run = Export(dir / "tall.png", records, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const QImage image = ReadBack(dir / "tall.png");
    ASSERT_GT(image.height(), 50000);
    int dark = 0;
    for (int y = image.height() - 60; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 50) << "no bottom ruler in the last rows";
}

// The same picture as JPEG passes the format's limit: the reason goes to standard error.
TEST_F(ExportBigCli, FormatLimitSaysWhyOnStandardError) {
    const fs::path records = WriteRecords(dir, "tall.txt", 3000, 0);
    const ExportRun run = Export(dir / "tall.jpg", records, dir);
    EXPECT_EQ(run.exitCode, 1);
    // The first line names the file, as every message of the command line does.
    const std::string first =
        "quorvel: " + (dir / "tall.jpg").string() + ": Saving image failure!\n";
    ASSERT_EQ(run.err.substr(0, first.size()), first) << run.err;
    EXPECT_NE(run.err.find("pixels is more than JPEG holds (65,500 pixels a side)"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("PNG, TIFF, EMF, SVG and PDF have no such limit."), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "tall.jpg"));
}

// A metafile is recorded only: the bitmap of this diagram would take about 340 MB.
TEST_F(ExportBigCli, MetafileExportMakesNoBitmap) {
    const fs::path records = WriteRecords(dir, "wide.txt", 1000, 70000);
    const ExportRun run = Export(dir / "wide.emf", records, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(fs::file_size(dir / "wide.emf"), 1000u);
    EXPECT_LT(run.peakKilobytes, 150 * 1024) << "peak " << run.peakKilobytes / 1024 << " MB";
}

}  // namespace
}  // namespace qv::test
