#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commands/commandids.h"
#include "textpane/windowmemory.h"
#include "parse/inputlimit.h"
#include "parse/parallelism.h"
#include "tests/support/appfixture.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed blocks in quarantine, so what a refused open read would still
// take address space when the next open measures what is left; the program's own allocator
// hands it out again.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0";
}
#endif

namespace qv::test {

namespace {

class TooLarge : public AppFixture {};

// Limits the process's address space to what it uses now, plus room for the threads'
// stacks and heaps and the rest, plus spare; the old limit comes back when it goes.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::uint64_t spare) {
        EXPECT_EQ(getrlimit(RLIMIT_AS, &m_old), 0);
        std::uint64_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const std::uint64_t used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
        const std::uint64_t threads = std::uint64_t{AvailableCores()} * (72u << 20);
        const rlimit tight{used + threads + (64u << 20) + spare, m_old.rlim_max};
        m_set = setrlimit(RLIMIT_AS, &tight) == 0;
        EXPECT_TRUE(m_set);
    }
    ~AddressSpaceLimit() { Lift(); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    void Lift() {
        if (m_set) {
            setrlimit(RLIMIT_AS, &m_old);
            m_set = false;
        }
    }

private:
    rlimit m_old{};
    bool m_set = false;
};

TEST_F(TooLarge, OpenRefusesAFileLargerThanTheMemoryAvailable) {
    Type("my text");
    Text().document()->setModified(false);
    // A terabyte that takes no room on the disk.
    WriteFileBytes(m_temp / "huge.txt", ">g\n1..5\n");
    std::filesystem::resize_file(m_temp / "huge.txt", std::uintmax_t{1} << 40);
    EXPECT_FALSE(app->OpenDocumentFile(QPathOf("huge.txt")));
    ASSERT_EQ(messages.Messages().size(), 1u);
    const std::string expected = PathOf("huge.txt") + ": too large to read (1048576 MB); ";
    EXPECT_EQ(messages.Messages()[0].substr(0, expected.size()), expected);
    EXPECT_EQ(Text().toPlainText(), "my text");
    EXPECT_TRUE(Doc().GetPathName().empty());
}

TEST_F(TooLarge, ParseRefusesATextTheMemoryLeftCannotParse) {
    std::string text;
    while (text.size() < (std::size_t{2} << 20)) {
        text += ">gene\njoin(12..80,200..311,400..452)\n";
    }
    Text().LoadBytes(text);
    // An address-space limit that leaves room for about 1 MB of text to parse: the pane's
    // 2 MB is refused before Parse takes any memory.
    AddressSpaceLimit tight(6u << 20);
    const std::uint64_t limit = InputLimit(kParseBytesPerInputByte);
    const bool executed = Frame().Execute(ID_PLOT_PARSE);
    tight.Lift();
    ASSERT_TRUE(executed);
    ASSERT_LT(limit, text.size());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].rfind("Untitled: too large to read (3 MB); ", 0), 0u)
        << messages.Messages()[0];
    EXPECT_FALSE(Doc().m_bParsed);
    EXPECT_TRUE(Doc().m_GeneArray.empty());

    // With the memory back, the same text parses.
    messages.Clear();
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(Doc().m_bParsed);
}

TEST_F(TooLarge, OpenTakesAFileShownReadOnlyThatTheEditorCouldNotHold) {
    std::string text;
    while (text.size() < (std::size_t{2} << 20)) {
        text += ">gene\njoin(12..80,200..311,400..452)\n";
    }
    WriteFileBytes(m_temp / "big.txt", text);
    // Room for about 3 MB of file read-only (six bytes a byte) but 1.25 MB in the editor
    // (sixteen), as in the test above.
    AddressSpaceLimit tight(20u << 20);
    const std::uint64_t editorLimit = InputLimit(kWindowBytesPerInputByte);
    const std::uint64_t readOnlyLimit = InputLimit(kDiagramBytesPerInputByte);
    Text().SetLargeTextThreshold(text.size() + 1);
    const bool editorOpened = app->OpenDocumentFile(QPathOf("big.txt"));
    Text().SetLargeTextThreshold(text.size());
    const bool readOnlyOpened = app->OpenDocumentFile(QPathOf("big.txt"));
    tight.Lift();
    ASSERT_LT(editorLimit, text.size());
    ASSERT_GT(readOnlyLimit, text.size());
    EXPECT_FALSE(editorOpened);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].rfind(PathOf("big.txt") + ": too large to read (3 MB); ", 0),
              0u)
        << messages.Messages()[0];
    EXPECT_TRUE(readOnlyOpened);
    ASSERT_NE(Text().LargeText(), nullptr);
    EXPECT_EQ(Text().TextBytes(), text);
}

}  // namespace

}  // namespace qv::test
