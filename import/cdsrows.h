#pragma once

#include <cstddef>
#include <string_view>

#include "import/genemodel.h"

namespace qv::import {

// Adds one CDS row of a GFF3 or GTF file (columns 1, 7 and 8: the sequence, the strand and
// the phase) to its transcript: its first row sets the sequence and strand, a row on
// another sequence or strand is the transcript's problem, the same piece again is kept
// once, and the phase of the 5'-most piece says how many leading bases the reading frame
// skips. False when the row repeated the last piece and was not kept.
bool AddCdsRow(TranscriptModel& transcript, const CdsSegment& piece, std::string_view sequence,
               std::string_view strandColumn, std::string_view phaseColumn, std::size_t line);

}  // namespace qv::import
