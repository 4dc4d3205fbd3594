/*
 * Zoom arithmetic: stepping through a list of percentages, finding the zoom that fits a width, and
 * keeping a point still while the scale changes.
 */
#include "diagram/zoomsteps.h"

#include <cmath>
#include <cstdint>

namespace qv {

int ZoomPercent(float scale) {
    // Rounding matters because a float scale may lie just under its percentage: 0.7f times 100 is
    // a little below 70 and would truncate to 69.
    return static_cast<int>(std::lround(static_cast<double>(scale) * 100.0));
}

std::optional<std::size_t> NextZoomStep(std::span<const int> list, float scale, bool up) {
    const int current = ZoomPercent(scale);
    if (up) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] > current) {
                return i;
            }
        }
        return std::nullopt;
    }
    // The test comes before the decrement takes effect, so the unsigned index ends after 0 and an
    // empty list is never read.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] < current) {
            return i;
        }
    }
    return std::nullopt;
}

int FitWidthPercent(const DiagramLayout& layout, int width) {
    // The width grows with the zoom, in steps of whole unit pixels: the first that fits
    // from the top is the largest.
    for (int z = kMaxZoomPercent; z > kMinZoomPercent; --z) {
        if (layout.Width(static_cast<float>(z / 100.0)) <= width) {
            return z;
        }
    }
    return kMinZoomPercent;
}

int AnchoredScrollX(const DiagramLayout& layout, int pointerX, int scrollX, float oldScale,
                    float newScale) {
    const std::int64_t at = std::int64_t{pointerX} + scrollX;
    const int names = layout.m_nNameWidth;
    if (at <= names) {
        return scrollX;
    }
    const double ratio = static_cast<double>(DiagramLayout::UnitPixels(newScale)) /
                         static_cast<double>(DiagramLayout::UnitPixels(oldScale));
    // With names 100 wide, the pointer at 300, no scroll and twice the unit pixels, the point
    // moves to 100 + 200 * 2 = 500, so the scroll becomes 200.
    const double moved = static_cast<double>(names) + static_cast<double>(at - names) * ratio;
    const double scroll = moved - pointerX;
    return scroll <= 0 ? 0 : static_cast<int>(std::lround(std::min(scroll, 2147483647.0)));
}

}  // namespace qv
