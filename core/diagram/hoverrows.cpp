/*
 * Finds the element under a point without stored boxes, by working out from the row pitch which
 * rows can hold it and rebuilding the boxes of those rows alone. Set keeps the layout, scale and
 * gene count of a render; Find and StoreBoxes refuse genes whose count differs. FindInRow then
 * tests a row's exons, introns and untranslated parts in that order.
 */
#include "diagram/hoverrows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "diagram/diagramrenderer.h"

namespace qv {

namespace {

// Floor division for a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // C++ division truncates toward zero: -7 / 3 is -2 with a remainder of -1, so one is taken off
    // to give -3. An exact -6 / 3 stays -2.
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

void HoverRows::Set(const DiagramLayout& layout, float scale, std::size_t geneCount) {
    m_layout = layout;
    m_scale = scale;
    m_geneCount = geneCount;
    m_bSet = true;
}

void HoverRows::Clear() {
    // The old layout and scale remain, so each reader has to check m_bSet before using them.
    m_geneCount = 0;
    m_bSet = false;
}

std::optional<HoverHit> HoverRows::Find(const GeneArray& genes, Point p) const {
    if (!m_bSet || genes.size() != m_geneCount || genes.empty() || !m_layout.HasDrawing()) {
        return std::nullopt;
    }
    const RenderMeasures m = RenderMeasures::Of(m_layout, m_scale, drawing::Font{}, 0);
    // A row's boxes lie between these two offsets from its top (a box holds no point past
    // its own edges, clamped to int or not).
    const std::int64_t low = std::min(m.exonOffset, m.intronOffset);
    const std::int64_t high =
        std::max(m.exonOffset + m.exonHeight, m.intronOffset + m.intronHeight);
    std::size_t first = 0;
    std::size_t last = genes.size();  // one past
    if (m.pitch > 0) {
        // Rows g with Y1 + g * pitch + low <= p.y < Y1 + g * pitch + high.
        const std::int64_t y = std::int64_t{p.y} - m.firstRowY;
        // The first row whose bottom lies below the point. With pitch 30, low 5 and high 25, y =
        // 70 gives from = 2 and to = 2, while y = 57 gives from = 2 and to = 1, a gap between
        // rows. For y = 10 the quotient of -15 must round down to -1 to give row 0; truncation
        // would start at row 1 and miss it.
        const std::int64_t from = FloorDiv(y - high, m.pitch) + 1;
        const std::int64_t to = FloorDiv(y - low, m.pitch);
        if (to < 0 || from >= static_cast<std::int64_t>(genes.size()) || from > to) {
            return std::nullopt;
        }
        // `from` can be negative when a row's boxes reach further than one pitch, and `to` can lie
        // past the last gene, so both ends are clamped.
        first = static_cast<std::size_t>(std::max<std::int64_t>(from, 0));
        last = std::min(genes.size(), static_cast<std::size_t>(to) + 1);
    }
    // More than one row is left when the bands overlap or the pitch is not positive; the earliest
    // row with a hit wins.
    for (std::size_t g = first; g < last; ++g) {
        if (std::optional<HoverHit> hit = FindInRow(genes, g, p)) {
            return hit;
        }
    }
    return std::nullopt;
}

std::optional<HoverHit> HoverRows::FindInRow(const GeneArray& genes, std::size_t row,
                                             Point p) const {
    std::vector<Rect> exons;
    std::vector<Rect> introns;
    std::vector<UtrBox> utrs;
    StoreRowBoxes(genes, row, m_layout, m_scale, exons, introns, &utrs);
    const GeneStruct& gene = genes[row];
    for (std::size_t j = 0; j < exons.size(); ++j) {
        if (exons[j].Contains(p)) {
            return HoverHit{HoverHit::Kind::Exon, row, static_cast<int>(j + 1), exons[j],
                            gene.m_ExonList[j].m_nLength};
        }
    }
    for (std::size_t j = 0; j < introns.size(); ++j) {
        if (introns[j].Contains(p)) {
            return HoverHit{HoverHit::Kind::Intron, row, static_cast<int>(j + 1), introns[j],
                            gene.m_IntronList[j].m_nLength};
        }
    }
    // Tested last, so an exon or intron box covering the same point takes precedence.
    for (const UtrBox& utr : utrs) {
        if (utr.box.Contains(p)) {
            const HoverHit::Kind kind =
                utr.part.kind == UtrPart::Kind::FivePrime    ? HoverHit::Kind::Utr5
                : utr.part.kind == UtrPart::Kind::ThreePrime ? HoverHit::Kind::Utr3
                : utr.part.kind == UtrPart::Kind::NonCoding  ? HoverHit::Kind::NonCodingExon
                                                             : HoverHit::Kind::UtrIntron;
            return HoverHit{kind, row, 0, utr.box, utr.part.length, utr.part.start, utr.part.end};
        }
    }
    return std::nullopt;
}

void HoverRows::StoreBoxes(const GeneArray& genes, ElementBoxes& boxes) const {
    // Has to precede the HasDrawing test, because Clear leaves the previous render's layout in
    // place.
    if (!m_bSet || genes.size() != m_geneCount) {
        boxes.Clear();
    } else if (!m_layout.HasDrawing() || genes.empty()) {
        boxes.Reset(genes);
    } else {
        StoreElementBoxes(genes, boxes, m_layout, m_scale);
    }
}

}  // namespace qv
