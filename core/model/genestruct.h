#pragma once

#include <string>
#include <vector>

#include "model/exon.h"
#include "model/intron.h"

namespace qv {

// One parsed gene: its exons in transcription order and the introns between them
// (intron k lies between exon k and exon k + 1). The gene owns its elements by value.
struct GeneStruct {
    int m_nExonCount = 0;
    int m_nFullLength = 0;  // genomic span from the first to the last base, in bp
    std::string m_strName;
    std::vector<Exon> m_ExonList;
    std::vector<Intron> m_IntronList;
    // The transcript's exons (UTRs included) in transcription order, when the record gives
    // them; the CDS lies within them. Empty: the gene is its CDS alone.
    std::vector<Exon> m_TranscriptExons;

    // A non-coding transcript: exons and no CDS (m_ExonList and m_IntronList empty,
    // m_nFullLength the exons' span). Drawn as its exons alone and left out of the summary.
    bool IsNonCoding() const { return m_ExonList.empty() && !m_TranscriptExons.empty(); }
};

using GeneArray = std::vector<GeneStruct>;

}  // namespace qv
