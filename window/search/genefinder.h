#pragma once

#include <cstddef>
#include <optional>

#include <QString>
#include <QStringList>

#include "search/findtarget.h"

namespace qv::search {

// Finds genes by name: a name matches when it contains the text, letter case aside.
// Rows are searched from the current one in the step's direction, round past either end.
class GeneFinder {
public:
    struct Result {
        std::optional<std::size_t> row;  // none when nothing matches
        bool wrapped = false;
    };

    // The gene names in row order, as the diagram shows them.
    void SetNames(QStringList names);
    const QStringList& Names() const { return m_names; }

    // Type-ahead keeps `current` when it still matches; Next and Previous start beside it.
    // With no current row, the search starts at the first row (the last for Previous).
    Result Find(const QString& text, FindStep step, std::optional<std::size_t> current) const;

private:
    bool Matches(std::size_t row, const QString& text) const;

    QStringList m_names;
};

}  // namespace qv::search
