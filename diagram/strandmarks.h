#pragma once

#include <cstdint>

#include "diagram/diagramrenderer.h"
#include "drawing/surface.h"
#include "model/genestruct.h"

namespace qv {

// True for a gene on the reverse (complement) strand: its elements run from higher to lower
// positions, so the first exon starts after the last one ends.
bool IsReverseStrand(const GeneStruct& gene);

// The strand's sign as the mark writes it: "+" or "-".
const char* StrandSign(const GeneStruct& gene);

// The font the sign is written in: the ruler's.
drawing::Font StrandSignFont(const RenderMeasures& m, int pixelsPerInchY);

// The strand mark of one gene row whose top is `rowTop`, just after the last exon, whose box
// is `lastExon`: a black arrow (a shaft and a head of two strokes) pointing right, the way
// the row is drawn (5' to 3', in transcription order, whichever the strand), and the strand's
// sign after it in `signFont`. Leaves the pen, font and alignment as it found them.
void DrawStrandMark(drawing::Surface& surface, const GeneStruct& gene, const Rect& lastExon,
                    std::int64_t rowTop, const RenderMeasures& m, const drawing::Font& signFont);

// How far past the row's last exon the mark reaches, in pixels, measured on `measure` (whose
// font it changes).
int StrandMarkReach(drawing::Surface& measure, const RenderMeasures& m);

}  // namespace qv
