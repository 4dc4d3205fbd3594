/*
 * Adds CDS rows to a transcript one at a time, in whatever order they come. fivePrimePiece and
 * leadingBases are kept up to date with each row, so the pieces need no sorting for the phase to
 * be right.
 */
#include "import/cdsrows.h"

#include <string>

namespace qv::import {

namespace {

bool IsFurtherFivePrime(const TranscriptModel& transcript, const CdsSegment& piece,
                        const CdsSegment& than) {
    // On the reverse strand the 5' end is at the highest position, so 500..600 comes before
    // 100..200. On a tie the earlier row stays, and its phase with it.
    return transcript.strand == Strand::Forward ? piece.start < than.start : piece.end > than.end;
}

}  // namespace

bool AddCdsRow(TranscriptModel& transcript, const CdsSegment& piece, std::string_view sequence,
               std::string_view strandColumn, std::string_view phaseColumn, std::size_t line) {
    const Strand strand = strandColumn == "-" ? Strand::Reverse : Strand::Forward;
    if (transcript.cds.empty()) {
        transcript.sequenceName = std::string(sequence);
        transcript.strand = strand;
    } else if (sequence != transcript.sequenceName) {
        transcript.SetProblem("CDS on two sequences (" + transcript.sequenceName + " and " +
                                  std::string(sequence) + ")",
                              line);
    } else if (strand != transcript.strand) {
        transcript.SetProblem("CDS on both strands", line);
    }
    // Only the row just before is compared. A mismatch noted above does not stop the row: its
    // piece is still stored.
    if (!transcript.cds.empty() && transcript.cds.back() == piece) {
        return false;
    }
    // The pieces come in any order: the phase that counts is the one of the piece nearest
    // the 5' end so far.
    const bool fivePrime =
        transcript.cds.empty() || IsFurtherFivePrime(transcript, piece, transcript.fivePrimePiece);
    if (fivePrime) {
        transcript.fivePrimePiece = piece;
        // Any other phase column, "." included, counts as 0.
        transcript.leadingBases = phaseColumn == "1" ? 1 : phaseColumn == "2" ? 2 : 0;
    }
    transcript.cds.push_back(piece);
    return true;
}

}  // namespace qv::import
