#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/genemodel.h"

namespace qv::import {

// One record to write: its header name and its CDS pieces in ascending order, none
// touching or overlapping, every end within the record notation's 32-bit numbers.
struct GeneRecord {
    std::string name;
    Strand strand = Strand::Forward;
    std::vector<CdsSegment> segments;
    // The transcript's exons in ascending order, holding the CDS; empty: the CDS alone. A
    // non-coding transcript's record has exons and no segments.
    std::vector<CdsSegment> exons;
};

}  // namespace qv::import
