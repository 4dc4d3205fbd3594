#pragma once

#include <QString>

namespace qv::search {

// How one find request moves: type-ahead looks again from the current match (the text
// grew or shrank), next and previous move past it.
enum class FindStep { TypeAhead, Next, Previous };

enum class FindOutcome {
    Found,
    FoundWrapped,  // found after running past one end and starting at the other
    NotFound,
};

// What the find bar searches: a pane that can find a text and show the match.
class FindTarget {
public:
    virtual ~FindTarget() = default;
    virtual FindOutcome Find(const QString& text, FindStep step) = 0;
    // The bar closed: the match needs no more showing.
    virtual void FindClosed() {}
};

}  // namespace qv::search
