#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string_view>

#include "dialogs/scaletext.h"

namespace qv::test {
namespace {

struct IntCase {
    std::string_view text;
    std::optional<int> leading;  // ReadLeadingInt, as an item of the zoom list is read
    std::optional<int> entry;    // ReadZoomEntry, as text typed into the zoom box is read
};

constexpr IntCase kIntCases[] = {
    {"100%", 100, 100},
    {"  75 %", 75, 75},
    {"\t+250", 250, 250},
    {"-5%", -5, -5},
    {"12abc", 12, 12},
    {"1 2", 1, 1},
    {"%50", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {" % ", std::nullopt, std::nullopt},
    {"+", std::nullopt, std::nullopt},
    {"- 5", std::nullopt, std::nullopt},
    {"abc", std::nullopt, std::nullopt},
    // Beyond int: held at the limits, where the range checks reject them.
    {"99999999999999999999", INT_MAX, INT_MAX},
    {"-99999999999999999999", INT_MIN, INT_MIN},
    {"2147483647", INT_MAX, INT_MAX},
    {"-2147483648", INT_MIN, INT_MIN},
};

TEST(ZoomText, ReadsTheLeadingIntegerAsPercentDDoes) {
    for (const IntCase& c : kIntCases) {
        EXPECT_EQ(qv::ReadLeadingInt(c.text), c.leading) << '"' << c.text << '"';
        EXPECT_EQ(qv::ReadZoomEntry(c.text), c.entry) << '"' << c.text << '"';
    }
}

struct NumberCase {
    std::string_view text;
    std::optional<double> value;
};

const NumberCase kNumberCases[] = {
    {"1", 1.0},           {"0.5", 0.5},       {"\t\n 1.5e-1z", 0.15},
    {"2,5", 2.0},  // a comma is never a decimal point, whatever the locale
    {".25", 0.25},        {"-3", -3.0},       {"1e400", HUGE_VAL},
    {"e5", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
    {",5", std::nullopt},
};

TEST(ScaleText, ReadsTheLongestNumberPrefixAsPercentLfDoes) {
    for (const NumberCase& c : kNumberCases) {
        const std::optional<double> read = qv::ReadNumberPrefix(c.text);
        ASSERT_EQ(read.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (c.value) {
            EXPECT_DOUBLE_EQ(*read, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(ScaleText, NotANumberIsReadSoTheRangeCheckCanRejectIt) {
    const std::optional<double> read = qv::ReadNumberPrefix("nan");
    ASSERT_TRUE(read.has_value());
    EXPECT_NE(*read, *read);
}

}  // namespace
}  // namespace qv::test
