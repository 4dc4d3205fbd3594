#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/surface.h"

namespace qv {

struct DiagramSettings;

// Colours of one's own for genes, by name or by name prefix, read from lines of
// "NAME<TAB>#rrggbb". A NAME ending in '*' is a prefix ("ACT*" colours ACT1, ACT2, ...);
// the NAMEs @exon, @intron, @utr and @utr-intron set the colour of that kind of element
// for every gene. A row named GENE|TRANSCRIPT takes its own name's colour, else its gene's,
// else the longest prefix that matches.
class GeneColors {
public:
    // Reads the lines of text; on a line that is none of these, error names it
    // ("line 3: not NAME<TAB>#rrggbb") and nothing is returned. Empty lines and lines
    // starting with '#' are skipped.
    static std::optional<GeneColors> Parse(std::string_view text, std::string& error);

    // The exon colour of the row named name, if the lines give one.
    std::optional<drawing::Color> Find(std::string_view name) const;
    bool Empty() const { return m_exact.empty() && m_prefixes.empty(); }
    // Sets the element kinds' colours the lines gave.
    void ApplyKinds(DiagramSettings& settings) const;

    friend bool operator==(const GeneColors&, const GeneColors&) = default;

private:
    std::optional<drawing::Color> FindExact(std::string_view name) const;
    std::optional<drawing::Color> FindPrefix(std::string_view name) const;

    std::unordered_map<std::string, drawing::Color> m_exact;
    std::vector<std::pair<std::string, drawing::Color>> m_prefixes;  // longest first
    std::vector<std::pair<std::string, drawing::Color>> m_kinds;
};

// A colour halfway to white: the untranslated parts of a gene drawn in a colour of its own.
drawing::Color Lighter(drawing::Color color);

}  // namespace qv
