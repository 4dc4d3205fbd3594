#include "parse/rangerule.h"

#include <cstdint>
#include <limits>

namespace qv {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads one "%d" at pos: leading white space, an optional sign, at least one digit.
// A value outside int fails rather than wrapping around.
bool ReadInt(std::string_view text, std::size_t& pos, int& value) {
    const char* p = text.data() + pos;
    const char* const end = text.data() + text.size();
    while (p < end && IsSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* const digits = p;
    // One more than INT_MAX, so that INT_MIN can be read as well.
    constexpr std::uint64_t kLimit = std::uint64_t{std::numeric_limits<int>::max()} + 1;
    std::uint64_t magnitude = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
        magnitude = magnitude * 10 + static_cast<unsigned char>(*p - '0');
        if (magnitude > kLimit) {
            return false;
        }
        ++p;
    }
    if (p == digits || (!negative && magnitude == kLimit)) {
        return false;
    }
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<int>(magnitude);
    pos = static_cast<std::size_t>(p - text.data());
    return true;
}

}  // namespace

std::optional<ExonRange> ReadRange(std::string_view text) {
    std::size_t pos = 0;
    ExonRange range;
    if (!ReadInt(text, pos, range.a)) {
        return std::nullopt;
    }
    if (text.substr(pos, 2) == "..") {
        pos += 2;
        if (!ReadInt(text, pos, range.b)) {
            return std::nullopt;
        }
    } else if (text.find("..", pos) != std::string_view::npos) {
        // Dots elsewhere mean a range was meant, but not right after the first number.
        return std::nullopt;
    } else {
        range.b = range.a;
    }
    if (range.b < range.a) {
        return std::nullopt;
    }
    const std::int64_t length = std::int64_t{range.b} - range.a + 1;
    if (length > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    range.length = static_cast<int>(length);
    return range;
}

}  // namespace qv
