#pragma once

#include "drawing/surface.h"

namespace qv::test {

// A drawing with every kind of call the diagram makes: a white fill, a 2-pixel ruler with
// ticks and "%g" labels in Arial 7.5 pt at top-centre alignment, a "Unit : kb" caption
// top-right aligned, gene names in Fixedsys 12 pt clipped to a name column, green exon boxes,
// grey intron bars and bottom-aligned phase digits in Arial Black 6.5 pt, and a bottom ruler.
// Drawn through the one interface so that the same calls reach any surface.
struct EmfSampleDrawing {
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 150;
    static void Draw(drawing::Surface& surface);
};

}  // namespace qv::test
