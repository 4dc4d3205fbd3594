#include <array>
#include <string>
#include <utility>
#include <vector>

#include "family/featuretable.h"
#include "family/textfields.h"

namespace qv::family {

namespace {

// The columns of a --domtblout row that are read, counted from 0.
constexpr std::size_t kTargetName = 0;
constexpr std::size_t kTargetAccession = 1;
constexpr std::size_t kQueryName = 3;
constexpr std::size_t kQueryAccession = 4;
constexpr std::size_t kDomainEvalue = 12;   // i-Evalue: this domain's own significance
constexpr std::size_t kAlignmentFrom = 17;  // on the sequence, whichever column names it
constexpr std::size_t kAlignmentTo = 18;
constexpr std::size_t kColumns = 22;  // then the description, spaces and all

std::string NameWithAccession(std::string_view name, std::string_view accession) {
    std::string text(name);
    if (!accession.empty() && accession != "-") {
        text += " (";
        text += accession;
        text += ')';
    }
    return text;
}

}  // namespace

FeatureTable ReadHmmerDomains(std::string_view text) {
    FeatureTable table;
    table.format = FeatureFormat::HmmerDomains;
    table.sequenceColumnKnown = false;
    bool searchLayout = false;  // hmmsearch: the sequences are the targets
    LineWalker lines(text);
    std::string_view line;
    std::array<std::string_view, kColumns> fields;
    // Each hit's model and accession as hmmsearch lays them out, named only when it did.
    std::vector<std::pair<std::string_view, std::string_view>> searchModels;
    while (lines.Next(line)) {
        if (line.empty()) {
            continue;
        }
        if (line.front() == '#') {
            const std::string_view comment = TrimLeft(line.substr(1));
            if (comment.starts_with("Program:")) {
                const std::string_view program = Trim(comment.substr(8));
                searchLayout =
                    program == "hmmsearch" || program == "phmmer" || program == "jackhmmer";
                table.sequenceColumnKnown = true;
            }
            continue;
        }
        std::string_view rest = line;
        std::size_t count = 0;
        while (count < kColumns && NextWord(rest, fields[count])) {
            ++count;
        }
        const auto from = count == kColumns ? ReadPosition(fields[kAlignmentFrom]) : std::nullopt;
        const auto to = count == kColumns ? ReadPosition(fields[kAlignmentTo]) : std::nullopt;
        const auto evalue = count == kColumns ? ReadReal(fields[kDomainEvalue]) : std::nullopt;
        if (!from || !to || !evalue || *from > *to) {
            table.problems.push_back(
                {lines.Number(), "not a domain table row (22 columns, then the description)"});
            continue;
        }
        FeatureHit hit;
        // Read as hmmscan lays it out: the query is the sequence, the target the model.
        hit.sequence.assign(fields[kQueryName]);
        hit.label.assign(fields[kTargetName]);
        hit.name = NameWithAccession(fields[kTargetName], fields[kTargetAccession]);
        searchModels.emplace_back(fields[kQueryName], fields[kQueryAccession]);
        hit.start = *from;
        hit.end = *to;
        hit.score = *evalue;
        hit.line = lines.Number();
        table.hits.push_back(std::move(hit));
    }
    if (searchLayout) {
        SwapSequenceAndLabel(table);
        for (std::size_t i = 0; i < table.hits.size(); ++i) {
            table.hits[i].name = NameWithAccession(searchModels[i].first, searchModels[i].second);
        }
    }
    return table;
}

}  // namespace qv::family
