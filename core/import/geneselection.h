#pragma once

#include <vector>

#include "import/genelist.h"
#include "import/genemodel.h"
#include "import/generecord.h"
#include "import/importreport.h"

namespace qv::import {

enum class TranscriptChoice { Longest, All };

// Turns gene models into the records to write: the genes of the list in its order (or
// all in file order), per gene the transcript with the longest CDS (the first on a tie)
// or every coding one as GENE|TRANSCRIPT. Transcripts the notation cannot carry are
// skipped and reported; the counts go into the report. Coding records get the exons their
// transcripts have with codingExons only (the exons may be there for the non-coding ones).
std::vector<GeneRecord> SelectRecords(std::vector<GeneModel>& genes, const GeneList* wanted,
                                      TranscriptChoice choice, ImportReport& report,
                                      bool codingExons = true);

}  // namespace qv::import
