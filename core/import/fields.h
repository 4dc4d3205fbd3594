#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

namespace qv::import {

// Splits line at tabs into fields (the last one takes the rest of the line when there are
// more tabs than fields); returns how many fields were found.
inline std::size_t SplitTabs(std::string_view line, std::span<std::string_view> fields) {
    std::size_t count = 0;
    const char* p = line.data();
    const char* const end = p + line.size();
#if defined(__SSE2__) && defined(__GNUC__)
    // The leading fields are short: the tabs of 16 bytes at a time, found at once, cost less
    // than a search per field. The bytes left at the end go to the search below.
    const __m128i tab = _mm_set1_epi8('\t');
    for (const char* block = p; count + 1 < fields.size() && end - block >= 16; block += 16) {
        auto tabs = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)), tab)));
        for (; tabs != 0 && count + 1 < fields.size(); tabs &= tabs - 1) {
            const char* t = block + __builtin_ctz(tabs);
            fields[count++] = std::string_view(p, static_cast<std::size_t>(t - p));
            p = t + 1;
        }
    }
#endif
    while (count + 1 < fields.size()) {
        const void* tab = std::memchr(p, '\t', static_cast<std::size_t>(end - p));
        if (tab == nullptr) {
            break;
        }
        const char* t = static_cast<const char*>(tab);
        fields[count++] = std::string_view(p, static_cast<std::size_t>(t - p));
        p = t + 1;
    }
    fields[count++] = std::string_view(p, static_cast<std::size_t>(end - p));
    return count;
}

// A whole field read as a decimal integer (surrounding spaces allowed).
inline bool ReadInt(std::string_view text, std::int64_t& value) {
    // Nearly every field is digits alone, read here; 18 of them cannot overflow.
    if (!text.empty() && text.size() <= 18) {
        std::int64_t digits = 0;
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
            if (digit > 9) {
                break;
            }
            digits = digits * 10 + digit;
        }
        if (i == text.size()) {
            value = digits;
            return true;
        }
    }
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

inline std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace qv::import
