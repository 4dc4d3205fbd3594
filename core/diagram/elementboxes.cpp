/*
 * Packs all genes' boxes into one array and indexes it by running totals.
 */
#include "diagram/elementboxes.h"

namespace qv {

void ElementBoxes::Reset(const GeneArray& genes) {
    m_exonStart.resize(genes.size() + 1);
    m_intronStart.resize(genes.size());
    std::size_t next = 0;
    for (std::size_t g = 0; g < genes.size(); ++g) {
        // Genes with 3 exons and 2 introns, then 1 exon, get exon starts 0, 5, 6 and intron starts
        // 3, 6.
        m_exonStart[g] = next;
        next += genes[g].m_ExonList.size();
        m_intronStart[g] = next;
        next += genes[g].m_IntronList.size();
    }
    m_exonStart[genes.size()] = next;
    m_boxes.assign(next, Rect{});
}

void ElementBoxes::Clear() {
    m_boxes.clear();
    m_boxes.shrink_to_fit();
    m_exonStart.clear();
    m_exonStart.shrink_to_fit();
    m_intronStart.clear();
    m_intronStart.shrink_to_fit();
}

}  // namespace qv
