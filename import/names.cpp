/*
 * Small text helpers that turn IDs and names from annotation files into names fit for records.
 * They work byte by byte and independently of the locale. CleanRecordName builds on RecordName and
 * scans the original name again to tell whether a control character was replaced, since the
 * cleaned text no longer shows it.
 */
#include "import/names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace qv::import {

std::string_view WithoutTypePrefix(std::string_view id) {
    static constexpr std::array<std::string_view, 10> kPrefixes = {
        "gene:", "transcript:", "mRNA:", "mrna:",       "rna:",
        "CDS:",  "cds:",        "Gene:", "Transcript:", "exon:"};
    for (std::string_view prefix : kPrefixes) {
        // The ID must be longer than the prefix, so a bare "gene:" is kept instead of becoming
        // empty. One prefix at most is removed: "gene:mRNA:x" gives "mRNA:x".
        if (id.size() > prefix.size() && id.starts_with(prefix)) {
            return id.substr(prefix.size());
        }
    }
    return id;
}

std::string RecordName(std::string_view name, bool spacesToUnderscore) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!name.empty() && isSpace(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && isSpace(name.back())) {
        name.remove_suffix(1);
    }
    std::string out(name);
    for (char& c : out) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, do not compare as negative and
        // get replaced.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || (spacesToUnderscore && c == ' ')) {
            c = '_';
        }
    }
    return out;
}

std::string UnderscoredName(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) {
        name.remove_prefix(1);
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
        name.remove_suffix(1);
    }
    std::string out(name);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

CleanedName CleanRecordName(std::string_view name) {
    CleanedName cleaned;
    cleaned.text = RecordName(name, false);
    // White space at the ends is trimmed; a control character left inside was replaced.
    const std::size_t first = name.find_first_not_of(" \t\n\r\v\f");
    const std::size_t last = name.find_last_not_of(" \t\n\r\v\f");
    // A name that is empty or all white space has no inside: its text is empty and the flag stays
    // false.
    if (first != std::string_view::npos) {
        const std::string_view inside = name.substr(first, last - first + 1);
        cleaned.controlsReplaced = std::any_of(inside.begin(), inside.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7f;
        });
    }
    return cleaned;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist and be hex, so a trailing "%2" is copied as it is. For "%2C" the
        // value is 2 * 16 + 12 = 44, a comma.
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
            hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            // Skips the two digits, so decoded text is not decoded again: "%252C" gives "%2C".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace qv::import
