#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::import {

enum class Strand { Forward, Reverse };

// One CDS piece as the file gives it, 1-based, both ends included.
struct CdsSegment {
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool operator==(const CdsSegment&) const = default;
};

// True when cds is exons cut to the CDS's span: it starts and ends inside exons and each CDS
// intron is an intron between exons. Both ascending, neither empty.
inline bool CdsWithinExons(const std::vector<CdsSegment>& cds,
                           const std::vector<CdsSegment>& exons) {
    std::size_t k = 0;
    for (const CdsSegment& exon : exons) {
        const std::int64_t lo = exon.start > cds.front().start ? exon.start : cds.front().start;
        const std::int64_t hi = exon.end < cds.back().end ? exon.end : cds.back().end;
        if (lo > hi) {
            continue;
        }
        if (k == cds.size() || cds[k].start != lo || cds[k].end != hi) {
            return false;
        }
        ++k;
    }
    return k == cds.size();
}

// A note that belongs to a record and is shown only when the record is written.
struct TranscriptNote {
    std::size_t line = 0;
    std::string text;
};

// One transcript as a reader found it: a coding one, or with non-coding transcripts kept one
// with exons and no CDS.
struct TranscriptModel {
    std::string id;  // as the file writes it
    std::string sequenceName;
    Strand strand = Strand::Forward;
    std::vector<CdsSegment> cds;
    // With exons kept: the transcript's exon rows, and its UTR rows (the exons are then
    // its CDS and UTRs together where it has no exon rows), in any order.
    std::vector<CdsSegment> exons;
    std::vector<CdsSegment> utrs;
    // The strand of the first exon row, and whether a later one gave the other: a
    // transcript without CDS (kept with non-coding transcripts) is on its exons' strand.
    Strand exonStrand = Strand::Forward;
    bool exonStrandsDiffer = false;

    // Keeps an exon or UTR row, with its strand column ("-" or other).
    void AddExonRow(const CdsSegment& piece, bool exon, bool reverse) {
        const Strand strand = reverse ? Strand::Reverse : Strand::Forward;
        if (exons.empty() && utrs.empty()) {
            exonStrand = strand;
        } else if (strand != exonStrand) {
            exonStrandsDiffer = true;
        }
        std::vector<CdsSegment>& rows = exon ? exons : utrs;
        if (rows.empty()) {
            rows.reserve(8);  // room for most transcripts' rows at once
        }
        rows.push_back(piece);
    }
    // True when cds is in transcription order as written (flat files); otherwise the
    // segments come in any order and are sorted by position.
    bool inTranscriptionOrder = false;
    std::size_t line = 0;  // where the transcript starts in the file
    // Why it cannot be drawn ("CDS on two strands"), with the line that shows it; empty
    // when it can.
    std::string problem;
    std::size_t problemLine = 0;
    std::vector<TranscriptNote> notes;
    // Bases before the first whole codon at the 5' end (1 or 2 for a CDS whose start is
    // missing: the phase of its 5'-most piece, or /codon_start less one); they are left out
    // of the record so that its phases follow the reading frame.
    int leadingBases = 0;
    CdsSegment fivePrimePiece;  // the piece whose phase gave leadingBases (GFF3, GTF)

    void SetProblem(std::string text, std::size_t lineNumber) {
        if (problem.empty()) {
            problem = std::move(text);
            problemLine = lineNumber;
        }
    }
};

// A gene: its record name, the ID it can also be asked for by, and its coding
// transcripts in file order (none for a gene without CDS).
struct GeneModel {
    std::string name;
    std::string id;
    std::size_t line = 0;
    std::vector<TranscriptModel> transcripts;
};

}  // namespace qv::import
