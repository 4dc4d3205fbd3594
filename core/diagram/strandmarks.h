#pragma once

#include <cstdint>

#include "diagram/diagramrenderer.h"
#include "drawing/surface.h"
#include "model/genestruct.h"

namespace qv {

// True for a gene on the reverse (complement) strand: its elements run from higher to lower
// positions, so the first exon starts after the last one ends.
bool IsReverseStrand(const GeneStruct& gene);

// The strand mark of one gene row whose top is `rowTop`: a black arrow (a shaft and a head of
// two strokes) just after the last exon, whose box is `lastExon`, pointing the way the gene's
// strand runs. Leaves the pen as it found it.
void DrawStrandMark(drawing::Surface& surface, const GeneStruct& gene, const Rect& lastExon,
                    std::int64_t rowTop, const RenderMeasures& m);

// How far past the row's last exon the arrow reaches, in pixels.
int StrandArrowReach(const RenderMeasures& m);

}  // namespace qv
