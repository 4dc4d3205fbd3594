/*
 * Turns the feature tables of GenBank and EMBL entries into gene models, one line at a time.
 * ReadLine finds where entries and tables begin and end and hands table lines to FeatureLine,
 * which gathers one feature in m_feature until the next key line or the table's end makes
 * EndFeature act on it. A CDS becomes a transcript at once, while RNA and gene features wait for
 * EndEntry, since the CDS they belong to may come later. EndEntry then clears the entry's lists,
 * so names are matched within one entry. Finish comes last: it closes the open entry and gives the
 * genes away.
 */
#include "import/flatfilereader.h"

#include <algorithm>

#include "import/featurelocation.h"
#include "import/fields.h"
#include "import/names.h"

namespace qv::import {

namespace {

// The column at which a feature key starts, in both formats (EMBL after its "FT").
constexpr std::size_t kKeyColumn = 5;

// The feature keys of transcripts that are not messenger RNA.
bool IsNonCodingRnaKey(std::string_view key) {
    return key == "ncRNA" || key == "rRNA" || key == "tRNA" || key == "tmRNA" ||
           key == "misc_RNA" || key == "precursor_RNA" || key == "lncRNA";
}

// Each end is tested on its own because a value spread over several lines has its opening quote on
// the first and its closing quote on the last.
std::string_view Unquoted(std::string_view value) {
    if (value.starts_with('"')) {
        value.remove_prefix(1);
    }
    if (value.ends_with('"')) {
        value.remove_suffix(1);
    }
    return value;
}

}  // namespace

// A null wanted keeps every gene. The list is held by pointer, not copied, so it must outlive the
// reader.
FlatFileReader::FlatFileReader(bool embl, const GeneList* wanted, ImportReport& report)
    : m_bEmbl(embl), m_wanted(wanted), m_report(report) {}

void FlatFileReader::StartEntry(std::string_view name) {
    // The entry before must be closed while its name and counters still stand: its last CDS may
    // take its name from them.
    EndEntry();
    ++m_entryNumber;
    m_entryName = std::string(name);
    m_cdsNumber = 0;
    m_rnaNumber = 0;
}

void FlatFileReader::MatchMrnas() {
    // Starts at this entry's first gene, so an mRNA cannot give its exons to a gene of the same
    // name in an earlier entry.
    for (std::size_t g = m_entryFirstGene; g < m_genes.size(); ++g) {
        for (TranscriptModel& transcript : m_genes[g].transcripts) {
            if (transcript.cds.empty() || !transcript.problem.empty()) {
                continue;
            }
            // Sorted in a copy: CdsWithinExons needs ascending pieces, but transcript.cds must
            // stay in transcription order, as inTranscriptionOrder promises.
            std::vector<CdsSegment> cds = transcript.cds;
            std::sort(cds.begin(), cds.end(),
                      [](const CdsSegment& a, const CdsSegment& b) { return a.start < b.start; });
            for (EntryRna& rna : m_entryMrnas) {
                // The first mRNA that fits wins: CDS 150..200,300..350 fits exons
                // 100..200,300..400, but not 100..400, which has no intron there. The pieces are
                // copied, so one mRNA can serve several CDS features.
                if (rna.name == m_genes[g].name && CdsWithinExons(cds, rna.pieces)) {
                    transcript.exons = rna.pieces;
                    rna.matched = true;
                    break;
                }
            }
        }
    }
    // Runs after all CDS features have had their pick, as only then is it known which RNAs are
    // left over.
    if (m_bKeepNonCoding) {
        for (EntryRna& rna : m_entryMrnas) {
            if (!rna.matched) {
                AddNonCoding(rna);
            }
        }
    }
    m_entryMrnas.clear();
    m_entryFirstGene = m_genes.size();
}

void FlatFileReader::AddNonCoding(EntryRna& rna) {
    const std::string& name = rna.name;
    if (name.empty() || (m_wanted != nullptr && !m_wanted->MayNameGene(name, rna.locusTag) &&
                         !m_wanted->MayNameTranscript(rna.id))) {
        return;
    }
    auto it = m_entryGenes.find(name);
    // Finding the gene does not settle it: an earlier RNA of this entry may have made it, and then
    // this one joins it as a further transcript.
    if (it != m_entryGenes.end()) {
        // A gene with a CDS keeps its coding transcripts alone (its mRNA that held none of
        // them is no transcript of its own).
        for (const TranscriptModel& transcript : m_genes[it->second].transcripts) {
            if (!transcript.cds.empty()) {
                return;
            }
        }
    } else {
        GeneModel gene;
        gene.name = name;
        gene.id = rna.locusTag;
        gene.line = rna.line;
        it = m_entryGenes.emplace(name, m_genes.size()).first;
        if (!rna.locusTag.empty()) {
            m_entryGenes.emplace(rna.locusTag, m_genes.size());
        }
        m_genes.push_back(std::move(gene));
    }
    TranscriptModel transcript;
    transcript.id = std::move(rna.id);
    transcript.sequenceName = m_entryName;
    transcript.line = rna.line;
    // With no CDS, the record takes its direction from exonStrand, not from strand.
    transcript.exonStrand = rna.strand;
    transcript.exons = std::move(rna.pieces);
    Keep(sizeof transcript + kEntryOverhead + transcript.id.size() +
         transcript.exons.size() * sizeof(CdsSegment));
    m_genes[it->second].transcripts.push_back(std::move(transcript));
}

void FlatFileReader::EndEntry() {
    // The last feature has no key line after it to close it, so it is added here, before the
    // matching that may need it. Calling EndEntry again with no new lines adds nothing, so "//"
    // followed by a new entry or by Finish does no harm.
    EndFeature();
    m_bInFeatures = false;
    MatchMrnas();
    // Comes after MatchMrnas, so that a gene made from a non-coding RNA is already in m_entryGenes
    // and is not added again without transcripts. The locus tag is tried too, because the CDS may
    // go by another name than its gene feature.
    for (const GeneFeature& geneFeature : m_entryGeneFeatures) {
        if (m_entryGenes.contains(geneFeature.name) ||
            (!geneFeature.locusTag.empty() && m_entryGenes.contains(geneFeature.locusTag))) {
            continue;
        }
        if (m_wanted != nullptr && !m_wanted->MayNameGene(geneFeature.name, geneFeature.locusTag)) {
            continue;
        }
        GeneModel gene;
        gene.name = geneFeature.name;
        gene.id = geneFeature.locusTag;
        gene.line = geneFeature.line;
        // Entered in the map so that a second gene feature of the same name is passed over.
        m_entryGenes.emplace(gene.name, m_genes.size());
        m_genes.push_back(std::move(gene));
    }
    m_entryGeneFeatures.clear();
    m_entryGenes.clear();
}

void FlatFileReader::EndFeature() {
    if (!m_bFeatureOpen) {
        return;
    }
    // Cleared before any work, so that every way out below leaves the feature closed and a second
    // call does nothing.
    m_bFeatureOpen = false;
    if (m_feature.key == "CDS") {
        // Counted before the name filter in AddCds, so "CDS_3" is the entry's third CDS whichever
        // genes are wanted.
        ++m_cdsNumber;
        AddCds(m_feature);
    } else if (m_bKeepExons && (m_feature.key == "mRNA" ||
                                (m_bKeepNonCoding && IsNonCodingRnaKey(m_feature.key)))) {
        // One counter serves all RNA keys kept, and counts those dropped below too: an mRNA
        // followed by an ncRNA gives "mRNA_1" and "ncRNA_2".
        ++m_rnaNumber;
        const FeatureLocation location = FeatureLocation::Read(m_feature.location);
        // An RNA whose location cannot be used is dropped without a note, unlike a CDS, which is
        // kept with its problem.
        if (location.error.empty() && !location.remote && !location.pieces.empty()) {
            EntryRna rna;
            rna.strand = location.pieces.front().strand;
            for (const FeatureLocation::Piece& piece : location.pieces) {
                if (piece.strand != rna.strand) {
                    return;  // on both strands: no exons to draw
                }
                rna.pieces.push_back({piece.start, piece.end});
            }
            // A reverse strand location comes in descending order: complement(join(10..20,30..40))
            // reads as 30..40, then 10..20. CdsWithinExons needs them ascending.
            std::sort(rna.pieces.begin(), rna.pieces.end(),
                      [](const CdsSegment& a, const CdsSegment& b) { return a.start < b.start; });
            const std::string& name = !m_feature.gene.empty() ? m_feature.gene : m_feature.locusTag;
            rna.name = RecordName(name, true);
            rna.id = m_feature.key + "_" + std::to_string(m_rnaNumber);
            rna.locusTag = m_feature.locusTag;
            rna.line = m_feature.line;
            m_entryMrnas.push_back(std::move(rna));
        }
    } else if (m_feature.key == "gene") {
        GeneFeature gene;
        gene.name = UnderscoredName(!m_feature.gene.empty() ? m_feature.gene : m_feature.locusTag);
        gene.locusTag = m_feature.locusTag;
        gene.line = m_feature.line;
        if (!gene.name.empty()) {
            Keep(sizeof gene + kEntryOverhead + gene.name.size() + gene.locusTag.size());
            m_entryGeneFeatures.push_back(std::move(gene));
        }
    }
}

void FlatFileReader::AddCds(const Feature& feature) {
    const std::string cdsNumber = std::to_string(m_cdsNumber);
    std::string name;
    if (!feature.gene.empty()) {
        name = feature.gene;
    } else if (!feature.locusTag.empty()) {
        name = feature.locusTag;
    } else if (!feature.product.empty()) {
        name = feature.product;
    } else {
        name = m_entryName + " " + cdsNumber;
    }
    name = UnderscoredName(name);
    // Tested before the location is read, so unwanted features cost little. The protein ID counts
    // as well, since a single transcript can be asked for.
    if (m_wanted != nullptr && !m_wanted->MayNameGene(name, feature.locusTag) &&
        !m_wanted->MayNameTranscript(feature.proteinId)) {
        return;
    }
    TranscriptModel transcript;
    transcript.id = !feature.proteinId.empty() ? feature.proteinId : "CDS_" + cdsNumber;
    transcript.sequenceName = m_entryName;
    transcript.line = feature.line;
    transcript.inTranscriptionOrder = true;
    const FeatureLocation location = FeatureLocation::Read(feature.location);
    // A CDS that cannot be drawn is still added with its problem, so that the selection can report
    // why it was skipped. SetProblem keeps the first reason given.
    if (!location.error.empty()) {
        transcript.SetProblem(location.error + " (" + feature.location + ")", feature.line);
    } else if (location.remote) {
        transcript.SetProblem("CDS refers to another entry (" + feature.location + ")",
                              feature.line);
    }
    if (!location.pieces.empty()) {
        transcript.strand = location.pieces.front().strand;
    }
    for (const FeatureLocation::Piece& piece : location.pieces) {
        if (piece.strand != transcript.strand) {
            transcript.SetProblem("CDS on both strands", feature.line);
        }
        transcript.cds.push_back({piece.start, piece.end});
    }
    // /codon_start=2 or 3: the reading frame starts at the second or third base.
    if (feature.codonStart == "2" || feature.codonStart == "3") {
        // "2" gives 1 leading base to leave out and "3" gives 2; any other value leaves it at 0.
        transcript.leadingBases = feature.codonStart[0] - '1';
    }
    if (location.partial) {
        transcript.notes.push_back(
            {feature.line, "partial end ('<' or '>') left out of the location"});
    }
    if (location.order) {
        transcript.notes.push_back({feature.line, "order(...) written as join(...)"});
    }
    auto it = m_entryGenes.find(name);
    if (it == m_entryGenes.end()) {
        GeneModel gene;
        gene.name = name;
        gene.id = feature.locusTag;
        gene.line = feature.line;
        it = m_entryGenes.emplace(name, m_genes.size()).first;
        if (!feature.locusTag.empty()) {
            m_entryGenes.emplace(feature.locusTag, m_genes.size());
        }
        m_genes.push_back(std::move(gene));
    }
    // The sizes must be taken before the move below empties the transcript.
    Keep(sizeof transcript + kEntryOverhead + transcript.id.size() +
         transcript.cds.size() * sizeof(CdsSegment) + name.size());
    m_genes[it->second].transcripts.push_back(std::move(transcript));
}

void FlatFileReader::FeatureLine(std::string_view line, std::size_t number) {
    // Qualifier and continuation lines are indented further, so column 5 is blank in them; that
    // alone tells them from a line with a new key.
    const bool isKeyLine =
        line.size() > kKeyColumn && line[kKeyColumn] != ' ' &&
        line.substr(0, kKeyColumn).find_first_not_of(' ') == std::string_view::npos;
    if (isKeyLine) {
        EndFeature();
        const std::string_view rest = line.substr(kKeyColumn);
        const std::size_t keyEnd = rest.find(' ');
        // Also resets qualifier, which points into m_feature itself and would otherwise send later
        // text to the new feature's fields.
        m_feature = Feature();
        m_feature.key = std::string(rest.substr(0, keyEnd));
        m_feature.location = keyEnd == std::string_view::npos
                                 ? std::string()
                                 : std::string(Trimmed(rest.substr(keyEnd)));
        m_feature.line = number;
        m_bFeatureOpen = true;
        return;
    }
    if (!m_bFeatureOpen) {
        return;
    }
    const std::string_view text = Trimmed(line);
    if (text.starts_with('/')) {
        // The first qualifier ends the location; later lines without a slash can only continue a
        // quoted value.
        m_feature.locationDone = true;
        m_feature.qualifier = nullptr;
        const std::size_t equals = text.find('=');
        // For /gene="abc" the '=' is at 5, so 4 characters from 1 give "gene"; a flag such as
        // /pseudo has no '=' and is taken whole.
        const std::string_view key =
            text.substr(1, equals == std::string_view::npos ? text.npos : equals - 1);
        std::string* target = nullptr;
        if (key == "gene")
            target = &m_feature.gene;
        else if (key == "locus_tag")
            target = &m_feature.locusTag;
        else if (key == "product")
            target = &m_feature.product;
        else if (key == "protein_id")
            target = &m_feature.proteinId;
        else if (key == "codon_start")
            target = &m_feature.codonStart;
        if (target != nullptr && equals != std::string_view::npos) {
            *target = std::string(Unquoted(text.substr(equals + 1)));
            // A quoted value that goes on over the next lines.
            const std::string_view value = text.substr(equals + 1);
            // A lone quote both starts and ends with '"' yet is only the opening one, hence the
            // test on size.
            if (value.starts_with('"') && (value.size() == 1 || !value.ends_with('"'))) {
                m_feature.qualifier = target;
            }
        }
        return;
    }
    if (!m_feature.locationDone) {
        // Joined with no space: "join(1..50," and "80..120)" give "join(1..50,80..120)". Qualifier
        // text below gets a space between lines instead.
        m_feature.location += text;
    } else if (m_feature.qualifier != nullptr) {
        *m_feature.qualifier += ' ';
        *m_feature.qualifier += Unquoted(text);
        if (text.ends_with('"')) {
            m_feature.qualifier = nullptr;
        }
    }
}

void FlatFileReader::ReadLine(std::string_view line, std::size_t number) {
    if (m_bEmbl) {
        if (line.starts_with("ID   ")) {
            std::string_view name = Trimmed(line.substr(5));
            StartEntry(Trimmed(name.substr(0, name.find(';'))));
        } else if (line.starts_with("FT   ") || line == "FT") {
            // With "FT" blanked, the columns are those of GenBank and FeatureLine serves both
            // formats.
            std::string shifted(line);
            shifted[0] = shifted[1] = ' ';
            FeatureLine(shifted, number);
        } else if (line.starts_with("//")) {
            EndEntry();
        } else if (m_bFeatureOpen && !line.starts_with("FT")) {
            // EMBL has no flag for being inside the table: the first line of another type closes
            // the feature.
            EndFeature();
        }
        return;
    }
    if (line.starts_with("LOCUS ")) {
        std::string_view name = Trimmed(line.substr(6));
        StartEntry(name.substr(0, name.find(' ')));
    } else if (line.starts_with("FEATURES")) {
        m_bInFeatures = true;
    } else if (line.starts_with("//")) {
        // Tested before the table branch, which would close only the feature and leave the entry
        // open.
        EndEntry();
    } else if (m_bInFeatures) {
        if (line.starts_with(' ')) {
            FeatureLine(line, number);
        } else {
            EndFeature();
            // Without this, the indented sequence lines after ORIGIN would go to FeatureLine and
            // could pass for key lines.
            m_bInFeatures = false;  // ORIGIN, CONTIG, BASE COUNT
        }
    }
}

std::vector<GeneModel> FlatFileReader::Finish() {
    EndEntry();
    // Genes known only from gene features were added at the end of their entry; sorting by line
    // puts them back in file order. It moves the genes, so the indices in m_entryGenes must be
    // gone by now, as EndEntry sees to.
    std::stable_sort(m_genes.begin(), m_genes.end(),
                     [](const GeneModel& a, const GeneModel& b) { return a.line < b.line; });
    return std::move(m_genes);
}

}  // namespace qv::import
