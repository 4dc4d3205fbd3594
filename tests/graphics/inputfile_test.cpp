/*
 * Checks that InputFile::Read takes in a whole source byte for byte, be it a regular file or a
 * pipe, whose size is not known beforehand, and that it returns false with a short reason in the
 * error string when it cannot.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "cli/inputfile.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

TEST(InputFile, ReadsARegularFileWholeAndAnEmptyOne) {
    TempDir temp;
    std::string bytes = ">a\r\njoin(1..5,\n9..12)\n";
    bytes += std::string(1 << 20, 'x');  // more than a page, not a whole number of them
    bytes += "\n>end";
    WriteFileBytes(temp / "genes.txt", bytes);
    WriteFileBytes(temp / "empty.txt", "");
    std::string error;
    InputFile file;
    ASSERT_TRUE(file.Read((temp / "genes.txt").string(), error)) << error;
    EXPECT_TRUE(file.Bytes() == bytes);
    InputFile empty;
    ASSERT_TRUE(empty.Read((temp / "empty.txt").string(), error)) << error;
    EXPECT_TRUE(empty.Bytes().empty());
}

TEST(InputFile, ReadsAPipeToItsEnd) {
    TempDir temp;
    const std::string fifo = (temp / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string bytes = std::string(300000, 'y') + "\n>g\n1..5\n";
    // Opening a FIFO for writing blocks until a reader opens it, so the writer needs a thread of
    // its own.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << bytes; });
    std::string error;
    InputFile file;
    const bool read = file.Read(fifo, error);
    // Joined before the ASSERT, which returns from the test on failure: destroying a thread that
    // is still joinable would terminate the program.
    writer.join();
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(file.Bytes() == bytes);
}

TEST(InputFile, SaysWhyAFileCannotBeRead) {
    TempDir temp;
    std::string error;
    InputFile folder;
    EXPECT_FALSE(folder.Read(temp.Path().string(), error));
    EXPECT_EQ(error, "is a folder");
    InputFile missing;
    EXPECT_FALSE(missing.Read((temp / "missing.txt").string(), error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace

}  // namespace qv::test
