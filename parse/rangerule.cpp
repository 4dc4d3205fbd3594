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
    std::size_t i = pos;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t firstDigit = i;
    // One more than INT_MAX, so that INT_MIN can be read as well.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t magnitude = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit) {
            return false;
        }
        ++i;
    }
    if (i == firstDigit) {
        return false;
    }
    if (!negative && magnitude == kLimit) {
        return false;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    pos = i;
    return true;
}

}  // namespace

std::optional<ExonRange> ReadRange(std::string_view text) {
    std::size_t pos = 0;
    ExonRange range;
    if (!ReadInt(text, pos, range.a)) {
        return std::nullopt;
    }
    if (text.find("..") != std::string_view::npos) {
        if (text.substr(pos, 2) != "..") {
            return std::nullopt;
        }
        pos += 2;
        if (!ReadInt(text, pos, range.b)) {
            return std::nullopt;
        }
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
