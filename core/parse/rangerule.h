#pragma once

#include <optional>
#include <string_view>

namespace qv {

// One range a..b read from the location text, with its length b - a + 1.
struct ExonRange {
    int a = 0;
    int b = 0;
    int length = 0;
};

// Reads "a..b" or a single "a" (meaning a..a) from the start of text, the way "%d..%d"
// reads it: white space is allowed before each integer but not between a and the dots,
// each integer may carry a sign, and whatever follows is ignored. Empty when no range
// can be read, when b < a, or when a number or the length does not fit an int.
std::optional<ExonRange> ReadRange(std::string_view text);

}  // namespace qv
