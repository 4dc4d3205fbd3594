#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/stringkeys.h"

namespace qv::import {

// The genes the user asked for, one name or ID a line ('#' starts a comment, a tab ends the
// name: "name<TAB>anything" lists are common); their order is the order of the records
// written. An entry may name a gene (its name or ID) or one transcript (its ID); IDs match
// with or without a type prefix ("gene:", "rna-") and a version (".4"). Where nothing
// matches as written, letter case is taken aside.
class GeneList {
public:
    struct Entry {
        std::string name;
        std::size_t line = 0;
    };
    // A name listed again: written once, where first listed.
    struct Repeat {
        std::string name;
        std::size_t line = 0;
        std::size_t firstLine = 0;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static GeneList FromText(std::string_view text);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const std::vector<Repeat>& Repeats() const { return m_repeats; }
    bool IsEmpty() const { return m_entries.empty(); }
    // The entry that names key as written, or npos.
    std::size_t Find(std::string_view key) const;
    // The entries that name key but for letter case.
    const std::vector<std::size_t>& FindFolded(std::string_view key) const;
    // The first entry matching any of a gene's names as written, or npos.
    std::size_t FindGene(std::string_view name, std::string_view id) const;

    // Whether a gene or transcript may be asked for, as written or but for letter case:
    // the readers keep the rows of those alone.
    bool MayNameGene(std::string_view name, std::string_view id) const;
    bool MayNameTranscript(std::string_view id) const;

    // The keys an ID is matched by: as written, without its type prefix, and each of those
    // without a version.
    static std::vector<std::string_view> IdKeys(std::string_view id);

private:
    bool MayName(std::string_view key) const;

    std::vector<Entry> m_entries;
    std::vector<Repeat> m_repeats;
    StringMap<std::size_t> m_index;
    StringMap<std::vector<std::size_t>> m_folded;
};

// key in ASCII lower case, as the list matches names but for letter case.
std::string FoldedCase(std::string_view key);

}  // namespace qv::import
