#include "parse/rangerule.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace qv {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One more than INT_MAX, so that INT_MIN can be read as well.
constexpr std::uint64_t kLimit = std::uint64_t{std::numeric_limits<int>::max()} + 1;

// How many of the eight bytes, from the first, are decimal digits.
unsigned LeadingDigits(std::uint64_t bytes) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    // A digit byte is 0x30..0x39: its high half is 3, and stays 3 when 6 is added.
    const std::uint64_t halves = (bytes & kHigh) | (((bytes + 0x0606060606060606) & kHigh) >> 4);
    const std::uint64_t other = halves ^ 0x3333333333333333;
    return other == 0 ? 8 : static_cast<unsigned>(std::countr_zero(other)) / 8;
}

// The value of the first count (1 to 8) digit bytes, the first byte the most significant.
std::uint64_t DigitsValue(std::uint64_t bytes, unsigned count) {
    std::uint64_t v = (bytes << (8 * (8 - count))) & 0x0F0F0F0F0F0F0F0F;
    v = (v * (10 * 256 + 1)) >> 8;
    v = ((v & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
    v = ((v & 0x0000FFFF0000FFFF) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
    return v;
}

// One number read: where it ends (null when there is none or it does not fit an int)
// and its value. Returned in registers, not through memory.
struct IntRead {
    const char* end;
    int value;
};

// Reads one "%d" from p: leading white space, an optional sign, at least one digit.
IntRead ReadInt(const char* p, const char* end) {
    while (p < end && IsSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* const digits = p;
    std::uint64_t magnitude = 0;
    bool moreDigits = true;
    // Eight digits at a time while the text has eight bytes left.
    if constexpr (std::endian::native == std::endian::little) {
        if (end - p >= 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            const unsigned count = LeadingDigits(bytes);
            if (count > 0) {
                magnitude = DigitsValue(bytes, count);
                p += count;
            }
            moreDigits = count == 8;
        }
    }
    while (moreDigits && p < end && static_cast<unsigned char>(*p - '0') < 10) {
        magnitude = magnitude * 10 + static_cast<unsigned char>(*p - '0');
        if (magnitude > kLimit) {
            return {nullptr, 0};
        }
        ++p;
    }
    if (p == digits || magnitude > kLimit || (!negative && magnitude == kLimit)) {
        return {nullptr, 0};
    }
    return {p, negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                        : static_cast<int>(magnitude)};
}

bool HasDots(const char* p, const char* end) {
    while (end - p >= 2) {
        const void* dot = std::memchr(p, '.', static_cast<std::size_t>(end - p - 1));
        if (dot == nullptr) {
            return false;
        }
        p = static_cast<const char*>(dot);
        if (p[1] == '.') {
            return true;
        }
        ++p;
    }
    return false;
}

}  // namespace

std::optional<ExonRange> ReadRange(std::string_view text) {
    const char* const end = text.data() + text.size();
    const IntRead a = ReadInt(text.data(), end);
    if (a.end == nullptr) {
        return std::nullopt;
    }
    int b = a.value;
    if (end - a.end >= 2 && a.end[0] == '.' && a.end[1] == '.') {
        const IntRead read = ReadInt(a.end + 2, end);
        if (read.end == nullptr) {
            return std::nullopt;
        }
        b = read.value;
    } else if (HasDots(a.end, end)) {
        // Dots elsewhere mean a range was meant, but not right after the first number.
        return std::nullopt;
    }
    if (b < a.value) {
        return std::nullopt;
    }
    const std::int64_t length = std::int64_t{b} - a.value + 1;
    if (length > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return ExonRange{a.value, b, static_cast<int>(length)};
}

}  // namespace qv
