/*
 * Builds gene models from the rows of a GFF3 file, taken one line at a time. CDS and, when wanted,
 * exon and UTR rows are added to transcripts, while rows that could be the parent of a CDS are
 * remembered as features with their ID, first Parent and Name. Parents may come after their
 * children: a transcript starts from its ID alone, and the Parent chain is climbed again at the
 * end, when all rows are known. Finish then groups the transcripts under their topmost ancestor,
 * applies the gene list and sorts by row. It moves the transcripts out, so it belongs once after
 * the last line.
 */
#include "import/gff3reader.h"

#include <algorithm>
#include <unordered_set>

#include "import/cdsrows.h"
#include "import/fields.h"
#include "import/names.h"

namespace qv::import {

namespace {

// Bad rows beyond this number are only counted, and Finish sums them up: 25 bad rows give ten
// messages and one "... and 15 more rows left out".
constexpr std::size_t kBadRowsReported = 10;

// Views into the text of column 9, valid only as long as that line is. The %-escapes are still in
// them, and an attribute that is absent is empty.
struct Attributes {
    std::string_view id;
    std::string_view parent;
    std::string_view name;
};

// ID, Parent and Name of a column 9 ("ID=a;Parent=b,c;Name=x"); spaces after ';' are
// taken, as some files write them.
Attributes ReadAttributes(std::string_view text) {
    Attributes found;
    while (!text.empty()) {
        const std::size_t semicolon = text.find(';');
        std::string_view item = text.substr(0, semicolon);
        text =
            semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
        while (!item.empty() && item.front() == ' ') {
            item.remove_prefix(1);
        }
        // The value runs from the first '=' to the next ';', so it may hold further '=' signs. An
        // item without any, such as the empty one in "a=1;;b=2", is passed over.
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        // Keys are matched with their case. When one comes twice, the last value stays.
        if (key == "ID") {
            found.id = value;
        } else if (key == "Parent") {
            found.parent = value;
        } else if (key == "Name") {
            found.name = value;
        }
    }
    return found;
}

// Lists must be split at their commas before this is called, or an escaped comma would split an
// ID: "a%2Cb,c" names the two parents "a,b" and "c".
std::string Decoded(std::string_view value) {
    return value.find('%') == std::string_view::npos ? std::string(value) : PercentDecoded(value);
}

// The value itself when it has no %-escape (most have none), else its decoding in storage.
std::string_view DecodedView(std::string_view value, std::string& storage) {
    if (value.find('%') == std::string_view::npos) {
        return value;
    }
    // The view returned points into storage, so it holds only until storage is written again.
    storage = PercentDecoded(value);
    return storage;
}

// Features that are never the parent of a CDS: not remembered, which keeps memory to the
// genes and transcripts.
bool CannotParentCds(std::string_view type) {
    // Parts of transcripts, alignments, and the sites, reagents and regions that genome
    // files (FlyBase's above all) write by the hundred thousand: never a CDS's parent.
    // A hash of a few bytes: these types differ in length or letters, and a row costs a
    // look-up (the standard hash reads every byte).
    struct TypeHash {
        std::size_t operator()(std::string_view type) const noexcept {
            // Without this an empty type would make size() - 1 wrap round and read outside the
            // text.
            if (type.empty()) {
                return 0;
            }
            const auto byte = [&](std::size_t at) {
                // By way of unsigned char, so that a byte above 127 is not sign-extended over the
                // upper bits.
                return static_cast<std::size_t>(static_cast<unsigned char>(type[at]));
            };
            // Takes the length and the first, last and middle byte: for "exon" these are 4, 'e',
            // 'n' and 'o'. Types that agree in all four share a hash, and the set then tells them
            // apart by comparing the text.
            return type.size() * 0x9E3779B1u ^ byte(0) << 8 ^ byte(type.size() - 1) << 16 ^
                   byte(type.size() / 2) << 24;
        }
    };
    // Built on the first call; the views point to literals, which live as long as the program. A
    // type that does occur between a CDS and its gene must not be added: its rows would be
    // forgotten and TopOf would stop at the missing ID.
    static const std::unordered_set<std::string_view, TypeHash> kTypes = {
        "exon",
        "five_prime_UTR",
        "three_prime_UTR",
        "UTR",
        "start_codon",
        "stop_codon",
        "intron",
        "cDNA_match",
        "match",
        "match_part",
        "EST_match",
        "protein_match",
        "region",
        "chromosome",
        "biological_region",
        "repeat_region",
        "sequence_feature",
        "TF_binding_site",
        "oligonucleotide",
        "orthologous_to",
        "orthologous_region",
        "syntenic_region",
        "exon_junction",
        "transposable_element_insertion_site",
        "transposable_element",
        "RNAi_reagent",
        "pcr_product",
        "rescue_fragment",
        "BAC_cloned_genomic_insert",
        "protein",
        "polypeptide",
        "mature_protein_region",
        "TSS",
        "transcription_start_site",
        "polyA_site",
        "origin_of_replication",
        "insulator",
        "enhancer",
        "promoter",
        "silencer",
        "regulatory_region",
        "CAGE_cluster",
        "breakpoint",
        "chromosome_band",
        "chromosome_arm",
        "point_mutation",
        "complex_substitution",
        "sequence_alteration",
        "sequence_variant",
        "SNV",
        "insertion",
        "deletion",
        "modified_RNA_base_feature",
        "tandem_repeat",
        "STS",
        "D_loop"};
    return kTypes.contains(type);
}

// The Parent value of a column 9, found without reading the other attributes: the first
// "Parent=" that begins an item (after ';' or the start, and any spaces).
std::string_view ParentOf(std::string_view text) {
    constexpr std::string_view kKey = "Parent=";
    for (std::size_t at = text.find(kKey); at != std::string_view::npos;
         at = text.find(kKey, at + 1)) {
        std::size_t before = at;
        while (before > 0 && text[before - 1] == ' ') {
            --before;
        }
        // Refuses a match inside a longer key or a value: in "myParent=x;Parent=t1" the first hit
        // follows a 'y', so the search goes on to the second.
        if (before == 0 || text[before - 1] == ';') {
            const std::size_t value = at + kKey.size();
            // The last item has no ';' after it, so find gives npos and min puts the end of the
            // text in its place. In "ID=e1;Parent=t1" the value starts at 13 and the length is 15
            // - 13 = 2.
            return text.substr(value, std::min(text.find(';', value), text.size()) - value);
        }
    }
    return {};
}

bool IsExonOrUtr(std::string_view type) {
    return type == "exon" || type == "five_prime_UTR" || type == "three_prime_UTR" || type == "UTR";
}

// Goes by the ending, so "pseudogene", "ncRNA_gene" and "mRNA" all count. Finish asks for this
// only to list top features that got no model from their transcripts.
bool CountsAsGene(std::string_view type) {
    return type.ends_with("gene") || type.ends_with("RNA") || type.ends_with("transcript");
}

}  // namespace

// A null list means that every gene is wanted. List and report are used until Finish, so both must
// live that long.
Gff3Reader::Gff3Reader(const GeneList* wanted, ImportReport& report)
    : m_wanted(wanted), m_report(report) {}

void Gff3Reader::ReportBadRow(std::size_t number, std::string text) {
    if (++m_badRows <= kBadRowsReported) {
        m_report.Add(number, std::move(text));
    }
}

void Gff3Reader::ReadLine(std::string_view line, std::size_t number) {
    if (line.empty() || line.front() == '#') {
        // The flag is only set here, not tested: a line passed in after it is still read like any
        // other.
        if (line.starts_with("##FASTA")) {
            m_bFastaSeen = true;
        }
        return;
    }
    if (line.front() == '>') {
        m_bFastaSeen = true;  // sequences without the ##FASTA line before them
        return;
    }
    std::array<std::string_view, 9> fields;
    if (SplitTabs(line, fields) < 9) {
        // A line of nothing but white space is no error and is not counted as a bad row.
        if (Trimmed(line).empty()) {
            return;
        }
        ReportBadRow(number, "not a row of 9 tab-separated columns; left out");
        return;
    }
    // The order matters: exon and UTR types are also in the CannotParentCds set, so they have to
    // be caught before it when exons are kept. When they are not, that set drops them without a
    // message.
    if (fields[2] == "CDS") {
        ReadCds(fields, number);
    } else if (m_bKeepExons && IsExonOrUtr(fields[2])) {
        ReadExon(fields, number, fields[2] == "exon");
    } else if (!CannotParentCds(fields[2])) {
        ReadFeature(fields, number);
    }
}

// A file's rows are some 100 to 300 bytes; about one in ten is a gene or transcript
// (the rest exons, CDS, UTRs, sites and alignments, which are not remembered).
void Gff3Reader::ExpectBytes(std::uint64_t bytes) {
    // Not more than a million ahead of need: the tables grow when there are more.
    const std::size_t features =
        static_cast<std::size_t>(std::min<std::uint64_t>(bytes / 2000, 1u << 20));
    // One feature per 2000 bytes is ten rows of 200 bytes. A file of 100 million bytes reserves
    // 50,000 features and 25,000 transcripts.
    m_featureIds.Reserve(features);
    m_features.reserve(features);
    m_transcriptIds.Reserve(features / 2);
    m_transcripts.reserve(features / 2);
}

// The pointer leads into m_features and holds only until ReadFeature adds the next one.
const Gff3Reader::Feature* Gff3Reader::FindFeature(std::string_view id) const {
    const std::uint32_t index = m_featureIds.Find(id);
    return index == IdTable::npos ? nullptr : &m_features[index];
}

void Gff3Reader::ReadFeature(const std::array<std::string_view, 9>& fields, std::size_t number) {
    const Attributes attributes = ReadAttributes(fields[8]);
    // Without an ID no other row can name this one as its parent, so there is nothing to remember
    // it for.
    if (attributes.id.empty()) {
        return;
    }
    std::string decoded;
    const std::string_view id = DecodedView(attributes.id, decoded);
    if (m_featureIds.Find(id) != IdTable::npos) {
        return;  // a feature written over several rows: its first row counts
    }
    Feature feature;
    // The line's text does not last, so the strings are kept apart from it. The ID has to be kept
    // before the parent is decoded, since both may use the same buffer.
    feature.id = m_strings.Keep(id);
    feature.line = number;
    feature.countsAsGene = CountsAsGene(fields[2]);
    if (!attributes.parent.empty()) {
        feature.hasParent = true;
        // Only the first of several parents is followed: "g1,g2" gives g1. The cut is made before
        // decoding, so an escaped comma stays part of the ID.
        feature.parent = m_strings.Keep(
            DecodedView(attributes.parent.substr(0, attributes.parent.find(',')), decoded));
    }
    feature.name = m_strings.Keep(DecodedView(attributes.name, decoded));
    Keep(sizeof(Feature) + 32 + feature.id.size() + feature.parent.size() + feature.name.size());
    // The size before push_back is the index the feature is about to get; the two steps must stay
    // together.
    m_featureIds.Insert(feature.id, static_cast<std::uint32_t>(m_features.size()));
    m_features.push_back(feature);
}

// Climbs from an ID to the ancestor that has no Parent. With t1 under g1 the result is g1, known
// once g1's row has been read and not known before that. An ID without a row gives itself, not
// known; the view is then the caller's own text and lives no longer than that.
Gff3Reader::Top Gff3Reader::TopOf(std::string_view id) const {
    std::string_view current = id;
    for (int depth = 0; depth < 64; ++depth) {
        const Feature* feature = FindFeature(current);
        if (feature == nullptr) {
            return {current, false};
        }
        if (!feature->hasParent) {
            return {feature->id, true};
        }
        current = feature->parent;
    }
    return {current, true};  // a Parent loop: stop somewhere on it
}

// Uses the Name of the top feature, or its ID when the Name is empty or the row has not been seen.
std::string Gff3Reader::GeneName(std::string_view topId) const {
    const Feature* feature = FindFeature(topId);
    const std::string_view name =
        feature != nullptr && !feature->name.empty() ? feature->name : topId;
    return std::string(WithoutTypePrefix(name));
}

// Finds the transcript or starts a new one; null means that its gene is off the list. The pointer
// holds only until the next new transcript, which may move the others.
TranscriptModel* Gff3Reader::TranscriptFor(std::string_view id, std::size_t number) {
    if (const std::uint32_t index = m_transcriptIds.Find(id); index != IdTable::npos) {
        return index == kDropped ? nullptr : &m_transcripts[index];
    }
    if (m_wanted != nullptr) {
        // Known to belong to a gene off the list: its rows need not be kept.
        const Top top = TopOf(id);
        // Dropped only when the top is known; otherwise the transcript is kept and Finish decides.
        // The verdict can be final because ReadFeature never changes a feature it has kept, so a
        // complete chain stays as it is.
        if (top.known && !m_wanted->MayNameGene(GeneName(top.id), top.id) &&
            !m_wanted->MayNameTranscript(id)) {
            m_transcriptIds.Insert(m_strings.Keep(id), kDropped);
            Keep(32 + id.size());
            return nullptr;
        }
    }
    TranscriptModel transcript;
    transcript.id = std::string(id);
    // The row that first named the transcript; Finish puts the transcript's own row here if there
    // is one.
    transcript.line = number;
    m_transcriptIds.Insert(m_strings.Keep(id), static_cast<std::uint32_t>(m_transcripts.size()));
    Keep(sizeof(TranscriptModel) + 32 + 2 * id.size());
    m_transcripts.push_back(std::move(transcript));
    return &m_transcripts.back();
}

void Gff3Reader::ReadCds(const std::array<std::string_view, 9>& fields, std::size_t number) {
    CdsSegment segment;
    if (!ReadInt(fields[3], segment.start) || !ReadInt(fields[4], segment.end)) {
        ReportBadRow(number, "CDS row with an unreadable start or end; left out");
        return;
    }
    // Equal start and end pass: GFF3 counts both ends in, so that is a segment of one base.
    if (segment.end < segment.start) {
        ReportBadRow(number, "CDS row that ends before it starts; left out");
        return;
    }
    const Attributes attributes = ReadAttributes(fields[8]);
    std::string_view parents = attributes.parent;
    const bool ownTranscript = parents.empty();
    if (ownTranscript) {
        parents = attributes.id;  // a CDS without a parent is its own transcript
        if (parents.empty()) {
            ReportBadRow(number, "CDS row with neither Parent nor ID; left out");
            return;
        }
    }
    while (!parents.empty()) {
        // Only Parent is a list. An ID used in its place is taken whole, commas included.
        const std::size_t comma = ownTranscript ? std::string_view::npos : parents.find(',');
        const std::string_view raw = parents.substr(0, comma);
        parents = comma == std::string_view::npos ? std::string_view() : parents.substr(comma + 1);
        if (raw.empty()) {
            continue;
        }
        const std::string parent = Decoded(raw);
        // A CDS shared by several transcripts is added to each of them, and one that is dropped
        // does not keep the row from the others.
        TranscriptModel* found = TranscriptFor(parent, number);
        if (found == nullptr) {
            continue;
        }
        if (AddCdsRow(*found, segment, fields[0], fields[6], fields[7], number)) {
            Keep(sizeof segment);
        }
    }
}

void Gff3Reader::ReadExon(const std::array<std::string_view, 9>& fields, std::size_t number,
                          bool exon) {
    CdsSegment segment;
    if (!ReadInt(fields[3], segment.start) || !ReadInt(fields[4], segment.end) ||
        segment.end < segment.start) {
        ReportBadRow(number, "exon or UTR row with an unreadable start or end; left out");
        return;
    }
    // Only Parent is needed here, so the other attributes are not read. A row without one adds
    // nothing and is not reported.
    std::string_view parents = ParentOf(fields[8]);
    while (!parents.empty()) {
        const std::size_t comma = parents.find(',');
        const std::string_view raw = parents.substr(0, comma);
        parents = comma == std::string_view::npos ? std::string_view() : parents.substr(comma + 1);
        if (raw.empty()) {
            continue;
        }
        TranscriptModel* const model = ExonParent(raw, number);
        if (model != nullptr) {
            Keep(sizeof segment);
            model->AddExonRow(segment, exon, fields[6] == "-");
        }
    }
}

// Looks the parent up in a small table of recent ones first, since exons of one transcript tend to
// follow each other. The key is the ID as written, so a hit needs no decoding either.
TranscriptModel* Gff3Reader::ExonParent(std::string_view raw, std::size_t number) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : raw) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    // The upper bits are folded into the lower ones before the remainder picks a slot. Each hash
    // has one slot, and a newer parent overwrites the older.
    RecentParent& slot = m_recentParents[(hash ^ (hash >> 29)) % kRecentParents];
    // The text is compared too, so two IDs with the same hash cannot be taken for each other.
    if (slot.hash == hash && slot.id == raw) {
        return slot.transcript == kDropped ? nullptr : &m_transcripts[slot.transcript];
    }
    // Most IDs need no decoding.
    TranscriptModel* const model = raw.find('%') == std::string_view::npos
                                       ? TranscriptFor(raw, number)
                                       : TranscriptFor(Decoded(raw), number);
    slot.hash = hash;
    slot.id.assign(raw);
    // Stored as an index, not a pointer, because m_transcripts may move when it grows. A drop can
    // be stored as well, since TranscriptFor never takes it back.
    slot.transcript =
        model == nullptr ? kDropped : static_cast<std::size_t>(model - m_transcripts.data());
    return model;
}

std::vector<GeneModel> Gff3Reader::Finish() {
    if (m_badRows > kBadRowsReported) {
        // Row number 0, as the message stands for many rows.
        m_report.Add(
            0, "... and " + WithThousands(m_badRows - kBadRowsReported) + " more rows left out");
    }
    std::vector<GeneModel> genes;
    StringMap<std::size_t> geneIndex;
    geneIndex.reserve(m_transcripts.size());
    for (TranscriptModel& transcript : m_transcripts) {
        // Exon rows alone can start a transcript, so one without CDS is possible. It stays only if
        // non-coding ones are kept and it has exons.
        if (transcript.cds.empty() && !(m_bKeepNonCoding && !transcript.exons.empty())) {
            continue;
        }
        const Top top = TopOf(transcript.id);
        auto it = geneIndex.find(top.id);
        if (it == geneIndex.end()) {
            GeneModel gene;
            gene.id = std::string(top.id);
            gene.name = GeneName(top.id);
            const Feature* feature = FindFeature(top.id);
            // When the gene has no row of its own, the row that first named this transcript gives
            // its place in the file.
            gene.line = feature != nullptr ? feature->line : transcript.line;
            // The ID and the index have to be taken before the gene is moved into the list.
            it = geneIndex.emplace(gene.id, genes.size()).first;
            genes.push_back(std::move(gene));
        }
        if (const Feature* feature = FindFeature(transcript.id)) {
            transcript.line = feature->line;
        }
        // Comes last in the loop: top.id may be a view of transcript.id, which the move leaves
        // without its text.
        genes[it->second].transcripts.push_back(std::move(transcript));
    }
    // With a list, a gene whose parent row came after its CDS is only known now.
    if (m_wanted != nullptr) {
        // Erasing shifts the genes, so the positions in geneIndex no longer hold after this; below
        // it is only asked whether an ID is present.
        std::erase_if(genes, [&](const GeneModel& gene) {
            return !m_wanted->MayNameGene(gene.name, gene.id) &&
                   std::none_of(gene.transcripts.begin(), gene.transcripts.end(),
                                [&](const TranscriptModel& transcript) {
                                    return m_wanted->MayNameTranscript(transcript.id);
                                });
        });
    }
    // Adds the top genes that no kept transcript led to, with an empty transcript list. Those
    // already in geneIndex are passed over, which includes the ones just erased.
    for (const Feature& feature : m_features) {
        if (feature.hasParent || !feature.countsAsGene || geneIndex.contains(feature.id)) {
            continue;
        }
        const std::string_view id = feature.id;
        GeneModel gene;
        gene.id = std::string(id);
        gene.name = GeneName(id);
        gene.line = feature.line;
        if (m_wanted == nullptr || m_wanted->MayNameGene(gene.name, gene.id)) {
            genes.push_back(std::move(gene));
        }
    }
    // Needed because the genes without transcripts were appended at the end. Equal rows keep their
    // order: a CDS with "Parent=t1,t2" and no rows for either makes two genes of the same line, t1
    // first.
    std::stable_sort(genes.begin(), genes.end(),
                     [](const GeneModel& a, const GeneModel& b) { return a.line < b.line; });
    // The transcripts were gathered in the order their first CDS or exon row came, which may
    // differ from the order of their own rows.
    for (GeneModel& gene : genes) {
        std::stable_sort(
            gene.transcripts.begin(), gene.transcripts.end(),
            [](const TranscriptModel& a, const TranscriptModel& b) { return a.line < b.line; });
    }
    return genes;
}

}  // namespace qv::import
