/*
 * Checks that a parse replaces an existing summary whole or leaves it as it was. The cases are a
 * successful run, a line that does not fit, a full disk and a killed process. The first three run
 * inside the test, through both ways of parsing and with the same expectations for each; the last
 * starts the built program as a child and kills it at fractions of a measured full run. A long old
 * summary is put in place first, and afterwards its bytes and the folder's listing show whether it
 * was damaged or a temporary was left.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/messagesink.h"
#include "model/quorveldoc.h"
#include "parse/chunkedparse.h"
#include "parse/linesource.h"
#include "parse/parsecommand.h"
#include "parse/summarywriter.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

// Gene g starts at 100 * (g + 1) and has two exons with a gap between them; gene 0 is ">gene0"
// with "join(100..120,140..160)". The text therefore grows in step with count, which the tests use
// to set the summary's size.
std::string Records(int count) {
    std::string text;
    for (int g = 0; g < count; ++g) {
        const int base = 100 * (g + 1);
        text += ">gene" + std::to_string(g) + "\njoin(" + std::to_string(base) + ".." +
                std::to_string(base + 20) + "," + std::to_string(base + 40) + ".." +
                std::to_string(base + 60) + ")\n";
    }
    return text;
}

// The order is whatever the directory walk gives, so a caller expecting more than one name has to
// sort first.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The two ways Parse writes a summary: the window's, over the pane's lines, and the
// command line's, in pieces on threads.
struct ParsePath {
    const char* name;
    std::function<ParseOutcome(CQuorvelDoc&, const std::string&, MessageSink&)> run;
};
const std::vector<ParsePath> kPaths = {
    {"lines",
     [](CQuorvelDoc& doc, const std::string& text, MessageSink& messages) {
         return RunParse(doc, BufferLineSource(text), messages);
     }},
    {"pieces",
     [](CQuorvelDoc& doc, const std::string& text, MessageSink& messages) {
         // The tiny chunk size forces a split even for short input: Records(3) is 93 bytes, more
         // than one chunk of 64.
         return RunParseChunks(doc, text, messages, {.threads = 3, .chunkBytes = 64});
     }},
};

// About 30 kB: longer than the three-gene summary that replaces it, so an uncut tail would show,
// and nearly half of the 64 kB disk used below.
const std::string kOldSummary = "#old   FL: 5 bp   NE: 1   NI: 0\r\n" + std::string(29968, 'o');

TEST(SummaryReplace, ReplacesTheOldSummaryAndLeavesNoOtherFile) {
    for (const ParsePath& path : kPaths) {
        SCOPED_TRACE(path.name);
        TempDir dir;
        WriteFileBytes(dir / "genes_sum.txt", kOldSummary);
        fs::permissions(dir / "genes_sum.txt",
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        CQuorvelDoc doc;
        doc.SetPathName((dir / "genes.txt").string());
        CollectingMessageSink messages;
        ASSERT_EQ(path.run(doc, Records(3), messages), ParseOutcome::Completed);
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_EQ(ReadFileBytes(dir / "genes_sum.txt"),
                  SummaryWriter::Format(doc.m_GeneArray).View());
        EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"genes_sum.txt"});
        // The old file's permissions carry over.
        EXPECT_EQ(fs::status(dir / "genes_sum.txt").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
}

TEST(SummaryReplace, ALineTooLongForTheBufferLeavesTheOldSummaryUntouched) {
    for (const ParsePath& path : kPaths) {
        SCOPED_TRACE(path.name);
        TempDir dir;
        WriteFileBytes(dir / "genes_sum.txt", kOldSummary);
        CQuorvelDoc doc;
        doc.SetPathName((dir / "genes.txt").string());
        CollectingMessageSink messages;
        // The name that does not fit belongs to the 21st gene, with good genes on both sides. Text
        // formatted before it must not reach the file, and the pieces parsed on other threads must
        // not add a second message.
        const std::string text =
            Records(20) + ">" + std::string(600, 'n') + "\n1..5\n" + Records(5);
        EXPECT_EQ(path.run(doc, text, messages), ParseOutcome::SummaryFailed);
        EXPECT_EQ(messages.Messages(),
                  std::vector<std::string>{"Writing gene structure array error!"});
        EXPECT_EQ(ReadFileBytes(dir / "genes_sum.txt"), kOldSummary);
        EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"genes_sum.txt"});
    }
}

// A 64 kB file system of its own, where the test may mount one (root, a mount namespace).
class SmallDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The mount command's own error output is dropped because the skip message below gives the
        // reason.
        const std::string mount = "mount -t tmpfs -o size=64k quorvel-test '" +
                                  m_mountPoint.Path().string() + "' 2>/dev/null";
        if (std::system(mount.c_str()) != 0) {
            GTEST_SKIP() << "cannot mount a 64 kB tmpfs here (needs root): full-disk case not run";
        }
        m_bMounted = true;
    }
    // The unmount has to come before m_mountPoint is destroyed, as a folder with a file system
    // mounted on it cannot be removed.
    void TearDown() override {
        if (m_bMounted) {
            const std::string umount = "umount '" + m_mountPoint.Path().string() + "'";
            EXPECT_EQ(std::system(umount.c_str()), 0);
        }
    }
    TempDir m_mountPoint;
    // GoogleTest calls TearDown even when SetUp skipped the test, so this records whether there is
    // a mount to undo.
    bool m_bMounted = false;
};

TEST_F(SmallDisk, AFullDiskLeavesTheOldSummaryByteForByte) {
    const fs::path disk = m_mountPoint.Path();
    const std::string summary = (disk / "genes_sum.txt").string();
    for (const ParsePath& path : kPaths) {
        SCOPED_TRACE(path.name);
        WriteFileBytes(summary, kOldSummary);
        CQuorvelDoc doc;
        doc.SetPathName((disk / "genes.txt").string());
        CollectingMessageSink messages;
        // About 300 kB of summary: far more than the disk has left.
        EXPECT_EQ(path.run(doc, Records(2000), messages), ParseOutcome::SummaryFailed);
        EXPECT_EQ(
            messages.Messages(),
            std::vector<std::string>{summary + " cannot be written!\nNo space left on device"});
        EXPECT_EQ(ReadFileBytes(summary), kOldSummary);
        // An abandoned temporary would also keep its space, and the second way of parsing would
        // then start on a disk already full.
        EXPECT_EQ(FolderNames(disk), std::vector<std::string>{"genes_sum.txt"});
        EXPECT_FALSE(doc.m_bParsed);
    }
}

// Starts `quorvel --summary input`, kills it after delay (when it has not ended by then);
// true when it was killed rather than done.
bool RunAndKill(const fs::path& input, std::chrono::microseconds delay) {
    const pid_t child = fork();
    if (child == 0) {
        const std::string exe = QuorvelExe().string();
        const std::string file = input.string();
        execl(exe.c_str(), exe.c_str(), "--summary", file.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child without running the exit handlers and
        // buffered output it inherited from the test process.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + delay;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running, so the loop also ends as
    // soon as the child does.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            // Waits for the killed child to be collected and fills in status, which is still 0
            // from the polling.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A child that ended by itself between the last poll and the kill reports a normal exit, so it
    // counts as done and not as killed.
    return WIFSIGNALED(status);
}

TEST(SummaryReplace, AKilledRunLeavesTheOldSummaryOrTheNewOneAndNothingThatStays) {
    ASSERT_TRUE(fs::exists(QuorvelExe()));
    TempDir dir;
    const fs::path input = dir / "genes.txt";
    const fs::path summary = dir / "genes_sum.txt";
    WriteFileBytes(input, Records(300000));  // 12 MB of records, 45 MB of summary

    // A whole run first: its summary and how long it takes.
    const auto start = std::chrono::steady_clock::now();
    // The limit is only a stop for a hang: the run must end by itself, as its time and its summary
    // are the yardstick for the kills below.
    ASSERT_FALSE(RunAndKill(input, std::chrono::seconds(60)));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const std::string complete = ReadFileBytes(summary);
    ASSERT_GT(complete.size(), 40'000'000u);

    int killed = 0;
    for (const int percent : {5, 15, 30, 45, 60, 75, 85, 90, 95, 98}) {
        SCOPED_TRACE(std::to_string(percent) + "% of a whole run");
        // Put back for each round, since the previous one may have left the complete new summary.
        WriteFileBytes(summary, kOldSummary);
        // The run finished before its kill point, so this round says nothing about an interrupted
        // save. At 95 or 98 percent a slightly faster run is enough for that.
        if (!RunAndKill(input, whole * percent / 100)) {
            continue;
        }
        ++killed;
        ASSERT_TRUE(fs::exists(summary)) << "no summary left";
        const std::string left = ReadFileBytes(summary);
        EXPECT_TRUE(left == kOldSummary || left == complete)
            << "a summary of " << left.size() << " bytes is left";
        // Anything else a kill leaves is a hidden temporary named after the summary.
        for (const std::string& name : FolderNames(dir.Path())) {
            if (name != "genes.txt" && name != "genes_sum.txt") {
                EXPECT_EQ(name.rfind(".genes_sum.txt.~", 0), 0u) << name;
            }
        }
    }
    // If no run had been killed, the loop would have checked nothing.
    EXPECT_GT(killed, 0);
    // The next run clears whatever the killed ones left.
    ASSERT_FALSE(RunAndKill(input, std::chrono::seconds(60)));
    std::vector<std::string> names = FolderNames(dir.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"genes.txt", "genes_sum.txt"}));
}

}  // namespace

}  // namespace qv::test
