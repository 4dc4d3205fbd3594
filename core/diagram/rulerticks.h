#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qv {

// The ticks of a ruler that reads at figure size: a step of 1, 2 or 5 times a power of ten
// base pairs, and the unit its labels count in.
struct RulerTicks {
    std::int64_t step = 1;     // bp from one tick to the next
    std::int64_t divisor = 1;  // bp per label unit: 1, 1,000 or 1,000,000
    const char* unit = "bp";   // "bp", "kb" or "Mb"

    // The tick at `bp` as a number of units, without trailing zeros ("0", "2.5", "40").
    std::string Number(std::int64_t bp) const;
    // The number with the unit after it ("40 kb").
    std::string WithUnit(std::int64_t bp) const;
    // The label of tick `bp` on a ruler of ticks up to `last`: the last one carries the unit.
    std::string Label(std::int64_t bp, std::int64_t last) const {
        return bp == last ? WithUnit(bp) : Number(bp);
    }
    // The last tick at or below `length`.
    std::int64_t LastTick(std::int64_t length) const { return length / step * step; }
};

// Measures a label's width in the figure's pixels.
using LabelWidth = std::function<int(std::string_view)>;

// The smallest step whose ticks, from 0 to `length` bp at `pixelsPerBp`, have at most
// `maxLabels` labels and leave at least `gap` pixels between neighbouring labels, each label
// centred on its tick. The largest step when none does.
RulerTicks ChooseRulerTicks(std::int64_t length, double pixelsPerBp, const LabelWidth& width,
                            int gap, int maxLabels = 10);

// A scale bar: the longest 1-2-5 length of at most `maxPixels` at `pixelsPerBp` (at least
// 1 bp), in the unit that reads best for it ("500 bp", "2 kb", "1 Mb").
RulerTicks ChooseScaleBar(double pixelsPerBp, double maxPixels);

}  // namespace qv
