#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/geometry.h"
#include "drawing/surface.h"

namespace qv::drawing {

// The boxes drawn so far with their colours, for the question an opaque text cell asks:
// does anything drawn under it differ from its background? Answering it by a look at every
// box made a long row of elements or ticks quadratic; the boxes are filed in a grid of
// columns whose buckets double in width level by level, each box on the level where it
// spans at most two buckets, so that a question looks only at the boxes near its cell.
// The answer is the one a look at every box gives, whatever the boxes (empty, swapped or
// clamped corners included).
class CoveredBoxes {
public:
    void Add(const Rect& box, Color color);
    // True when a box added so far intersects `cell` (as Intersects in the SVG writer: open
    // on the right and bottom) and has a colour other than `color`.
    bool CoversOtherThan(const Rect& cell, Color color) const;
    void Clear();
    void Swap(CoveredBoxes& other) noexcept;

private:
    struct Entry {
        Rect box;
        Color color;
        std::uint32_t next;  // the entry filed before it in the same bucket, or kNone
    };
    static constexpr std::uint32_t kNone = 0xffffffffu;
    static constexpr int kFinestShift = 3;  // the finest buckets are 8 columns wide
    static constexpr int kLevels = 34;      // enough for any two int columns

    void File(int level, std::int64_t bucket, std::uint32_t entry);
    bool BucketCovers(std::uint32_t head, const Rect& cell, Color color) const;

    std::vector<Entry> m_entries;
    // Key: level and bucket; value: the last entry filed there.
    std::unordered_map<std::uint64_t, std::uint32_t> m_heads;
    std::uint64_t m_levelsUsed = 0;  // bit k: level k has buckets
};

// What a vector writer (SVG, PDF) has drawn, for its opaque text cells: boxes drawn outside
// any part stay; of those drawn in parts, the current and the previous part's are kept (a
// text cell reaches no further).
class PartCoveredBoxes {
public:
    void Add(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
             Color color);
    bool CoversOtherThan(const Rect& cell, Color color) const {
        return m_base.CoversOtherThan(cell, color) || m_previousPart.CoversOtherThan(cell, color) ||
               m_currentPart.CoversOtherThan(cell, color);
    }
    bool PartOpen() const { return m_partOpen; }
    void BeginPart() { m_partOpen = true; }
    void EndPart();
    void Clear();

private:
    bool m_partOpen = false;
    CoveredBoxes m_base;
    CoveredBoxes m_previousPart;
    CoveredBoxes m_currentPart;
};

}  // namespace qv::drawing
