/*
 * Draws the arrow and the plus or minus sign that follow a gene row's last exon, and tells how
 * much room they take. The direction is read from the order of the exon positions and only picks
 * the sign: the arrow itself points right on either strand. StrandMarkReach and DrawStrandMark add
 * up the same gap and arrow length, so a change to one spacing must be made in both.
 */
#include "diagram/strandmarks.h"

#include <algorithm>

namespace qv {

namespace {

constexpr drawing::Color kMarkColor = drawing::Rgb(0, 0, 0);
constexpr int kGap = 3;  // between the exon and the arrow, and the arrow and the sign

void Line(drawing::Surface& surface, std::int64_t x0, std::int64_t y0, std::int64_t x1,
          std::int64_t y1) {
    // Callers add in 64 bits and the clamp comes last, so a box near the int limits cannot
    // overflow on the way.
    surface.MoveTo(Point{ClampToInt(x0), ClampToInt(y0)});
    surface.LineTo(Point{ClampToInt(x1), ClampToInt(y1)});
}

int ArrowLength(const RenderMeasures& m) {
    return std::max(6, m.exonHeight);
}

}  // namespace

bool IsReverseStrand(const GeneStruct& gene) {
    // A non-coding transcript by its exons.
    const std::vector<Exon>& exons =
        gene.m_ExonList.empty() ? gene.m_TranscriptExons : gene.m_ExonList;
    // A first exon starting at 900 and a last one ending at 100 give reverse. A single exon is
    // compared with itself, and an empty list counts as forward.
    return !exons.empty() && exons.front().m_nStart > exons.back().m_nEnd;
}

const char* StrandSign(const GeneStruct& gene) {
    return IsReverseStrand(gene) ? "-" : "+";
}

drawing::Font StrandSignFont(const RenderMeasures& m, int pixelsPerInchY) {
    return drawing::Font::FromPointSize("Arial", m.rulerFontSize, pixelsPerInchY);
}

int StrandMarkReach(drawing::Surface& measure, const RenderMeasures& m) {
    measure.SelectFont(StrandSignFont(m, measure.PixelsPerInchY()));
    const int sign = std::max(measure.GetTextExtent("+").cx, measure.GetTextExtent("-").cx);
    // With exons 20 high this is 3 + 20 + 3 + 2 = 28 plus the wider sign. The sign is drawn from
    // 27 on, which leaves one pixel spare.
    return kGap + ArrowLength(m) + kGap + sign + 2;
}

void DrawStrandMark(drawing::Surface& surface, const GeneStruct& gene, const Rect& lastExon,
                    std::int64_t rowTop, const RenderMeasures& m, const drawing::Font& signFont) {
    if (gene.m_ExonList.empty() && gene.m_TranscriptExons.empty()) {
        return;
    }
    const std::int64_t centre = rowTop + m.exonOffset + m.exonHeight / 2;
    // The head strokes start this far behind the tip, above and below the shaft: 5 for an exon
    // height of 20, and at least 2 for very low rows.
    const int half = std::max(2, m.exonHeight / 4);
    const drawing::Pen oldPen = surface.SelectPen(drawing::Pen::Geometric(2, kMarkColor));
    const std::int64_t from = std::int64_t{lastExon.right} + kGap;
    const std::int64_t tip = from + ArrowLength(m);
    Line(surface, from, centre, tip, centre);
    Line(surface, tip - half, centre - half, tip, centre);
    Line(surface, tip - half, centre + half, tip, centre);
    surface.SelectPen(oldPen);

    const drawing::Font oldFont = surface.SelectFont(signFont);
    // Top alignment makes the point below the upper edge of the text, so half the font height is
    // taken off the centre line.
    const unsigned oldAlign = surface.SetTextAlign(drawing::TA_TOP | drawing::TA_LEFT);
    const drawing::BkMode oldMode = surface.SetBkMode(drawing::BkMode::Transparent);
    const drawing::Color oldColor = surface.SetTextColor(kMarkColor);
    const int height = surface.GetTextMetrics().height;
    surface.TextOut(Point{ClampToInt(tip + kGap + 1), ClampToInt(centre - height / 2)},
                    StrandSign(gene));
    surface.SetTextColor(oldColor);
    surface.SetBkMode(oldMode);
    surface.SetTextAlign(oldAlign);
    surface.SelectFont(oldFont);
}

}  // namespace qv
