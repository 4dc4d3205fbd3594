#pragma once

#include <cstddef>
#include <functional>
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
    // Looks names up by view, without a string made for each.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    template <typename Value>
    using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;

    std::optional<std::size_t> FindRecord(std::string_view name) const;

    Map<std::size_t> m_byName;
    Map<std::size_t> m_byTranscript;  // npos: more than one
    Map<std::string> m_idMap;
};

}  // namespace qv::family
