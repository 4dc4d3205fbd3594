/*
 * Reads the list of wanted genes and finds entries by name; m_index maps each name to its place in
 * m_entries, so a smaller result means asked for earlier.
 */
#include "import/genelist.h"

#include "import/names.h"

namespace qv::import {

GeneList GeneList::FromText(std::string_view text) {
    GeneList list;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        std::string name = RecordName(line, false);
        if (name.empty()) {
            continue;
        }
        if (list.m_index.contains(name)) {
            continue;  // asked for twice: written once, where first asked for
        }
        // Must come before the push, which moves name away and changes the size used as index.
        list.m_index.emplace(name, list.m_entries.size());
        list.m_entries.push_back({std::move(name), number});
    }
    return list;
}

std::size_t GeneList::Find(std::string_view key) const {
    const auto it = m_index.find(key);
    return it == m_index.end() ? npos : it->second;
}

std::size_t GeneList::FindGene(std::string_view name, std::string_view id) const {
    // npos is the largest value, so any entry found is smaller.
    std::size_t best = npos;
    for (std::string_view key : {name, id, WithoutTypePrefix(id)}) {
        if (key.empty()) {
            continue;
        }
        const std::size_t found = Find(key);
        if (found < best) {
            best = found;
        }
    }
    return best;
}

}  // namespace qv::import
