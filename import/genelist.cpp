/*
 * Parses the list of wanted genes and finds which entry a gene's name or ID matches. FromText
 * builds one index by exact name and one by folded case; both hold positions in m_entries, so a
 * smaller number means earlier on the list. IdKeys spells an ID in its possible forms. FindGene
 * looks these up exactly, while the MayName methods also accept a folded match and so let through
 * more than FindGene finds.
 */
#include "import/genelist.h"

#include <algorithm>

#include "import/names.h"

namespace qv::import {

namespace {

// RefSeq's GFF3 writes its IDs "gene-APP", "rna-NM_000484.4".
std::string_view WithoutRefSeqPrefix(std::string_view id) {
    for (std::string_view prefix : {"rna-", "gene-", "cds-"}) {
        // The size must be greater, not equal: a bare "gene-" would otherwise become an empty key.
        if (id.size() > prefix.size() && id.starts_with(prefix)) {
            return id.substr(prefix.size());
        }
    }
    return id;
}

// "NM_000484.4" without ".4"; an ID without a version as it is.
std::string_view WithoutVersion(std::string_view id) {
    const std::size_t dot = id.rfind('.');
    // A dot at either end marks no version, so ".4" and "NM_1." stay whole. Only the last group
    // goes: "a.1.2" becomes "a.1", and "a.2b" stays because of its letter.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == id.size()) {
        return id;
    }
    const bool digits = std::all_of(id.begin() + static_cast<std::ptrdiff_t>(dot) + 1, id.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    return digits ? id.substr(0, dot) : id;
}

}  // namespace

std::string FoldedCase(std::string_view key) {
    // Only the bytes A to Z change, so the result does not depend on the locale, and letters
    // outside ASCII must match as written.
    std::string out(key);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

GeneList GeneList::FromText(std::string_view text) {
    GeneList list;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        // Counted before any line is skipped, so that reported line numbers agree with the list as
        // the user sees it.
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        // "name<TAB>anything": the name alone (a tab before any name is left to trimming).
        const std::size_t start = line.find_first_not_of(" \t");
        if (start != std::string_view::npos) {
            line = line.substr(0, line.find('\t', start));
        }
        std::string name = RecordName(line, false);
        if (name.empty()) {
            continue;
        }
        if (const auto it = list.m_index.find(name); it != list.m_index.end()) {
            list.m_repeats.push_back({std::move(name), number, list.m_entries[it->second].line});
            continue;
        }
        // The size before push_back is the position the new entry will get. "APP" followed by
        // "App" makes two entries with exact keys of their own, and one folded key "app" holding
        // positions 0 and 1.
        list.m_index.emplace(name, list.m_entries.size());
        list.m_folded[FoldedCase(name)].push_back(list.m_entries.size());
        list.m_entries.push_back({std::move(name), number});
    }
    return list;
}

std::size_t GeneList::Find(std::string_view key) const {
    const auto it = m_index.find(key);
    return it == m_index.end() ? npos : it->second;
}

const std::vector<std::size_t>& GeneList::FindFolded(std::string_view key) const {
    // The result is a reference, so a miss needs an empty vector that outlives the call.
    static const std::vector<std::size_t> kNone;
    const auto it = m_folded.find(FoldedCase(key));
    return it == m_folded.end() ? kNone : it->second;
}

std::vector<std::string_view> GeneList::IdKeys(std::string_view id) {
    std::vector<std::string_view> keys;
    if (id.empty()) {
        return keys;
    }
    // "rna-NM_000484.4" gives four keys: itself, "rna-NM_000484", "NM_000484.4" and "NM_000484".
    // Forms that come out equal are kept once. The keys are views and not copies, so the text
    // behind id must outlive them.
    for (std::string_view key : {id, WithoutTypePrefix(id), WithoutRefSeqPrefix(id)}) {
        for (std::string_view form : {key, WithoutVersion(key)}) {
            if (std::find(keys.begin(), keys.end(), form) == keys.end()) {
                keys.push_back(form);
            }
        }
    }
    return keys;
}

std::size_t GeneList::FindGene(std::string_view name, std::string_view id) const {
    // npos is the largest size_t, so std::min prefers any real position to a miss. With the name
    // at entry 5 and the ID at entry 2 the answer is 2.
    std::size_t best = name.empty() ? npos : Find(name);
    for (std::string_view key : IdKeys(id)) {
        best = std::min(best, Find(key));
    }
    return best;
}

bool GeneList::MayName(std::string_view key) const {
    return !key.empty() && (Find(key) != npos || !FindFolded(key).empty());
}

bool GeneList::MayNameGene(std::string_view name, std::string_view id) const {
    if (MayName(name)) {
        return true;
    }
    const std::vector<std::string_view> keys = IdKeys(id);
    return std::any_of(keys.begin(), keys.end(),
                       [&](std::string_view key) { return MayName(key); });
}

bool GeneList::MayNameTranscript(std::string_view id) const {
    const std::vector<std::string_view> keys = IdKeys(id);
    return std::any_of(keys.begin(), keys.end(),
                       [&](std::string_view key) { return MayName(key); });
}

}  // namespace qv::import
