#pragma once

#include <string>

#include "model/genestruct.h"

namespace qv::test {

// "name FL n [start,end,len]... {start,end,len,phase}... mRNA [start,end,len]...": a whole
// gene at a glance (the mRNA part only when the gene has transcript exons), with
// "(exon count N)" added when the count disagrees with the exons held.
std::string DescribeGene(const GeneStruct& gene);

}  // namespace qv::test
