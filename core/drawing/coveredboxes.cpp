#include "drawing/coveredboxes.h"

#include <algorithm>
#include <utility>

namespace qv::drawing {

namespace {

bool Intersects(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The columns a box is filed under, both ends included. Any two boxes that intersect share
// a column of these ranges, also when one has its left and right equal or swapped: a box
// [l, r) with l < r is found at the column max(l, other's left), and one with l >= r (which
// intersects only a box reaching across it) at its column r.
struct Columns {
    std::int64_t low;
    std::int64_t high;
};

Columns ColumnsOf(const Rect& box) {
    return {std::min(box.left, box.right), std::max(box.left, box.right)};
}

std::uint64_t Key(int level, std::int64_t bucket) {
    // Buckets of int columns shifted by at least 3 fit in 34 bits with an offset.
    return (static_cast<std::uint64_t>(level) << 40) |
           static_cast<std::uint64_t>(bucket + (std::int64_t{1} << 33));
}

}  // namespace

void CoveredBoxes::Add(const Rect& box, Color color) {
    const auto entry = static_cast<std::uint32_t>(m_entries.size());
    m_entries.push_back(Entry{box, color, kNone});
    const Columns columns = ColumnsOf(box);
    int level = 0;
    while (level + 1 < kLevels && ((columns.high >> (level + kFinestShift)) -
                                   (columns.low >> (level + kFinestShift))) > 1) {
        ++level;
    }
    const int shift = level + kFinestShift;
    File(level, columns.low >> shift, entry);
    if ((columns.high >> shift) != (columns.low >> shift)) {
        // A second entry for the second bucket, so that every bucket keeps one list.
        const auto copy = static_cast<std::uint32_t>(m_entries.size());
        m_entries.push_back(Entry{box, color, kNone});
        File(level, columns.high >> shift, copy);
    }
    m_levelsUsed |= std::uint64_t{1} << level;
}

void CoveredBoxes::File(int level, std::int64_t bucket, std::uint32_t entry) {
    const auto [slot, added] = m_heads.try_emplace(Key(level, bucket), entry);
    if (!added) {
        m_entries[entry].next = std::exchange(slot->second, entry);
    }
}

bool CoveredBoxes::BucketCovers(std::uint32_t head, const Rect& cell, Color color) const {
    for (std::uint32_t e = head; e != kNone; e = m_entries[e].next) {
        const Entry& entry = m_entries[e];
        if (entry.color != color && Intersects(entry.box, cell)) {
            return true;
        }
    }
    return false;
}

bool CoveredBoxes::CoversOtherThan(const Rect& cell, Color color) const {
    if (m_entries.empty()) {
        return false;
    }
    const Columns columns = ColumnsOf(cell);
    for (int level = 0; level < kLevels; ++level) {
        if ((m_levelsUsed & (std::uint64_t{1} << level)) == 0) {
            continue;
        }
        const int shift = level + kFinestShift;
        const std::int64_t first = columns.low >> shift;
        const std::int64_t last = columns.high >> shift;
        if (static_cast<std::uint64_t>(last - first) >= m_heads.size()) {
            // A cell wider than the buckets there are: look at each bucket of the level once.
            for (const auto& [key, head] : m_heads) {
                if ((key >> 40) == static_cast<std::uint64_t>(level) &&
                    BucketCovers(head, cell, color)) {
                    return true;
                }
            }
            continue;
        }
        for (std::int64_t bucket = first; bucket <= last; ++bucket) {
            const auto found = m_heads.find(Key(level, bucket));
            if (found != m_heads.end() && BucketCovers(found->second, cell, color)) {
                return true;
            }
        }
    }
    return false;
}

void CoveredBoxes::Clear() {
    m_entries.clear();
    m_levelsUsed = 0;
    // Clearing a map walks its bucket array: a big part's array is let go rather than walked
    // again for every small part after it.
    if (m_heads.bucket_count() > 4096) {
        std::unordered_map<std::uint64_t, std::uint32_t>().swap(m_heads);
    } else {
        m_heads.clear();
    }
}

void CoveredBoxes::Swap(CoveredBoxes& other) noexcept {
    m_entries.swap(other.m_entries);
    m_heads.swap(other.m_heads);
    std::swap(m_levelsUsed, other.m_levelsUsed);
}

void PartCoveredBoxes::Add(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom, Color color) {
    (m_partOpen ? m_currentPart : m_base)
        .Add(Rect{ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)}, color);
}

void PartCoveredBoxes::EndPart() {
    m_partOpen = false;
    m_previousPart.Swap(m_currentPart);
    m_currentPart.Clear();
}

void PartCoveredBoxes::Clear() {
    m_base.Clear();
    m_previousPart.Clear();
    m_currentPart.Clear();
    m_partOpen = false;
}

}  // namespace qv::drawing
