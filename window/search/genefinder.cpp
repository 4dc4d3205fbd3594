#include "search/genefinder.h"

namespace qv::search {

void GeneFinder::SetNames(QStringList names) {
    m_names = std::move(names);
}

bool GeneFinder::Matches(std::size_t row, const QString& text) const {
    return m_names.at(static_cast<qsizetype>(row)).contains(text, Qt::CaseInsensitive);
}

GeneFinder::Result GeneFinder::Find(const QString& text, FindStep step,
                                    std::optional<std::size_t> current) const {
    const std::size_t count = static_cast<std::size_t>(m_names.size());
    if (text.isEmpty() || count == 0) {
        return {};
    }
    const bool backward = step == FindStep::Previous;
    // The first row looked at, and how far it is from the start of the round.
    std::size_t start = 0;
    if (current && *current < count) {
        start = *current;
        if (step == FindStep::Next) {
            start = (start + 1) % count;
        } else if (step == FindStep::Previous) {
            start = (start + count - 1) % count;
        }
    } else if (backward) {
        start = count - 1;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t row = backward ? (start + count - i) % count : (start + i) % count;
        if (Matches(row, text)) {
            // Wrapped: the match lies on the far side of an end from where the step began.
            bool wrapped = false;
            if (current && *current < count && step != FindStep::TypeAhead) {
                wrapped = backward ? row >= *current : row <= *current;
            } else if (!backward) {
                wrapped = row < start;
            } else {
                wrapped = row > start;
            }
            return {row, wrapped};
        }
    }
    return {};
}

}  // namespace qv::search
