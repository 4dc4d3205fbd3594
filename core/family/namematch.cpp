/*
 * Resolves names from other files to indices into the gene array the object was built from, so the
 * indices hold only while that array keeps its order. A name passes through the id map first, if
 * one was added, then is tried as a full record name and last as the part behind the first '|'.
 */
#include "family/namematch.h"

#include "family/textfields.h"

namespace qv::family {

namespace {

// The largest size_t, which no record index reaches.
constexpr std::size_t kAmbiguous = static_cast<std::size_t>(-1);

}  // namespace

RecordNames::RecordNames(const GeneArray& genes) {
    for (std::size_t g = 0; g < genes.size(); ++g) {
        const std::string& name = genes[g].m_strName;
        m_byName.emplace(name, g);  // the first record of a name
        const std::size_t bar = name.find('|');
        if (bar != std::string::npos && bar + 1 < name.size()) {
            // With "A|t1" and "B|t1", "t1" alone finds neither; the full names still work.
            const auto [it, added] = m_byTranscript.emplace(name.substr(bar + 1), g);
            if (!added && it->second != g) {
                it->second = kAmbiguous;
            }
        }
    }
}

std::vector<std::size_t> RecordNames::AddIdMap(std::string_view text) {
    std::vector<std::size_t> bad;
    LineWalker lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        std::string_view rest = line;
        std::string_view from;
        std::string_view to;
        std::string_view extra;
        if (!NextWord(rest, from) || from.front() == '#') {
            continue;
        }
        if (!NextWord(rest, to) || NextWord(rest, extra)) {
            bad.push_back(lines.Number());
            continue;
        }
        // A later line for the same name replaces the earlier one, also across calls.
        m_idMap[std::string(from)] = std::string(to);
    }
    return bad;
}

std::optional<std::size_t> RecordNames::FindRecord(std::string_view name) const {
    const std::string key(name);
    if (const auto it = m_byName.find(key); it != m_byName.end()) {
        return it->second;
    }
    if (const auto it = m_byTranscript.find(key);
        it != m_byTranscript.end() && it->second != kAmbiguous) {
        return it->second;
    }
    return std::nullopt;
}

std::optional<std::size_t> RecordNames::Find(std::string_view name) const {
    if (const auto it = m_idMap.find(name); it != m_idMap.end()) {
        // The mapped name is final: it is not mapped again, and if no record has it the original
        // name is not tried.
        return FindRecord(it->second);
    }
    return FindRecord(name);
}

}  // namespace qv::family
