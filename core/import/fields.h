#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace qv::import {

// Splits line at tabs into fields (the last one takes the rest of the line when there are
// more tabs than fields); returns how many fields were found.
inline std::size_t SplitTabs(std::string_view line, std::span<std::string_view> fields) {
    std::size_t count = 0;
    const char* p = line.data();
    const char* const end = p + line.size();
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
