/*
 * Reads tab-separated InterProScan rows into feature hits, one hit per row. Each row is split into
 * views of the text, checked, and only then copied into a hit, so the table does not depend on the
 * text afterwards. A row that fails the check becomes a problem with its line number and reading
 * goes on.
 */
#include <array>
#include <string>

#include "family/featuretable.h"
#include "family/textfields.h"

namespace qv::family {

namespace {

// InterProScan's TSV columns, counted from 0.
constexpr std::size_t kProtein = 0;
constexpr std::size_t kAnalysis = 3;
constexpr std::size_t kSignature = 4;
constexpr std::size_t kDescription = 5;
constexpr std::size_t kStart = 6;
constexpr std::size_t kEnd = 7;
constexpr std::size_t kScore = 8;  // the match's E-value, "-" where the analysis has none
// Columns 0 to 10; whatever follows the eleventh is ignored.
constexpr std::size_t kRequired = 11;

bool Given(std::string_view field) {
    return !field.empty() && field != "-";
}

}  // namespace

FeatureTable ReadInterProScan(std::string_view text) {
    FeatureTable table;
    table.format = FeatureFormat::InterProScan;
    LineWalker lines(text);
    std::string_view line;
    std::array<std::string_view, kRequired> fields;
    while (lines.Next(line)) {
        if (Trim(line).empty() || line.front() == '#') {
            continue;
        }
        std::size_t count = 0;
        std::string_view rest = line;
        while (count < kRequired) {
            const std::size_t tab = rest.find('\t');
            fields[count++] = rest.substr(0, tab);
            if (tab == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(tab + 1);
        }
        // fields is reused from row to row, so after a short row its later entries are stale; the
        // count is checked before they are read.
        const auto start = count == kRequired ? ReadPosition(fields[kStart]) : std::nullopt;
        const auto end = count == kRequired ? ReadPosition(fields[kEnd]) : std::nullopt;
        if (!start || !end || *start > *end || fields[kProtein].empty()) {
            table.problems.push_back(
                {lines.Number(), "not an InterProScan row (11 or more tab-separated columns)"});
            continue;
        }
        FeatureHit hit;
        hit.sequence.assign(fields[kProtein]);
        // Rows without a description are listed under their signature, so the label is not a bare
        // "-".
        hit.label.assign(Given(fields[kDescription]) ? fields[kDescription] : fields[kSignature]);
        hit.name.assign(fields[kSignature]);
        if (Given(fields[kDescription])) {
            hit.name += ' ';
            hit.name.append(fields[kDescription]);
        }
        hit.name += " (";
        hit.name.append(fields[kAnalysis]);
        hit.name += ')';
        hit.start = *start;
        hit.end = *end;
        hit.line = lines.Number();
        if (Given(fields[kScore])) {
            // A score that cannot be read leaves the hit without one; unlike a bad position, it
            // does not reject the row.
            hit.score = ReadReal(fields[kScore]);
        }
        table.hits.push_back(std::move(hit));
    }
    return table;
}

}  // namespace qv::family
