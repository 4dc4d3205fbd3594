// The one way a file is saved: a regular file is replaced whole or not at all, anything
// else is written in place, and a link keeps pointing where it did.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <set>
#include <string>

#include "fileio/savefile.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

// Hidden entries and links are listed too, so comparing the whole set with the expected one also
// catches a temporary left behind. A set makes the order of the directory walk irrelevant.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(SaveFile, RegularFilesAndLinksGetTheBytesAndNothingIsLeftBeside) {
    struct Case {
        const char* name;
        const char* saveAs;   // the path given
        const char* landsIn;  // the file that must hold the bytes
        std::set<std::string> after;
    };
    const Case cases[] = {
        {"a new file", "out.txt", "out.txt", {"out.txt"}},
        {"an old file", "old.txt", "old.txt", {"old.txt"}},
        {"a link to a file", "link", "old.txt", {"link", "old.txt"}},
        {"a link to a link", "link2", "old.txt", {"link", "link2", "old.txt"}},
        {"a link to nothing yet", "dangling", "made.txt", {"dangling", "made.txt", "old.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir / "old.txt", "old bytes");
        // Mode 0640 is checked again after the save: a replacement file that did not take over the
        // old file's mode would fail there.
        fs::permissions(dir / "old.txt",
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::create_symlink("old.txt", dir / "link");
        // This target is an absolute path, while link and dangling hold bare names that are
        // resolved against their own folder, so both kinds of link are followed.
        fs::create_symlink(dir / "link", dir / "link2");
        fs::create_symlink("made.txt", dir / "dangling");
        std::string error;
        ASSERT_TRUE(SaveBytes((dir / c.saveAs).string(), "new bytes", error)) << error;
        EXPECT_EQ(ReadFileBytes(dir / c.landsIn), "new bytes");
        // The case lists the names it is about and the fixture's own four are added; the set drops
        // the duplicates. For "out.txt" that makes five names, for "dangling" the fourfold fixture
        // plus made.txt.
        std::set<std::string> expected = c.after;
        expected.insert({"link", "link2", "dangling", "old.txt"});
        EXPECT_EQ(Names(dir.Path()), expected);
        // The bytes must land in the link's target; a rename over the link itself would turn it
        // into a regular file.
        EXPECT_TRUE(fs::is_symlink(dir / "link"));
        EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
        EXPECT_EQ(fs::status(dir / "old.txt").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
}

TEST(SaveFile, AFailedOrUnfinishedSaveLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const fs::path path = dir / "keep.txt";
    WriteFileBytes(path, "old bytes");
    {
        SaveFile file;
        ASSERT_TRUE(file.Open(path.string()));
        ASSERT_TRUE(file.Append(std::string(100000, 'n')));
        // The error number given here is what makes Commit refuse, although the open and the
        // append before it succeeded, and Error then returns the system's text for it.
        file.Fail(ENOSPC);  // as a library's own write that failed
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), std::strerror(ENOSPC));
    }
    {
        SaveFile file;
        ASSERT_TRUE(file.Open(path.string()));
        ASSERT_TRUE(file.Append("half"));
    }  // never committed
    // Read after both SaveFile objects have been destroyed, so what their destructors do to the
    // unfinished output is part of the check.
    EXPECT_EQ(ReadFileBytes(path), "old bytes");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"keep.txt"});

    std::string error;
    // A folder is refused with a wording of the save's own, while a missing parent folder is not
    // created and gives the system's text for ENOENT.
    EXPECT_FALSE(SaveBytes(dir.Path().string(), "x", error));
    EXPECT_EQ(error, "is a folder");
    EXPECT_FALSE(SaveBytes((dir / "missing" / "x.txt").string(), "x", error));
    EXPECT_EQ(error, std::strerror(ENOENT));
}

TEST(SaveFile, AHeaderWrittenLastLandsAtTheStart) {
    TempDir dir;
    SaveFile file;
    ASSERT_TRUE(file.Open((dir / "h.bin").string()));
    ASSERT_TRUE(file.Append("....body"));
    // Writing at an offset replaces the four dots and must not move the append position: "+tail"
    // still goes to offset 8, after "....body", for 13 bytes in the end.
    ASSERT_TRUE(file.WriteAt(0, "HEAD"));
    ASSERT_TRUE(file.Append("+tail"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadFileBytes(dir / "h.bin"), "HEADbody+tail");
}

TEST(SaveFile, AFifoIsWrittenInPlaceAndStaysAFifo) {
    TempDir dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    // The reader opens the other end, or the writer's open would wait for ever.
    std::future<std::string> read =
        std::async(std::launch::async, [&] { return ReadFileBytes(fifo); });
    std::string error;
    ASSERT_TRUE(SaveBytes(fifo.string(), "through the pipe", error)) << error;
    // The reader meets end of file only when the last writer closes the fifo, so get() returns
    // because the save has closed its end.
    EXPECT_EQ(read.get(), "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"pipe"});
}

TEST(SaveFile, ADeviceNodeIsWrittenInPlaceAndStaysADevice) {
    TempDir dir;
    const fs::path node = dir / "null";
    // The same device as the system's null device, but a node of this test's own.
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "mknod needs root (" << std::strerror(errno) << "): device case not run";
    }
    fs::create_symlink(node, dir / "to-null");
    std::string error;
    // The link case must reach the node through its target and leave both entries as they are.
    for (const char* name : {"null", "to-null"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SaveBytes((dir / name).string(), std::string(70000, 'x'), error)) << error;
        // Saving by renaming a temporary over the path would leave a regular file here instead of
        // the device.
        EXPECT_TRUE(fs::is_character_file(node));
        EXPECT_TRUE(fs::is_symlink(dir / "to-null"));
        EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"null", "to-null"}));
    }
}

TEST(SaveFile, ALaterSaveRemovesTheTemporariesOfKilledRunsOnly) {
    TempDir dir;
    // A process id above any the system hands out, and this process's own.
    const std::string dead = ".genes_sum.txt.~999999999.abc123";
    // This process is running, so a temporary carrying its id has to be taken for a save still in
    // progress and kept.
    const std::string alive = ".genes_sum.txt.~" + std::to_string(::getpid()) + ".abc123";
    WriteFileBytes(dir / dead, "left by a kill");
    WriteFileBytes(dir / alive, "still being written");
    WriteFileBytes(dir / ".hidden.~notes", "not ours");
    std::string error;
    ASSERT_TRUE(SaveBytes((dir / "genes_sum.txt").string(), "summary", error)) << error;
    // The temporary with the dead id is the one entry gone. The notes file also has ".~" in its
    // name but does not start with ".genes_sum.txt.~", so it stays.
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"genes_sum.txt", alive, ".hidden.~notes"}));
}

}  // namespace

}  // namespace qv::test
