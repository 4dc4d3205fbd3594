/*
 * Turns a feature's range into CDS bases, amino acids and pieces on the exons. PlaceFeature takes
 * one of two routes: a genome range is intersected with the record span of each exon, while a
 * protein or CDS range is first expressed in CDS bases and then cut up by CdsPieces. Both routes
 * walk m_ExonList in stored order with a running count of the bases passed, so the list must be in
 * transcription order.
 */
#include "family/featuremap.h"

#include <algorithm>

namespace qv::family {

namespace {

std::int64_t CdsLength(const GeneStruct& gene) {
    std::int64_t length = 0;
    for (const Exon& exon : gene.m_ExonList) {
        length += exon.m_nLength;
    }
    return length;
}

bool Reverse(const Exon& exon) {
    // A one-base exon has equal ends and counts as forward; at offset 0 both directions give the
    // same position.
    return exon.m_nStart > exon.m_nEnd;
}

// The record position `offset` bases into the exon from its 5' end.
std::int64_t RecordPosition(const Exon& exon, std::int64_t offset) {
    return Reverse(exon) ? std::int64_t{exon.m_nStart} - offset
                         : std::int64_t{exon.m_nStart} + offset;
}

FeaturePiece PieceOn(const GeneStruct& gene, std::size_t j, std::int64_t from, std::int64_t to) {
    const Exon& exon = gene.m_ExonList[j];
    const std::int64_t a = RecordPosition(exon, from);
    const std::int64_t b = RecordPosition(exon, to);
    // On a reverse exon the larger offset has the lower record position, so the ends are sorted
    // here while the offsets keep transcription order.
    return FeaturePiece{j, from, to, std::min(a, b), std::max(a, b)};
}

}  // namespace

std::vector<FeaturePiece> CdsPieces(const GeneStruct& gene, std::int64_t start, std::int64_t end) {
    std::vector<FeaturePiece> pieces;
    std::int64_t before = 0;  // CDS bases in the exons before this one
    for (std::size_t j = 0; j < gene.m_ExonList.size() && before < end; ++j) {
        const std::int64_t length = gene.m_ExonList[j].m_nLength;
        // With exons of 100 and 50 bases, CDS bases 90..110 give 90..100 on the first (offsets
        // 89..99) and 101..110 on the second (offsets 0..9). An exon before the range gets from >
        // to and adds nothing.
        const std::int64_t from = std::max<std::int64_t>(start, before + 1);
        const std::int64_t to = std::min<std::int64_t>(end, before + length);
        if (from <= to) {
            pieces.push_back(PieceOn(gene, j, from - before - 1, to - before - 1));
        }
        before += length;
    }
    return pieces;
}

std::optional<FeaturePlacement> PlaceFeature(const GeneStruct& gene, std::int64_t start,
                                             std::int64_t end, FeatureCoords coords) {
    const std::int64_t cdsLength = CdsLength(gene);
    if (start > end || start < 1 || cdsLength == 0) {
        return std::nullopt;
    }
    FeaturePlacement placement;
    if (coords == FeatureCoords::Genome) {
        // The exons' bases inside start..end, in transcription order.
        std::int64_t before = 0;
        for (std::size_t j = 0; j < gene.m_ExonList.size(); ++j) {
            const Exon& exon = gene.m_ExonList[j];
            const std::int64_t low = std::min(exon.m_nStart, exon.m_nEnd);
            const std::int64_t high = std::max(exon.m_nStart, exon.m_nEnd);
            const std::int64_t a = std::max(low, start);
            const std::int64_t b = std::min(high, end);
            if (a <= b) {
                // On a reverse exon from 500 to 401, the range 450..460 gives offsets 40..50:
                // transcription meets 460 first.
                const std::int64_t from = Reverse(exon) ? exon.m_nStart - b : a - exon.m_nStart;
                const std::int64_t to = Reverse(exon) ? exon.m_nStart - a : b - exon.m_nStart;
                placement.pieces.push_back(PieceOn(gene, j, from, to));
                // CDS bases count from 1, so 0 means no piece yet. The first piece fixes the start
                // and each later one moves the end.
                if (placement.cdsStart == 0) {
                    placement.cdsStart = before + from + 1;
                }
                placement.cdsEnd = before + to + 1;
            }
            before += exon.m_nLength;
        }
        if (placement.pieces.empty()) {
            return std::nullopt;
        }
    } else {
        const bool aa = coords == FeatureCoords::Aa;
        // Positions past the CDS are compared before they are multiplied, so that no
        // position the file can hold overflows.
        if ((aa ? start > (cdsLength + 2) / 3 : start > cdsLength)) {
            return std::nullopt;
        }
        placement.cdsStart = aa ? 3 * start - 2 : start;
        // An end beyond the CDS length becomes cdsLength + 1, just enough to trigger the cut
        // below. An amino acid end can also pass it after multiplying: with 300 bases, end 120
        // gives 360 and is cut to 300.
        placement.cdsEnd = end > cdsLength ? cdsLength + 1 : (aa ? 3 * end : end);
        if (placement.cdsEnd > cdsLength) {
            placement.cdsEnd = cdsLength;
            placement.clipped = true;
        }
        placement.pieces = CdsPieces(gene, placement.cdsStart, placement.cdsEnd);
    }
    placement.aaStart = (placement.cdsStart + 2) / 3;
    placement.aaEnd = (placement.cdsEnd + 2) / 3;
    if (coords == FeatureCoords::Aa) {
        placement.aaStart = start;
        // After a cut the end is the amino acid that holds the last CDS base, 100 for 300 bases.
        placement.aaEnd = placement.clipped ? placement.aaEnd : end;
    }
    return placement;
}

}  // namespace qv::family
