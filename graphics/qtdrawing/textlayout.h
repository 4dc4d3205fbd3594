#pragma once

#include <cstdint>
#include <vector>

#include <QString>

namespace qv::drawing {

// One piece of text laid out in a font at a reference point and an alignment: the decoded
// UTF-16 units, their advances and the cell (ascent + descent high, as wide as the advances)
// that every backend places it in. Callers keep one and pass it again, so its storage is
// reused from call to call.
struct TextLayout {
    QString decoded;
    std::vector<int> advances;  // one per unit; the second unit of a pair gets 0
    std::int64_t width = 0;     // the sum of the advances
    std::int64_t left = 0;      // the cell's top-left corner
    std::int64_t top = 0;
    int height = 0;  // ascent + descent
    int ascent = 0;

    std::int64_t Right() const { return left + width; }
    std::int64_t Bottom() const { return top + height; }
};

}  // namespace qv::drawing
