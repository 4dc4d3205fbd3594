#pragma once

#include <string>

#include "model/genestruct.h"

namespace qv {

// The diagram pane benchmarks' document: `count` genes of `exons` exons with lengths varied
// by a fixed pattern (repeatable), named "gene0", "gene1", ..., as the parser leaves them.
inline GeneArray BenchGenes(int count, int exons) {
    GeneArray genes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        GeneStruct& gene = genes[static_cast<std::size_t>(i)];
        gene.m_strName = "gene" + std::to_string(i);
        int position = 1;
        int coding = 0;
        for (int j = 0; j < exons; ++j) {
            const int length = 80 + (i * 7 + j * 13) % 120;
            gene.m_ExonList.emplace_back(position, position + length - 1, length);
            position += length;
            coding += length;
            if (j + 1 < exons) {
                const int intron = 150 + (i * 11 + j * 5) % 400;
                gene.m_IntronList.emplace_back(position, position + intron - 1, intron, coding % 3);
                position += intron;
            }
        }
        gene.m_nExonCount = exons;
        gene.m_nFullLength = position - 1;
    }
    return genes;
}

}  // namespace qv
