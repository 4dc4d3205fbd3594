#pragma once

#include <optional>
#include <span>

#include "diagram/diagramlayout.h"

namespace qv {

// The smallest and largest zoom the pane takes, in percent.
inline constexpr int kMinZoomPercent = 10;
inline constexpr int kMaxZoomPercent = 1000;

// The zoom in percent that a scale shows as, rounded to whole percent.
int ZoomPercent(float scale);

// The next zoom of `list` (ascending percentages) above `scale` for `up`, else the next
// below it; nothing when the scale is at or beyond that end of the list.
std::optional<std::size_t> NextZoomStep(std::span<const int> list, float scale, bool up);

// The largest zoom from 10 to 1000% at which the whole diagram width fits `width` pixels;
// 10 when even that is wider.
int FitWidthPercent(const DiagramLayout& layout, int width);

// The horizontal scroll position that keeps the diagram point under the pointer in place
// when the scale changes: the name column does not scale, the ruler does. `pointerX` is
// the pointer's x in the pane, `scrollX` the scroll position before the change.
int AnchoredScrollX(const DiagramLayout& layout, int pointerX, int scrollX, float oldScale,
                    float newScale);

}  // namespace qv
