#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/genestruct.h"

namespace qv::family {

// The coordinates a feature file's positions are in.
enum class FeatureCoords {
    Aa,      // protein positions: amino acid k is CDS bases 3k-2..3k
    Cds,     // CDS bases, counted from the first CDS base through the exons
    Genome,  // the records' own positions
};

// The part of a feature on one exon.
struct FeaturePiece {
    std::size_t exon = 0;
    // Bases into the exon from where transcription enters it, both counted from 0.
    std::int64_t fromOffset = 0;
    std::int64_t toOffset = 0;
    // The piece's bases in the record's coordinates, lower one first.
    std::int64_t recordStart = 0;
    std::int64_t recordEnd = 0;
};

// Where a feature lies on a gene: its CDS bases, its protein range and its pieces in
// transcription order.
struct FeaturePlacement {
    std::int64_t cdsStart = 0;  // 1-based CDS bases, both counted
    std::int64_t cdsEnd = 0;
    std::int64_t aaStart = 0;  // the amino acids it covers
    std::int64_t aaEnd = 0;
    bool clipped = false;  // it reached past the CDS end and was cut there
    std::vector<FeaturePiece> pieces;
};

// Places start..end (1-based, both counted, in `coords`) on the gene's exons. Nothing when
// no base of it lies in the CDS (a feature starting past the CDS end, or in genome
// coordinates outside every exon); a feature running past the end is clipped.
std::optional<FeaturePlacement> PlaceFeature(const GeneStruct& gene, std::int64_t start,
                                             std::int64_t end, FeatureCoords coords);

// The CDS bases start..end (1-based, both counted, within the CDS) as pieces on the exons.
std::vector<FeaturePiece> CdsPieces(const GeneStruct& gene, std::int64_t start, std::int64_t end);

}  // namespace qv::family
