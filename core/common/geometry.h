#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qv {

// Pixel coordinates: origin top-left, y downward.
struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A box that covers columns left .. right - 1 and rows top .. bottom - 1.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // No pixel inside (also for a box whose corners are swapped).
    bool IsEmpty() const { return left >= right || top >= bottom; }
    // The left and top edges belong to the box, the right and bottom edges do not.
    bool Contains(Point p) const {
        return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The box with its corners swapped where needed, so that left <= right and top <= bottom.
inline Rect Normalized(const Rect& box) {
    return {std::min(box.left, box.right), std::min(box.top, box.bottom),
            std::max(box.left, box.right), std::max(box.top, box.bottom)};
}

// A coordinate worked out in 64 bits, held to [low, high] (by default the int range) rather
// than wrapped around.
inline int ClampToInt(std::int64_t value, int low = std::numeric_limits<int>::min(),
                      int high = std::numeric_limits<int>::max()) {
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

// The box of 64-bit corners, each held to the int range.
inline Rect ClampedRect(std::int64_t left, std::int64_t top, std::int64_t right,
                        std::int64_t bottom) {
    return Rect{ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
}

// The pixels both boxes cover; all zero when they share none.
inline Rect Intersect(const Rect& a, const Rect& b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

// The band a rectangle's outline covers with a pen of the given width: a wider pen straddles
// the edges, (w - 1) / 2 outside the top-left and w / 2 past the bottom-right, in 64 bits.
struct OutlineBand {
    std::int64_t left, top, right, bottom;
    int width;
    // True when the band leaves no inside: the outline is a solid box.
    bool IsSolid() const {
        const std::int64_t band = 2 * std::int64_t{width};
        return right - left <= band || bottom - top <= band;
    }
};

inline OutlineBand OutlineBandOf(const Rect& r, int penWidth) {
    const int w = penWidth < 1 ? 1 : penWidth;
    return {std::int64_t{r.left} - (w - 1) / 2, std::int64_t{r.top} - (w - 1) / 2,
            std::int64_t{r.right} + w / 2, std::int64_t{r.bottom} + w / 2, w};
}

}  // namespace qv
