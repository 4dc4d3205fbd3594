#include "diagram/strandmarks.h"

#include <algorithm>

namespace qv {

namespace {

constexpr drawing::Color kMarkColor = drawing::Rgb(0, 0, 0);

void Line(drawing::Surface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
          std::int64_t y1) {
    surface.MoveTo(Point{ClampToInt(x0), ClampToInt(y0)});
    surface.LineTo(Point{ClampToInt(x1), ClampToInt(y1)});
}

int ArrowLength(const RenderMeasures& m) {
    return std::max(6, m.E);
}

}  // namespace

bool IsReverseStrand(const GeneStruct& gene) {
    return !gene.m_ExonList.empty() &&
           gene.m_ExonList.front().m_nStart > gene.m_ExonList.back().m_nEnd;
}

int StrandArrowReach(const RenderMeasures& m) {
    return 3 + ArrowLength(m) + 2;
}

void DrawStrandMark(drawing::Surface& surface, const GeneStruct& gene, const Rect& lastExon,
                    std::int64_t rowTop, const RenderMeasures& m) {
    if (gene.m_ExonList.empty()) {
        return;
    }
    const bool forward = !IsReverseStrand(gene);
    const std::int64_t centre = rowTop + m.exonOffset + m.E / 2;
    const int half = std::max(2, m.E / 4);
    const drawing::Pen old = surface.SelectPen(drawing::Pen::Geometric(2, kMarkColor));
    const std::int64_t from = std::int64_t{lastExon.right} + 3;
    const std::int64_t to = from + ArrowLength(m);
    const std::int64_t tip = forward ? to : from;
    const std::int64_t back = forward ? tip - half : tip + half;
    Line(surface, from, centre, to, centre);
    Line(surface, back, centre - half, tip, centre);
    Line(surface, back, centre + half, tip, centre);
    surface.SelectPen(old);
}

}  // namespace qv
