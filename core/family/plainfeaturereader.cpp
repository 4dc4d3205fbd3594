/*
 * Reads a table of name, start, end, label and optional colour into feature hits, one line at a
 * time. Fields splits a line, ReadPosition and ReadColour check its values, and a line that fails
 * is noted in problems with its number while reading goes on. The caller can thus get hits and
 * problems from the same text.
 */
#include <string>
#include <vector>

#include "family/featuretable.h"
#include "family/textfields.h"

namespace qv::family {

namespace {

// A line's fields: split at tabs when it has any (labels may then hold spaces), else at
// runs of spaces.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    if (line.find('\t') != std::string_view::npos) {
        while (true) {
            const std::size_t tab = line.find('\t');
            // Empty fields between tabs are kept, so that later columns do not shift to the left.
            fields.push_back(Trim(line.substr(0, tab)));
            if (tab == std::string_view::npos) {
                break;
            }
            line.remove_prefix(tab + 1);
        }
        // Tabs at the end of a line add no columns: four fields and a trailing tab still count as
        // four.
        while (!fields.empty() && fields.back().empty()) {
            fields.pop_back();
        }
        return fields;
    }
    // Here a label cannot hold a space: "g1 1 9 zinc finger" gives five fields, and finger is
    // tried as the colour.
    std::string_view word;
    while (NextWord(line, word)) {
        fields.push_back(word);
    }
    return fields;
}

}  // namespace

FeatureTable ReadPlainFeatures(std::string_view text) {
    FeatureTable table;
    table.format = FeatureFormat::PlainTsv;
    LineWalker lines(text);
    std::string_view line;
    bool first = true;
    while (lines.Next(line)) {
        // The empty test has to come first, as front() on an empty view is undefined.
        if (Trim(line).empty() || TrimLeft(line).front() == '#') {
            continue;
        }
        const std::vector<std::string_view> fields = Fields(line);
        const bool header = first;
        first = false;
        // With fewer than four fields both stay empty, so the one test below also covers short
        // lines.
        const auto start = fields.size() >= 4 ? ReadPosition(fields[1]) : std::nullopt;
        const auto end = fields.size() >= 4 ? ReadPosition(fields[2]) : std::nullopt;
        if (!start || !end) {
            // A first line of column names is a header, not a fault.
            if (!(header && fields.size() >= 4 && !ReadReal(fields[1]))) {
                table.problems.push_back(
                    {lines.Number(), "expected: name start end label [colour]"});
            }
            continue;
        }
        if (*start > *end || fields.size() > 5) {
            table.problems.push_back(
                {lines.Number(),
                 *start > *end ? "start after end" : "expected: name start end label [colour]"});
            continue;
        }
        FeatureHit hit;
        hit.sequence.assign(fields[0]);
        hit.label.assign(fields[3]);
        hit.name = hit.label;
        hit.start = *start;
        hit.end = *end;
        hit.line = lines.Number();
        if (fields.size() == 5) {
            // A colour that cannot be read is reported, yet the hit is kept without one.
            hit.colour = ReadColour(fields[4]);
            if (!hit.colour) {
                table.problems.push_back(
                    {lines.Number(), "colour '" + std::string(fields[4]) + "' is not #RRGGBB"});
            }
        }
        table.hits.push_back(std::move(hit));
    }
    return table;
}

}  // namespace qv::family
