#include "diagram/diagramlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "diagram/rowaxis.h"

namespace qv {

int RoundToPixels(float x) {
    const float rounded = static_cast<float>(static_cast<double>(x) + 0.5);
    // Beyond int the conversion would be undefined; no real diagram gets there.
    if (!(rounded < 2147483648.0f)) {
        return std::numeric_limits<int>::max();
    }
    const int pixels = static_cast<int>(rounded);
    return pixels == 0 ? 1 : pixels;
}

drawing::Font DefaultNameFont() {
    return drawing::Font::FromPointSize("Fixedsys", 120);
}

int DiagramLayout::UnitPixels(float scale) {
    return RoundToPixels(scale * static_cast<float>(kUnitPixelsAtScale1));
}

std::int64_t DiagramLayout::UnitOffset(std::int64_t units, float scale) {
    // The elements' own product: length * 40 * scale in single precision at the end.
    const float perUnit = scale * static_cast<float>(kUnitPixelsAtScale1);
    const int whole = UnitPixels(scale);
    if (static_cast<float>(whole) == perUnit) {
        return units * whole;
    }
    return std::llround(static_cast<double>(units) * static_cast<double>(perUnit));
}

std::int64_t DiagramLayout::Width(float scale) const {
    const int unit = m_nUnit > 0 ? m_nUnit : 1000;
    return UnitOffset(m_nMaxLength / unit + 2, scale) + m_nNameWidth;
}

std::int64_t DiagramLayout::Height(std::size_t geneCount) const {
    // Whole rows of the render's pitch, (3 * L) / 2 each: with an odd L, 1.5 lines per gene
    // would leave half a pixel per gene of white below the bottom ruler.
    return (static_cast<std::int64_t>(geneCount) + 3) * ((3 * m_nLineHeight) / 2);
}

LayoutOutcome UpdateLayout(DiagramLayout& layout, const GeneArray& genes, bool parsed,
                           const drawing::Font& nameFont, drawing::Surface& measure) {
    layout.m_nMaxLength = 0;
    layout.m_bUtrs = false;
    if (!parsed || genes.empty()) {
        return LayoutOutcome::NoGenes;
    }
    // With shortened introns the rows lead by what they draw before the codon, shortened, and
    // a genome axis shares its gaps; the spans below are those drawn.
    layout.m_nAlignLead = AlignmentLead(genes, layout.m_align, layout.m_nIntronCap);
    ShortenGenomeAxis(layout, genes);
    for (std::size_t g = 0; g < genes.size(); ++g) {
        // Rows with transcript exons or in a group reach as far as they draw.
        const std::int64_t span = DrawnSpan(genes, g, layout);
        layout.m_bUtrs = layout.m_bUtrs || !genes[g].m_TranscriptExons.empty();
        if (span > layout.m_nMaxLength) {
            layout.m_nMaxLength = static_cast<int>(std::min<std::int64_t>(span, INT32_MAX));
        }
    }
    if (layout.m_nMaxLength == 0) {
        return LayoutOutcome::AllLengthsZero;
    }
    layout.m_nUnit = layout.m_nMaxLength > 4000 ? 1000 : 100;

    measure.SelectFont(nameFont);
    const drawing::TextMetrics metrics = measure.GetTextMetrics();
    layout.m_nLineHeight = metrics.height + metrics.externalLeading;
    layout.m_nNameWidth = measure.GetTextExtent("AAAAAAAAAAAAAAAA").cx;
    return LayoutOutcome::LaidOut;
}

}  // namespace qv
