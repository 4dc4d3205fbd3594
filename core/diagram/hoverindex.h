#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "common/geometry.h"
#include "diagram/elementboxes.h"
#include "model/genestruct.h"

namespace qv {

// The exon or intron under a diagram point, or an untranslated part of a transcript (a
// non-coding transcript's exons among them).
struct HoverHit {
    enum class Kind { Exon, Intron, Utr5, Utr3, UtrIntron, NonCodingExon };
    Kind kind = Kind::Exon;
    std::size_t gene = 0;  // index in the gene array
    int number = 0;        // 1-based, in list (transcription) order; 0 for untranslated parts
    Rect box;
    int length = 0;  // bp
    // An untranslated part's ends in the gene's direction (exons and introns have theirs).
    int start = 0;
    int end = 0;

    friend bool operator==(const HoverHit&, const HoverHit&) = default;
};

// The hit test of the hover read-out over a render's stored boxes (the pane itself stores none
// and uses HoverRows, which gives the same answer): genes in array order, within a gene its
// exons first, then its introns; the first box that contains the point wins (left and top
// edges inside, right and bottom outside).
//
// Walking every box on each mouse move is too slow for large documents, so the index keeps each
// gene's vertical extent. The rows are disjoint bands in array order, which lets a binary search
// find the one gene whose boxes can contain the point; its boxes are then searched in walk
// order. The result is the linear walk's, because boxes of different genes never share a row.
// Where the extents are not disjoint and ordered, the index falls back to the linear walk.
class HoverIndex {
public:
    // Takes the extents of the genes' boxes, as the last render stored them in boxes.
    void Build(const GeneArray& genes, const ElementBoxes& boxes);
    // Forgets the extents (the genes or their boxes changed); Find then walks linearly.
    void Clear();
    bool IsBuilt() const { return m_bBuilt; }

    std::optional<HoverHit> Find(const GeneArray& genes, const ElementBoxes& boxes, Point p) const;
    // The plain walk over all genes.
    static std::optional<HoverHit> FindLinear(const GeneArray& genes, const ElementBoxes& boxes,
                                              Point p);

private:
    struct Row {
        int top;
        int bottom;
        std::size_t gene;
    };
    static std::optional<HoverHit> FindInGene(const GeneArray& genes, const ElementBoxes& boxes,
                                              std::size_t gene, Point p);

    std::vector<Row> m_rows;
    std::size_t m_geneCount = 0;
    bool m_bBuilt = false;
    bool m_bOrdered = false;
};

}  // namespace qv
