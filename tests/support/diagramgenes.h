#pragma once

#include <string>
#include <vector>

#include "model/genestruct.h"

namespace qv::test {

// A gene laid out as the parser would: exons and introns of the given lengths (one intron
// fewer than exons), positions from 1 upward, phases the summed preceding exon lengths
// modulo 3, full length the whole span.
GeneStruct MakeGene(std::string name, const std::vector<int>& exonLengths,
                    const std::vector<int>& intronLengths);

// `count` genes of `exonsPerGene` exons with lengths varied by a fixed pattern (so runs are
// repeatable), named "gene1", "gene2", ...
GeneArray MakeGenes(int count, int exonsPerGene);

// `count` genes of three exons and two introns each, a little different from one another.
GeneArray ManyGenes(int count);

}  // namespace qv::test
