#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv::import {

// The genes the user asked for, one name or ID a line, '#' starting a comment; their
// order is the order of the records written.
class GeneList {
public:
    struct Entry {
        std::string name;
        std::size_t line = 0;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static GeneList FromText(std::string_view text);

    const std::vector<Entry>& Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }
    // The entry that names key, or npos.
    std::size_t Find(std::string_view key) const;
    // The first entry matching any of a gene's names, or npos.
    std::size_t FindGene(std::string_view name, std::string_view id) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> m_index;
};

}  // namespace qv::import
