/*
 * Flattens a gene into one line of text, appending its lists in stored order, so that genes with
 * equal values in these fields give equal strings.
 */
#include "tests/support/genedescription.h"

namespace qv::test {

std::string DescribeGene(const GeneStruct& gene) {
    std::string text = gene.m_strName + " FL " + std::to_string(gene.m_nFullLength);
    for (const Exon& e : gene.m_ExonList) {
        text += " [" + std::to_string(e.m_nStart) + "," + std::to_string(e.m_nEnd) + "," +
                std::to_string(e.m_nLength) + "]";
    }
    for (const Intron& i : gene.m_IntronList) {
        text += " {" + std::to_string(i.m_nStart) + "," + std::to_string(i.m_nEnd) + "," +
                std::to_string(i.m_nLength) + "," + std::to_string(i.m_nPhase) + "}";
    }
    if (!gene.m_TranscriptExons.empty()) {
        text += " mRNA";
        for (const Exon& e : gene.m_TranscriptExons) {
            text += " [" + std::to_string(e.m_nStart) + "," + std::to_string(e.m_nEnd) + "," +
                    std::to_string(e.m_nLength) + "]";
        }
    }
    // The stored count is separate from the list and can drift from it: a count of 3 with two
    // exons held adds "(exon count 3)".
    if (gene.m_nExonCount != static_cast<int>(gene.m_ExonList.size())) {
        text += " (exon count " + std::to_string(gene.m_nExonCount) + ")";
    }
    return text;
}

}  // namespace qv::test
