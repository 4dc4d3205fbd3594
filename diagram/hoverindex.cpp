/*
 * Finds the exon or intron whose box holds a point. Build reduces each gene's boxes to one
 * vertical span and keeps the spans only while they follow each other down without overlap, so
 * that Find needs a binary search and a look through one gene. Otherwise Find goes through the
 * genes one by one. The boxes must be stored before Build, and moved boxes need a new Build.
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
    // Without this test, size() - 1 would wrap round to a huge number for a gene without exons.
    if (gene.m_ExonList.empty()) {
        return 0;
    }
    return std::min(gene.m_ExonList.size() - 1, gene.m_IntronList.size());
}

}  // namespace

void HoverIndex::Build(const GeneArray& genes) {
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
        for (const Exon& exon : gene.m_ExonList) {
            take(exon.m_rcBox);
        }
        const std::size_t introns = WalkedIntrons(gene);
        for (std::size_t j = 0; j < introns; ++j) {
            take(gene.m_IntronList[j].m_rcBox);
        }
        // Still INT_MAX and INT_MIN when no box has area; such a gene gets no row, which is why a
        // row carries its gene's index.
        if (top >= bottom) {
            continue;
        }
        // Bottoms are exclusive: after a row from 10 to 20, a top of 20 passes and 19 does not.
        // One overlap drops all rows, since the search looks at a single gene.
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

std::optional<HoverHit> HoverIndex::Find(const GeneArray& genes, Point p) const {
    // The count is the only sign of a changed array noticed here.
    if (!m_bBuilt || !m_bOrdered || genes.size() != m_geneCount) {
        return FindLinear(genes, p);
    }
    // The row before the result is the last one starting at or above the point. With rows 10 to 20
    // and 30 to 40, y = 25 picks the first and then fails its bottom test.
    auto after = std::upper_bound(m_rows.begin(), m_rows.end(), p.y,
                                  [](int y, const Row& row) { return y < row.top; });
    if (after == m_rows.begin()) {
        return std::nullopt;
    }
    const Row& row = *std::prev(after);
    if (p.y >= row.bottom) {
        return std::nullopt;
    }
    return FindInGene(genes, row.gene, p);
}

std::optional<HoverHit> HoverIndex::FindLinear(const GeneArray& genes, Point p) {
    for (std::size_t i = 0; i < genes.size(); ++i) {
        if (auto hit = FindInGene(genes, i, p)) {
            return hit;
        }
    }
    return std::nullopt;
}

// Exons come first, so they win where boxes overlap. The element's number counts from 1, the
// gene's from 0.
std::optional<HoverHit> HoverIndex::FindInGene(const GeneArray& genes, std::size_t gene, Point p) {
    const GeneStruct& g = genes[gene];
    for (std::size_t j = 0; j < g.m_ExonList.size(); ++j) {
        const Exon& exon = g.m_ExonList[j];
        if (exon.m_rcBox.Contains(p)) {
            return HoverHit{HoverHit::Kind::Exon, gene, static_cast<int>(j + 1), exon.m_rcBox,
                            exon.m_nLength};
        }
    }
    const std::size_t introns = WalkedIntrons(g);
    for (std::size_t j = 0; j < introns; ++j) {
        const Intron& intron = g.m_IntronList[j];
        if (intron.m_rcBox.Contains(p)) {
            return HoverHit{HoverHit::Kind::Intron, gene, static_cast<int>(j + 1), intron.m_rcBox,
                            intron.m_nLength};
        }
    }
    return std::nullopt;
}

}  // namespace qv
