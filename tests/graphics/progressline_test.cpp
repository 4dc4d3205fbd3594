#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/progressline.h"

namespace qv::test {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// What the line wrote, read back from its stream.
std::string Written(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string bytes;
    char chunk[256];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
        bytes.append(chunk, got);
    }
    return bytes;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

TEST(ProgressLine, StepsShowAfterTheDelayAtMostTenTimesASecond) {
    const std::unique_ptr<std::FILE, FileCloser> stream(std::tmpfile());
    ASSERT_NE(stream, nullptr);
    steady_clock::time_point now{};
    {
        ProgressLine line(stream.get(), true, "", [&now] { return now; });
        line.Update("[1/5] a.txt");  // a short run shows nothing
        line.Clear();                // nothing shown: nothing to clear
        now += milliseconds(500);
        line.Update("[2/5] b.txt");
        line.Clear();  // before a message
        line.Update("[3/5] c.txt");
        now += milliseconds(99);
        line.Update("[4/5] d.txt");  // too soon after the last
        now += milliseconds(1);
        line.Update("[5/5] e.txt: drawing");
        EXPECT_TRUE(line.Advance(1, 4));  // a render's share, within the step
        EXPECT_TRUE(line.Advance(1, 4));  // unchanged: not written again
    }                                     // the end of the run takes the line away
    EXPECT_EQ(Written(stream.get()),
              "\r\x1b[Kquorvel: [2/5] b.txt\r\x1b[K\r\x1b[Kquorvel: [3/5] c.txt"
              "\r\x1b[Kquorvel: [5/5] e.txt: drawing\r\x1b[Kquorvel: [5/5] e.txt: drawing 25%"
              "\r\x1b[K");
}

TEST(ProgressLine, HiddenWritesNothing) {
    const std::unique_ptr<std::FILE, FileCloser> stream(std::tmpfile());
    ASSERT_NE(stream, nullptr);
    steady_clock::time_point now{};
    {
        ProgressLine line(stream.get(), false, "", [&now] { return now; });
        now += milliseconds(1000);
        line.Update("[1/1] a.txt");
        EXPECT_TRUE(line.Advance(1, 2));
    }
    EXPECT_EQ(Written(stream.get()), "");
}

}  // namespace

}  // namespace qv::test
