#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/genestruct.h"

namespace qv::family {

// Finds the record a name in a tree or feature file stands for: through the id map when it
// names it, else a record of that name, else a record GENE|TRANSCRIPT whose TRANSCRIPT part
// it is (when only one record has that part).
class RecordNames {
public:
    explicit RecordNames(const GeneArray& genes);

    // Two columns per line (a file's name, then the record's), at tabs or spaces; '#' lines
    // and blank ones are passed over. Returns the 1-based lines that were not two columns.
    std::vector<std::size_t> AddIdMap(std::string_view text);

    std::optional<std::size_t> Find(std::string_view name) const;

private:
    std::optional<std::size_t> FindRecord(std::string_view name) const;

    std::unordered_map<std::string, std::size_t> m_byName;
    std::unordered_map<std::string, std::size_t> m_byTranscript;  // npos: more than one
    std::unordered_map<std::string, std::string> m_idMap;
};

}  // namespace qv::family
