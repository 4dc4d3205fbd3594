#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "import/annotationreader.h"
#include "import/stringkeys.h"

namespace qv::import {

// GTF (gene_id, transcript_id, gene_name; values quoted or not), and the GFF2 that JGI
// writes, whose rows carry only name "..." (one transcript and one gene per name). CDS
// rows make the transcripts; GTF leaves the stop codon out of them, so stop_codon rows
// are added back where they meet the CDS. Every gene_id is remembered for the
// without-CDS count; with a gene list, rows of other genes are not kept.
class GtfReader final : public AnnotationReader {
public:
    GtfReader(bool jgiNames, const GeneList* wanted, ImportReport& report);

    void ReadLine(std::string_view line, std::size_t number) override;
    std::vector<GeneModel> Finish() override;

private:
    struct Gene {
        std::string id;
        std::string name;
        std::size_t line = 0;
        bool wanted = true;
        std::vector<std::size_t> transcripts;
    };
    struct Transcript {
        TranscriptModel model;
        std::vector<CdsSegment> stopCodons;
    };

    void ReportBadRow(std::size_t number, std::string text);

    bool m_bJgiNames;
    const GeneList* m_wanted;
    ImportReport& m_report;
    StringMap<std::size_t> m_geneIndex;
    std::vector<Gene> m_genes;
    StringMap<std::size_t> m_transcriptIndex;
    std::vector<Transcript> m_transcripts;
    // The gene and transcript of the last row, by their IDs: a transcript's rows come one
    // after another, so most rows need no lookup.
    std::string m_lastGeneId;
    std::size_t m_lastGene = 0;
    bool m_bLastGeneSet = false;
    std::string m_lastTranscriptId;
    std::size_t m_lastTranscript = 0;
    bool m_bLastTranscriptSet = false;
    std::size_t m_badRows = 0;
};

}  // namespace qv::import
