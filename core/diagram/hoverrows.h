#pragma once

#include <cstddef>
#include <optional>

#include "common/geometry.h"
#include "diagram/diagramlayout.h"
#include "diagram/elementboxes.h"
#include "diagram/hoverindex.h"
#include "model/genestruct.h"

namespace qv {

// The hover read-out's hit test over the boxes of the last render, without storing them: the
// gene rows have a fixed pitch, so the rows that can hold a point are found by division, and
// only their boxes are laid out afresh, as the render lays them out. The answer is
// HoverIndex::FindLinear's over the boxes that render would have stored (genes in array order,
// within a gene its exons and then its introns, the first box that contains the point), while
// memory stays that of one row instead of 16 bytes for every exon and intron.
class HoverRows {
public:
    // The render just made: genes laid out by layout at scale.
    void Set(const DiagramLayout& layout, float scale, std::size_t geneCount);
    // No render to read out (the genes or the layout changed): nothing is hit.
    void Clear();
    bool IsSet() const { return m_bSet; }

    std::optional<HoverHit> Find(const GeneArray& genes, Point p) const;
    // Every box of that render, as it would have stored them (all zero for a render with
    // nothing to draw); no boxes at all while cleared or for other genes than the render's.
    void StoreBoxes(const GeneArray& genes, ElementBoxes& boxes) const;

private:
    std::optional<HoverHit> FindInRow(const GeneArray& genes, std::size_t row, Point p) const;

    DiagramLayout m_layout;
    float m_scale = 1.0f;
    std::size_t m_geneCount = 0;
    bool m_bSet = false;
};

}  // namespace qv
