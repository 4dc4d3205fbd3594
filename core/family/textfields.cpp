/*
 * Parses whole fields as numbers with std::from_chars, which ignores the locale; characters left
 * over after the number give nullopt.
 */
#include "family/textfields.h"

#include <charconv>
#include <cmath>

namespace qv::family {

// Positions are 1-based, so 0 and negatives give nullopt, as do a leading '+', surrounding blanks
// and values too large for 64 bits.
std::optional<std::int64_t> ReadPosition(std::string_view text) {
    std::int64_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || ec != std::errc() || end != last || value < 1) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ReadReal(std::string_view text) {
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    // A value too small for a double (an E-value of 1e-400) is 0 for a threshold.
    if (ec == std::errc::result_out_of_range && end == last && !text.empty()) {
        return text.find('-') != std::string_view::npos ? 0.0 : HUGE_VAL;
    }
    // from_chars also reads inf and nan; isfinite turns them away.
    if (text.empty() || ec != std::errc() || end != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace qv::family
