#pragma once

#include <cstddef>
#include <vector>

#include "common/geometry.h"
#include "model/genestruct.h"

namespace qv {

// Where a render drew every exon and intron: one array for all genes, each gene's exon
// boxes and then its intron boxes (in list order), found through the gene's first index.
// The parse results carry no boxes, and the diagram pane keeps none either (its hover
// read-out lays out the row under the pointer, see HoverRows); a render stores them here
// when asked.
class ElementBoxes {
public:
    // Room for every element of genes, each box all zero (not drawn yet).
    void Reset(const GeneArray& genes);
    void Clear();

    std::size_t GeneCount() const { return m_exonStart.empty() ? 0 : m_exonStart.size() - 1; }
    std::size_t ExonCount(std::size_t gene) const {
        return m_intronStart[gene] - m_exonStart[gene];
    }
    std::size_t IntronCount(std::size_t gene) const {
        return m_exonStart[gene + 1] - m_intronStart[gene];
    }

    Rect& Exon(std::size_t gene, std::size_t exon) { return m_boxes[m_exonStart[gene] + exon]; }
    const Rect& Exon(std::size_t gene, std::size_t exon) const {
        return m_boxes[m_exonStart[gene] + exon];
    }
    Rect& Intron(std::size_t gene, std::size_t intron) {
        return m_boxes[m_intronStart[gene] + intron];
    }
    const Rect& Intron(std::size_t gene, std::size_t intron) const {
        return m_boxes[m_intronStart[gene] + intron];
    }

private:
    std::vector<Rect> m_boxes;
    // Per gene the index of its first exon box and of its first intron box; m_exonStart
    // has one entry more, the end of the last gene's boxes.
    std::vector<std::size_t> m_exonStart;
    std::vector<std::size_t> m_intronStart;
};

}  // namespace qv
