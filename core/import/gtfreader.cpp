/*
 * Gathers gene rows one at a time into genes and transcripts, then joins stop codons to coding
 * pieces and hands the models over. ReadLine splits a row, finds or makes its gene, then its
 * transcript, and files the segment there. Genes refer to transcripts by their index in a shared
 * vector, so the links hold while the vectors grow. Finish moves the transcripts out, so it is
 * called once, after the last row.
 */
#include "import/gtfreader.h"

#include <algorithm>

#include "import/cdsrows.h"
#include "import/fields.h"
#include "import/names.h"

namespace qv::import {

namespace {

// Bad rows past this number are counted but not described: 25 of them give ten lines and then "...
// and 15 more rows left out" from Finish.
constexpr std::size_t kBadRowsReported = 10;

// Views into the row being read: whatever has to outlast ReadLine is copied into a string first.
struct Attributes {
    std::string_view geneId;
    std::string_view transcriptId;
    std::string_view geneName;
    std::string_view name;  // JGI
};

// The value of an item (trimmed) whose key is key: the text after "key " trimmed, without
// its quotes; false when the item has another key.
bool ValueFor(std::string_view item, std::string_view key, std::string_view& value) {
    // The size is tested first, since item[key.size()] would otherwise read past the view. The
    // space must follow directly, so that gene_id does not match a longer key that begins with it.
    if (item.size() <= key.size() || item[key.size()] != ' ' || !item.starts_with(key)) {
        return false;
    }
    value = Trimmed(item.substr(key.size() + 1));
    // Two characters at least, so that a lone quote is not taken for both the opening and the
    // closing one. A value of "" comes out empty, which ReadLine treats like a missing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return true;
}

// 'gene_id "a"; transcript_id "b";' or the same unquoted; a space may lead. A key is what
// comes before an item's first space; of the keys, only the four wanted are looked at (by
// their first letter), so that the many others of a row cost no more than finding their ';'.
Attributes ReadAttributes(std::string_view text) {
    Attributes found;
    while (!text.empty()) {
        const std::size_t semicolon = text.find(';');
        std::string_view item = Trimmed(text.substr(0, semicolon));
        // The last item may lack its semicolon. Without the test, npos + 1 would wrap to 0 and the
        // same text would be read again without end.
        text =
            semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
        if (item.empty()) {
            continue;
        }
        switch (item.front()) {
            case 'g':
                // Both keys begin with g, so gene_name is tried when the item is not gene_id. A
                // key that comes twice leaves its last value.
                if (!ValueFor(item, "gene_id", found.geneId)) {
                    ValueFor(item, "gene_name", found.geneName);
                }
                break;
            case 't':
                ValueFor(item, "transcript_id", found.transcriptId);
                break;
            case 'n':
                ValueFor(item, "name", found.name);
                break;
            default:
                break;
        }
    }
    return found;
}

}  // namespace

GtfReader::GtfReader(bool jgiNames, const GeneList* wanted, ImportReport& report)
    : m_bJgiNames(jgiNames), m_wanted(wanted), m_report(report) {}

void GtfReader::ReportBadRow(std::size_t number, std::string text) {
    if (++m_badRows <= kBadRowsReported) {
        m_report.Add(number, std::move(text));
    }
}

void GtfReader::ReadLine(std::string_view line, std::size_t number) {
    if (line.empty() || line.front() == '#') {
        return;
    }
    std::array<std::string_view, 9> fields;
    if (SplitTabs(line, fields) < 9) {
        // A line of blanks alone is passed over without a report.
        if (!Trimmed(line).empty()) {
            ReportBadRow(number, "not a row of 9 tab-separated columns; left out");
        }
        return;
    }
    const bool isCds = fields[2] == "CDS";
    const bool isStop = fields[2] == "stop_codon";
    const bool isExon = m_bKeepExons && fields[2] == "exon";
    const bool isUtr = m_bKeepExons && (fields[2] == "UTR" || fields[2] == "five_prime_utr" ||
                                        fields[2] == "three_prime_utr");
    Attributes attributes = ReadAttributes(fields[8]);
    if (m_bJgiNames) {
        // An absent name empties all three, so the gene_id test below turns the row away in this
        // mode too.
        attributes.geneId = attributes.transcriptId = attributes.geneName = attributes.name;
    }
    if (attributes.geneId.empty()) {
        // Other row types without an ID are left out silently; a lost CDS row would change the
        // result, so it is told.
        if (isCds) {
            ReportBadRow(number, m_bJgiNames ? "CDS row without a name; left out"
                                             : "CDS row without gene_id; left out");
        }
        return;
    }
    if (!m_bLastGeneSet || attributes.geneId != m_lastGeneId) {
        auto geneIt = m_geneIndex.find(attributes.geneId);
        if (geneIt == m_geneIndex.end()) {
            Gene gene;
            gene.id = std::string(attributes.geneId);
            gene.name = std::string(attributes.geneName);
            gene.line = number;
            if (m_wanted != nullptr) {
                gene.wanted = m_wanted->MayNameGene(gene.name, gene.id);
            }
            Keep(sizeof(Gene) + 2 * (kEntryOverhead + gene.id.size()) + gene.name.size());
            // The index is the place the gene is about to take, so this comes before push_back,
            // and before the move that empties gene.id.
            geneIt = m_geneIndex.emplace(gene.id, m_genes.size()).first;
            m_genes.push_back(std::move(gene));
        }
        m_lastGeneId.assign(attributes.geneId);
        // An index and not a pointer, because m_genes may move its elements when it grows.
        m_lastGene = geneIt->second;
        m_bLastGeneSet = true;
    }
    const std::size_t geneNumber = m_lastGene;
    // The reference holds to the end of the method, as no gene is added below.
    Gene& gene = m_genes[geneNumber];
    if (gene.name.empty() && !attributes.geneName.empty()) {
        // gene_name only on some of the gene's rows: the list is asked again with it.
        gene.name = std::string(attributes.geneName);
        if (m_wanted != nullptr && !gene.wanted) {
            gene.wanted = m_wanted->MayNameGene(gene.name, gene.id);
        }
    }
    // Rows of other types end here, after their gene has been entered: that is how a gene without
    // CDS rows is still known to Finish.
    if (!(isCds || isStop || isExon || isUtr)) {
        return;
    }
    // Rows without transcript_id go under the gene's own ID, so together they make one transcript
    // of that gene.
    const std::string_view transcriptId =
        attributes.transcriptId.empty() ? attributes.geneId : attributes.transcriptId;
    // wanted turns false only by a list's answer, so m_wanted is not null here.
    if (!gene.wanted) {
        // A list may name the transcript alone: the gene is kept, the list picks.
        if (!m_wanted->MayNameTranscript(transcriptId)) {
            return;
        }
        gene.wanted = true;
    }
    CdsSegment segment;
    // Start and end both belong to the segment: 200 to 200 is one base and passes, 200 to 199 is
    // refused. Done before the transcript is looked up, so that a bad row does not leave an empty
    // one behind.
    if (!ReadInt(fields[3], segment.start) || !ReadInt(fields[4], segment.end) ||
        segment.end < segment.start) {
        ReportBadRow(number, "CDS row with an unreadable start or end; left out");
        return;
    }
    if (!m_bLastTranscriptSet || transcriptId != m_lastTranscriptId) {
        auto it = m_transcriptIndex.find(transcriptId);
        if (it == m_transcriptIndex.end()) {
            Transcript transcript;
            transcript.model.id = std::string(transcriptId);
            transcript.model.line = number;
            Keep(sizeof(Transcript) + 2 * (kEntryOverhead + transcriptId.size()));
            it = m_transcriptIndex.emplace(transcript.model.id, m_transcripts.size()).first;
            m_transcripts.push_back(std::move(transcript));
            // Entered just once, when the transcript is made, so each index stands in one gene's
            // list. Finish relies on this when it moves the model out.
            gene.transcripts.push_back(it->second);
        }
        m_lastTranscriptId.assign(transcriptId);
        m_lastTranscript = it->second;
        m_bLastTranscriptSet = true;
    }
    Transcript& transcript = m_transcripts[m_lastTranscript];
    // Set aside until Finish, since the CDS row that the stop codon meets may still come.
    if (isStop) {
        if (transcript.stopCodons.empty() || !(transcript.stopCodons.back() == segment)) {
            Keep(sizeof segment);
            transcript.stopCodons.push_back(segment);  // the same row again: kept once
        }
        return;
    }
    if (isExon || isUtr) {
        Keep(sizeof segment);
        transcript.model.AddExonRow(segment, isExon, fields[6] == "-");
        return;
    }
    if (AddCdsRow(transcript.model, segment, fields[0], fields[6], fields[7], number)) {
        Keep(sizeof segment);
    }
}

std::vector<GeneModel> GtfReader::Finish() {
    if (m_badRows > kBadRowsReported) {
        m_report.Add(
            0, "... and " + WithThousands(m_badRows - kBadRowsReported) + " more rows left out");
    }
    std::vector<GeneModel> genes;
    for (Gene& gene : m_genes) {
        if (!gene.wanted) {
            continue;
        }
        GeneModel model;
        model.id = gene.id;
        model.name = std::string(WithoutTypePrefix(gene.name.empty() ? gene.id : gene.name));
        model.line = gene.line;
        for (std::size_t index : gene.transcripts) {
            Transcript& transcript = m_transcripts[index];
            // Stop codons are not joined to a transcript without CDS; with non-coding ones kept,
            // it goes out with its exons alone.
            if (transcript.model.cds.empty()) {
                if (m_bKeepNonCoding && !transcript.model.exons.empty()) {
                    model.transcripts.push_back(std::move(transcript.model));
                }
                continue;  // a stop codon alone, or exons without CDS
            }
            // Each stop codon piece extends the CDS piece it meets, or stands alone when
            // split over an intron; one that lies inside the CDS already is left.
            std::vector<CdsSegment>& cds = transcript.model.cds;
            // With a CDS piece 100-200, a stop codon 201-203 makes it 100-203, and one at 97-99,
            // as on the minus strand, makes it 97-200. One at 150-152 changes nothing. Split into
            // 201-201 and 301-302, the first part extends the piece to 201 and the second is added
            // as a piece of its own.
            for (const CdsSegment& stop : transcript.stopCodons) {
                bool placed = false;
                for (CdsSegment& piece : cds) {
                    if (stop.start >= piece.start && stop.end <= piece.end) {
                        placed = true;
                    } else if (stop.start == piece.end + 1) {
                        piece.end = stop.end;
                        placed = true;
                    } else if (stop.end + 1 == piece.start) {
                        piece.start = stop.start;
                        placed = true;
                    }
                    if (placed) {
                        break;
                    }
                }
                if (!placed) {
                    // Goes to the end whatever its position, so the order of cds does not tell the
                    // order along the sequence. The loop over cds is over by now, so growing the
                    // vector breaks no reference in use.
                    cds.push_back(stop);
                }
            }
            model.transcripts.push_back(std::move(transcript.model));
        }
        // A gene is passed on even when no transcript was left in it, so that it does not vanish
        // from the result.
        genes.push_back(std::move(model));
    }
    return genes;
}

}  // namespace qv::import
