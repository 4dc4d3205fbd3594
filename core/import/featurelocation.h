#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/genemodel.h"

namespace qv::import {

// A GenBank/EMBL feature location read into pieces in transcription order (the order
// written, each complement() reversing its contents), with what the record notation
// cannot carry noted: partial ends ('<', '>'), order(), references to other entries.
struct FeatureLocation {
    struct Piece {
        std::int64_t start = 0;
        std::int64_t end = 0;
        Strand strand = Strand::Forward;
    };
    std::vector<Piece> pieces;
    bool partial = false;
    bool order = false;
    bool remote = false;
    std::string error;  // why it could not be read; empty when it could

    // Reads text (white space anywhere is ignored).
    static FeatureLocation Read(std::string_view text);
};

}  // namespace qv::import
