/*
 * Answers which exon or intron lies under a point, using boxes stored by a render. Build reduces
 * each gene's boxes to one vertical band, and Find picks a band by binary search before FindInGene
 * tests that gene's boxes. If the bands overlap or are out of order, or the index is not built or
 * was built for another number of genes, Find walks all genes instead. Build has to be repeated,
 * or Clear called, when boxes change while the gene count stays the same.
 */
#include "diagram/hoverindex.h"

#include <algorithm>
#include <climits>

namespace qv {

namespace {

bool HasArea(const Rect& box) {
    return box.right > box.left && box.bottom > box.top;
}

// The introns the walk looks at: one fewer than the exons, and no more than the gene has.
std::size_t WalkedIntrons(const GeneStruct& gene) {
    // Without this test, size() - 1 would wrap round to a huge unsigned number for a gene without
    // exons.
    if (gene.m_ExonList.empty()) {
        return 0;
    }
    return std::min(gene.m_ExonList.size() - 1, gene.m_IntronList.size());
}

// True when boxes holds a box for each of the gene's elements (they were stored for these
// genes); a gene without them has no element to hit.
bool Covers(const GeneArray& genes, const ElementBoxes& boxes, std::size_t gene) {
    // The bounds test must come first. Equal counts are what make the element indexes used by the
    // callers valid for the boxes.
    return gene < boxes.GeneCount() && boxes.ExonCount(gene) == genes[gene].m_ExonList.size() &&
           boxes.IntronCount(gene) == genes[gene].m_IntronList.size();
}

}  // namespace

void HoverIndex::Build(const GeneArray& genes, const ElementBoxes& boxes) {
    m_rows.clear();
    m_geneCount = genes.size();
    m_bBuilt = true;
    m_bOrdered = true;
    for (std::size_t i = 0; i < genes.size(); ++i) {
        const GeneStruct& gene = genes[i];
        int top = INT_MAX;
        int bottom = INT_MIN;
        auto take = [&](const Rect& box) {
            // A box without area contains no point, so it does not widen the row.
            if (HasArea(box)) {
                top = std::min(top, box.top);
                bottom = std::max(bottom, box.bottom);
            }
        };
        if (!Covers(genes, boxes, i)) {
            continue;
        }
        for (std::size_t j = 0; j < gene.m_ExonList.size(); ++j) {
            take(boxes.Exon(i, j));
        }
        // Must be the same introns that FindInGene tests; otherwise the band could leave out a box
        // that the linear walk hits.
        const std::size_t introns = WalkedIntrons(gene);
        for (std::size_t j = 0; j < introns; ++j) {
            take(boxes.Intron(i, j));
        }
        // Still INT_MAX and INT_MIN when no box had an area; such a gene gets no band.
        if (top >= bottom) {
            continue;
        }
        // Bottoms are exclusive, so a band 10..20 may be followed by one starting at 20, but a
        // start at 19 makes the index unordered.
        if (!m_rows.empty() && top < m_rows.back().bottom) {
            m_bOrdered = false;
            m_rows.clear();
            return;
        }
        m_rows.push_back(Row{top, bottom, i});
    }
}

void HoverIndex::Clear() {
    m_rows.clear();
    m_geneCount = 0;
    m_bBuilt = false;
    m_bOrdered = false;
}

std::optional<HoverHit> HoverIndex::Find(const GeneArray& genes, const ElementBoxes& boxes,
                                         Point p) const {
    if (!m_bBuilt || !m_bOrdered || genes.size() != m_geneCount) {
        return FindLinear(genes, boxes, p);
    }
    // Finds the first band starting below the point, so the one before it is the only candidate.
    // With bands 10..20 and 30..40, y = 35 leads to the second; y = 25 leads to the first and is
    // then rejected by its bottom.
    auto after = std::upper_bound(m_rows.begin(), m_rows.end(), p.y,
                                  [](int y, const Row& row) { return y < row.top; });
    if (after == m_rows.begin()) {
        return std::nullopt;
    }
    const Row& row = *std::prev(after);
    if (p.y >= row.bottom) {
        return std::nullopt;
    }
    return FindInGene(genes, boxes, row.gene, p);
}

std::optional<HoverHit> HoverIndex::FindLinear(const GeneArray& genes, const ElementBoxes& boxes,
                                               Point p) {
    for (std::size_t i = 0; i < genes.size(); ++i) {
        if (auto hit = FindInGene(genes, boxes, i, p)) {
            return hit;
        }
    }
    return std::nullopt;
}

std::optional<HoverHit> HoverIndex::FindInGene(const GeneArray& genes, const ElementBoxes& boxes,
                                               std::size_t gene, Point p) {
    if (!Covers(genes, boxes, gene)) {
        return std::nullopt;
    }
    const GeneStruct& g = genes[gene];
    for (std::size_t j = 0; j < g.m_ExonList.size(); ++j) {
        const Rect& box = boxes.Exon(gene, j);
        if (box.Contains(p)) {
            // The hit's start and end stay 0 here, as they are set for untranslated parts only.
            return HoverHit{HoverHit::Kind::Exon, gene, static_cast<int>(j + 1), box,
                            g.m_ExonList[j].m_nLength};
        }
    }
    const std::size_t introns = WalkedIntrons(g);
    for (std::size_t j = 0; j < introns; ++j) {
        const Rect& box = boxes.Intron(gene, j);
        if (box.Contains(p)) {
            return HoverHit{HoverHit::Kind::Intron, gene, static_cast<int>(j + 1), box,
                            g.m_IntronList[j].m_nLength};
        }
    }
    return std::nullopt;
}

}  // namespace qv
