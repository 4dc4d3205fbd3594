/*
 * Reads colour rules from text and answers which colour a row gets. Parse sorts each rule into one
 * of three stores: element kinds, name prefixes or whole names; a single bad line discards the
 * whole result. Find then looks through the whole names before the prefixes, while ApplyKinds
 * writes the kinds straight into the diagram settings.
 */
#include "diagram/genecolors.h"

#include <algorithm>

#include "diagram/diagramsettings.h"

namespace qv {

namespace {

// Takes either case and gives -1 for anything else, which ReadHexColor tests for as a negative
// digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Accepts exactly '#' and six digits: "#ff8000" gives 255, 128, 0, while a short "#f80" already
// fails the size test.
std::optional<drawing::Color> ReadHexColor(std::string_view text) {
    if (text.size() != 7 || text.front() != '#') {
        return std::nullopt;
    }
    int rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        rgb[i] = high * 16 + low;
    }
    return drawing::Rgb(rgb[0], rgb[1], rgb[2]);
}

// Dropping '\r' lets files with CRLF line ends parse. Blanks at the start are kept, so they count
// as part of the name.
std::string_view TrimmedEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Parse checks kind names against this table and ApplyKinds writes through its member pointers, so
// a kind added here is known to both; the error text in Parse lists the names separately.
constexpr std::pair<std::string_view, drawing::Color DiagramSettings::*> kKinds[] = {
    {"@exon", &DiagramSettings::m_clrExon},
    {"@intron", &DiagramSettings::m_clrIntron},
    {"@utr", &DiagramSettings::m_clrUtr},
    {"@utr-intron", &DiagramSettings::m_clrUtrIntron},
};

}  // namespace

std::optional<GeneColors> GeneColors::Parse(std::string_view text, std::string& error) {
    GeneColors colors;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = TrimmedEnd(text.substr(0, end));
        // Without a final newline `end` is npos: the line was the whole rest, and emptying `text`
        // ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before the skip below, so blank and comment lines keep the number in an error
        // equal to the line in the text.
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t tab = line.find('\t');
        const std::optional<drawing::Color> color =
            tab == std::string_view::npos ? std::nullopt : ReadHexColor(line.substr(tab + 1));
        const std::string_view name = tab == std::string_view::npos ? line : line.substr(0, tab);
        // A lone "*" would become an empty prefix that matches every name, so it is refused.
        if (!color || name.empty() || name == "*") {
            error = "line " + std::to_string(number) + ": not NAME<TAB>#rrggbb";
            return std::nullopt;
        }
        // Tested before the '*' ending, so "@exon*" is an unknown kind and not a prefix.
        if (name.front() == '@') {
            const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                           [&](const auto& k) { return k.first == name; });
            if (kind == std::end(kKinds)) {
                error = "line " + std::to_string(number) +
                        ": not one of @exon, @intron, @utr, @utr-intron";
                return std::nullopt;
            }
            colors.m_kinds.emplace_back(std::string(name), *color);
        } else if (name.back() == '*') {
            colors.m_prefixes.emplace_back(std::string(name.substr(0, name.size() - 1)), *color);
        } else {
            // A name given twice keeps the colour of its last line.
            colors.m_exact[std::string(name)] = *color;
        }
    }
    // The longest prefix that matches wins.
    std::stable_sort(colors.m_prefixes.begin(), colors.m_prefixes.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return colors;
}

std::optional<drawing::Color> GeneColors::FindExact(std::string_view name) const {
    const auto it = m_exact.find(std::string(name));
    return it == m_exact.end() ? std::nullopt : std::optional<drawing::Color>(it->second);
}

std::optional<drawing::Color> GeneColors::FindPrefix(std::string_view name) const {
    // Parse leaves the prefixes longest first, so the first match is the longest: with "ACT*" and
    // "ACTB*", ACTB2 takes the second. The sort is stable, so of a prefix given twice the first
    // line counts, unlike whole names.
    for (const auto& [prefix, color] : m_prefixes) {
        if (name.starts_with(prefix)) {
            return color;
        }
    }
    return std::nullopt;
}

std::optional<drawing::Color> GeneColors::Find(std::string_view name) const {
    // A name given whole wins over a prefix: the row's own, then its gene's.
    const std::size_t bar = name.find('|');
    // "ACT1|T2" gives "ACT1"; a name without a bar, or with nothing before it, has no gene to look
    // up.
    const std::string_view gene =
        bar == std::string_view::npos || bar == 0 ? std::string_view() : name.substr(0, bar);
    if (std::optional<drawing::Color> own = FindExact(name)) {
        return own;
    }
    if (!gene.empty()) {
        if (std::optional<drawing::Color> ofGene = FindExact(gene)) {
            return ofGene;
        }
    }
    return FindPrefix(name);
}

void GeneColors::ApplyKinds(DiagramSettings& settings) const {
    // Runs in line order, so the last line for a kind wins.
    for (const auto& [name, color] : m_kinds) {
        for (const auto& [kind, member] : kKinds) {
            if (kind == name) {
                settings.*member = color;
            }
        }
        // The three phase colours follow too, so that they don't keep their earlier values beside
        // the new intron colour.
        if (name == "@intron") {
            settings.m_clrPhase0 = settings.m_clrPhase1 = settings.m_clrPhase2 = color;
        }
    }
}

// Integer division rounds down: a channel of 0 becomes 127, 100 becomes 177 and 255 stays.
drawing::Color Lighter(drawing::Color color) {
    return drawing::Rgb((drawing::RedOf(color) + 255) / 2, (drawing::GreenOf(color) + 255) / 2,
                        (drawing::BlueOf(color) + 255) / 2);
}

}  // namespace qv
