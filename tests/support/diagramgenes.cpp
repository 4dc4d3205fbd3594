/*
 * Builds genes directly from lengths, with 1-based, inclusive positions. MakeGenes and ManyGenes
 * derive the lengths arithmetically from the indexes and leave the placing to MakeGene, so equal
 * arguments give equal genes.
 */
#include "tests/support/diagramgenes.h"

namespace qv::test {

GeneStruct MakeGene(std::string name, const std::vector<int>& exonLengths,
                    const std::vector<int>& intronLengths) {
    GeneStruct gene;
    gene.m_strName = std::move(name);
    int position = 1;
    int summed = 0;
    for (std::size_t j = 0; j < exonLengths.size(); ++j) {
        const int length = exonLengths[j];
        gene.m_ExonList.emplace_back(position, position + length - 1, length);
        position += length;
        summed += length;
        // No intron follows the last exon, and surplus intron lengths are ignored. Where a length
        // is missing, the next exon starts right after this one.
        if (j + 1 < exonLengths.size() && j < intronLengths.size()) {
            const int intron = intronLengths[j];
            // The phase counts exon bases only. Exons 10 and 5 with intron 4 give 1..10, 11..14
            // with phase 1, and 15..19, so the full length is 19.
            gene.m_IntronList.emplace_back(position, position + intron - 1, intron, summed % 3);
            position += intron;
        }
    }
    gene.m_nExonCount = static_cast<int>(gene.m_ExonList.size());
    gene.m_nFullLength = position - 1;
    return gene;
}

GeneArray MakeGenes(int count, int exonsPerGene) {
    GeneArray genes;
    genes.reserve(static_cast<std::size_t>(count));
    for (int g = 0; g < count; ++g) {
        std::vector<int> exons;
        std::vector<int> introns;
        for (int j = 0; j < exonsPerGene; ++j) {
            // Stays within 60 to 459; the second gene's third exon gets 60 + 143 = 203.
            exons.push_back(60 + (g * 37 + j * 53) % 400);
            if (j + 1 < exonsPerGene) {
                introns.push_back(80 + (g * 71 + j * 29) % 1500);
            }
        }
        genes.push_back(MakeGene("gene" + std::to_string(g + 1), exons, introns));
    }
    return genes;
}

GeneArray ManyGenes(int count) {
    GeneArray genes;
    genes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Numbering starts at g0 here.
        genes.push_back(MakeGene("g" + std::to_string(i), {120 + i % 50, 90, 200 + i % 17},
                                 {400 + i % 300, 250}));
    }
    return genes;
}

}  // namespace qv::test
