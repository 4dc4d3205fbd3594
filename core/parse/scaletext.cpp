/*
 * Turns typed text into numbers, with an empty optional when none starts it. The percentage reader
 * trims its text and hands it to the integer reader's digit loop; the floating-point reader goes
 * through strtod instead.
 */
#include "parse/scaletext.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <locale.h>

namespace qv {

namespace {

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// strtod under the "C" locale whatever the process locale says, so a comma never counts
// as a decimal point.
double StrtodC(const char* text, char** end) {
    // Made once, on the first call, and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, cLocale);
}

}  // namespace

std::optional<int> ReadLeadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Holding the value at 2147483648 keeps the next step within 64 bits however many digits
        // follow, and still lets "-2147483648" reach INT_MIN.
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t{INT_MAX} + 1);
    }
    if (negative) {
        value = -value;
    }
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

std::optional<int> ReadZoomEntry(std::string_view text) {
    std::string trimmed(text);
    const auto first = std::find_if_not(trimmed.begin(), trimmed.end(), IsBlank);
    trimmed.erase(trimmed.begin(), first);
    const std::size_t last = trimmed.find_last_not_of(" %");
    // " 150 % " leaves "150"; a lone "%" leaves nothing, which reads as empty.
    trimmed.erase(last == std::string::npos ? 0 : last + 1);
    return ReadLeadingInt(trimmed);
}

std::optional<double> ReadNumberPrefix(std::string_view text) {
    const std::string copy(text);  // strtod needs the terminating zero
    char* end = nullptr;
    const double value = StrtodC(copy.c_str(), &end);
    // An unmoved end tells "no number" apart from a typed 0.
    if (end == copy.c_str()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace qv
