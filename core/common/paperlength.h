#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// A length on paper as the user writes it: "180mm", "18cm", "7in", "510pt" or "2126px".
// Pixels are turned into inches only at a resolution.
struct PaperLength {
    enum class Unit { Mm, Cm, In, Pt, Px };
    double value = 0;
    Unit unit = Unit::Mm;

    // The length in inches; pixels at `dpi` dots per inch.
    double Inches(double dpi) const {
        switch (unit) {
            case Unit::Mm:
                return value / 25.4;
            case Unit::Cm:
                return value / 2.54;
            case Unit::In:
                return value;
            case Unit::Pt:
                return value / 72.0;
            case Unit::Px:
                return dpi > 0 ? value / dpi : 0;
        }
        return 0;
    }
    double Millimetres(double dpi) const { return Inches(dpi) * 25.4; }
    // Whole dots at `dpi`, rounded to the nearest: 180 mm at 300 dpi is 2,126.
    long long Dots(double dpi) const {
        return unit == Unit::Px ? std::llround(value) : std::llround(Inches(dpi) * dpi);
    }
};

namespace paperlength_detail {

// A positive decimal number followed by exactly `suffix` (any letter case).
inline std::optional<double> NumberWith(std::string_view text, std::string_view suffix) {
    if (text.size() <= suffix.size()) {
        return std::nullopt;
    }
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] + 32) : tail[i];
        if (c != suffix[i]) {
            return std::nullopt;
        }
    }
    const std::string_view number = text.substr(0, text.size() - suffix.size());
    double value = 0;
    const char* end = number.data() + number.size();
    const auto result = std::from_chars(number.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !(value > 0) || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace paperlength_detail

// "180mm", "18cm", "7in", "510pt", "2126px": a positive number and its unit, no space.
// Nothing for anything else, a bare number included (its unit would be a guess).
inline std::optional<PaperLength> ReadPaperLength(std::string_view text) {
    using Unit = PaperLength::Unit;
    static constexpr struct {
        std::string_view suffix;
        Unit unit;
    } kUnits[] = {
        {"mm", Unit::Mm}, {"cm", Unit::Cm}, {"in", Unit::In}, {"pt", Unit::Pt}, {"px", Unit::Px}};
    for (const auto& u : kUnits) {
        if (const std::optional<double> value = paperlength_detail::NumberWith(text, u.suffix)) {
            return PaperLength{*value, u.unit};
        }
    }
    return std::nullopt;
}

// A font size in points: "8pt" or "8", from 2 to 72.
inline std::optional<double> ReadPointSize(std::string_view text) {
    std::optional<double> value = paperlength_detail::NumberWith(text, "pt");
    if (!value) {
        double bare = 0;
        const char* end = text.data() + text.size();
        const auto result = std::from_chars(text.data(), end, bare);
        if (!text.empty() && result.ec == std::errc() && result.ptr == end) {
            value = bare;
        }
    }
    if (!value || *value < 2 || *value > 72) {
        return std::nullopt;
    }
    return value;
}

// A paper size by name, in millimetres.
struct PaperPage {
    std::string name;
    double widthMm = 0;
    double heightMm = 0;
};

// "a4" or "letter" (any letter case).
inline std::optional<PaperPage> ReadPaperPage(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    if (lower == "a4") {
        return PaperPage{"a4", 210.0, 297.0};
    }
    if (lower == "letter") {
        return PaperPage{"letter", 215.9, 279.4};
    }
    return std::nullopt;
}

}  // namespace qv
