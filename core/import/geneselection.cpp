#include "import/geneselection.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "import/names.h"

namespace qv::import {

namespace {

std::vector<CdsSegment> MergedExons(const TranscriptModel& transcript);

// A transcript without CDS as a record of its exons alone, or the reason it cannot be one.
std::optional<GeneRecord> ToNonCodingRecord(const TranscriptModel& transcript,
                                            std::string& problem) {
    if (transcript.exonStrandsDiffer) {
        problem = "exons on both strands";
        return std::nullopt;
    }
    GeneRecord record;
    record.strand = transcript.exonStrand;
    record.exons = MergedExons(transcript);
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (record.exons.empty()) {
        problem = "an exon that ends before it starts";
        return std::nullopt;
    }
    if (record.exons.back().end > kMax || record.exons.front().start < 0) {
        problem = "positions beyond 2,147,483,647";
        return std::nullopt;
    }
    return record;
}

// The transcript's pieces as a record in ascending order, or the reason it cannot be one.
std::optional<GeneRecord> ToRecord(const TranscriptModel& transcript, std::string& problem,
                                   std::size_t& problemLine) {
    problemLine = transcript.problemLine != 0 ? transcript.problemLine : transcript.line;
    if (!transcript.problem.empty()) {
        problem = transcript.problem;
        return std::nullopt;
    }
    if (transcript.cds.empty()) {
        return ToNonCodingRecord(transcript, problem);
    }
    GeneRecord record;
    record.strand = transcript.strand;
    record.segments = transcript.cds;
    std::vector<CdsSegment>& pieces = record.segments;
    if (transcript.inTranscriptionOrder) {
        if (record.strand == Strand::Reverse) {
            std::reverse(pieces.begin(), pieces.end());
        }
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            if (pieces[i].start <= pieces[i - 1].end) {
                problem = "CDS pieces overlap or are out of order";
                return std::nullopt;
            }
        }
    } else {
        std::sort(pieces.begin(), pieces.end(), [](const CdsSegment& a, const CdsSegment& b) {
            return a.start != b.start ? a.start < b.start : a.end < b.end;
        });
        pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            if (pieces[i].start <= pieces[i - 1].end) {
                problem = "overlapping CDS pieces";
                return std::nullopt;
            }
        }
    }
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].start == pieces[i - 1].end + 1) {
            problem = "CDS pieces that touch, with no intron between them";
            return std::nullopt;
        }
    }
    // Bases before the reading frame are left out at the 5' end (the highest position on
    // the reverse strand), a piece that short going whole.
    for (int skip = transcript.leadingBases; skip > 0 && !pieces.empty();) {
        CdsSegment& first = record.strand == Strand::Forward ? pieces.front() : pieces.back();
        const std::int64_t length = first.end - first.start + 1;
        if (length <= skip) {
            skip -= static_cast<int>(length);
            if (record.strand == Strand::Forward) {
                pieces.erase(pieces.begin());
            } else {
                pieces.pop_back();
            }
            continue;
        }
        (record.strand == Strand::Forward ? first.start : first.end) +=
            record.strand == Strand::Forward ? skip : -skip;
        skip = 0;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (!pieces.empty() && (pieces.back().end > kMax || pieces.front().start < 0)) {
        problem = "positions beyond 2,147,483,647";
        return std::nullopt;
    }
    if (pieces.empty()) {
        problem = "no CDS piece";
        return std::nullopt;
    }
    return record;
}

// The transcript's exons in ascending order, pieces that touch or overlap made one (UTR
// rows meet the CDS rows they flank); from its CDS and UTRs where it has no exon rows.
// None when a piece ends before it starts (a BED block of negative size).
std::vector<CdsSegment> MergedExons(const TranscriptModel& transcript) {
    std::vector<CdsSegment> pieces = transcript.exons;
    if (pieces.empty() && !transcript.utrs.empty()) {
        pieces = transcript.cds;
        pieces.insert(pieces.end(), transcript.utrs.begin(), transcript.utrs.end());
    }
    if (std::any_of(pieces.begin(), pieces.end(),
                    [](const CdsSegment& piece) { return piece.end < piece.start; })) {
        return {};
    }
    std::sort(pieces.begin(), pieces.end(), [](const CdsSegment& a, const CdsSegment& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    // Merged in place: the pieces kept are the first `kept`.
    std::size_t kept = 0;
    for (const CdsSegment& piece : pieces) {
        if (kept > 0 && piece.start <= pieces[kept - 1].end + 1) {
            pieces[kept - 1].end = std::max(pieces[kept - 1].end, piece.end);
        } else {
            pieces[kept++] = piece;
        }
    }
    pieces.resize(kept);
    return pieces;
}

// Adds the transcript's exons to its record where they hold its CDS and add to it; says so
// where they do not hold it.
void AddExons(const TranscriptModel& transcript, GeneRecord& record,
              std::vector<TranscriptNote>& notes) {
    if (transcript.exons.empty() && transcript.utrs.empty()) {
        return;
    }
    std::vector<CdsSegment> exons = MergedExons(transcript);
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (exons.empty() || exons.front().start < 0 || exons.back().end > kMax ||
        exons == record.segments) {
        return;
    }
    if (!CdsWithinExons(record.segments, exons)) {
        notes.push_back({transcript.line, "exons that do not hold the CDS; written without them"});
        return;
    }
    record.exons = std::move(exons);
}

// The CDS's bases; for a non-coding record, its exons'.
std::int64_t CdsLength(const GeneRecord& record) {
    std::int64_t length = 0;
    for (const CdsSegment& piece : record.segments.empty() ? record.exons : record.segments) {
        length += piece.end - piece.start + 1;
    }
    return length;
}

// Every name written goes through here: a name that would break the header line (a
// decoded %0A, an escape byte) is made one line, and that is reported.
std::string WrittenName(std::string_view raw, std::size_t line, ImportReport& report) {
    CleanedName cleaned = CleanRecordName(raw);
    if (cleaned.controlsReplaced) {
        report.Add(line, cleaned.text + ": control characters in the name replaced by '_'");
    }
    return std::move(cleaned.text);
}

// The summary formats a gene's line ('#', the name, its length and counts) in 500
// characters; a name of up to this many bytes always leaves room for the rest.
constexpr std::size_t kMostNameBytes = 400;

// A record name the summary could not hold, cut to kMostNameBytes (not inside a UTF-8
// character) and reported.
void FitForSummary(std::string& name, std::size_t line, ImportReport& report) {
    if (name.size() <= kMostNameBytes) {
        return;
    }
    const std::size_t before = name.size();
    std::size_t cut = kMostNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    name.resize(cut);
    report.Add(line, name.substr(0, 40) + "...: name of " + WithThousands(before) +
                         " characters shortened to " + std::to_string(kMostNameBytes) +
                         " so that the summary can hold it");
}

// The gene's name as written: a blank name is no name, and the gene goes by its ID.
std::string GeneRecordName(const GeneModel& gene, ImportReport& report) {
    std::string name = WrittenName(gene.name, gene.line, report);
    if (name.empty()) {
        name = WrittenName(WithoutTypePrefix(gene.id), gene.line, report);
    }
    return name;
}

std::string TranscriptPart(const TranscriptModel& transcript) {
    return RecordName(WithoutTypePrefix(transcript.id), false);
}

void AddRecordsOf(GeneModel& gene, TranscriptChoice choice, const GeneList* wanted,
                  std::vector<GeneRecord>& records, ImportReport& report, bool codingExons) {
    if (gene.transcripts.empty()) {
        ++report.genesWithoutCds;
        if (wanted != nullptr) {
            report.Add(gene.line, RecordName(gene.name, false) + ": no CDS; left out");
        }
        return;
    }
    struct Usable {
        GeneRecord record;
        const TranscriptModel* transcript;
        std::vector<TranscriptNote> notes;
    };
    const std::string name = GeneRecordName(gene, report);
    const auto label = [&](const TranscriptModel& transcript) {
        return name + "|" + TranscriptPart(transcript);
    };
    std::vector<Usable> usable;
    for (const TranscriptModel& transcript : gene.transcripts) {
        std::string problem;
        std::size_t line = 0;
        std::optional<GeneRecord> record = ToRecord(transcript, problem, line);
        if (!record) {
            std::string text = gene.transcripts.size() > 1 ? label(transcript) : name;
            text += ": ";
            text += problem;
            text += "; skipped";
            report.Add(line, std::move(text));
            continue;
        }
        usable.push_back({std::move(*record), &transcript, {}});
    }
    if (usable.empty()) {
        ++report.genesSkipped;
        return;
    }
    // A header line without a name is a record the parser skips: say so here instead.
    if (name.empty()) {
        ++report.genesSkipped;
        report.Add(gene.line, "gene without a name or ID; skipped");
        return;
    }
    std::vector<Usable*> chosen;
    if (choice == TranscriptChoice::Longest &&
        std::any_of(usable.begin(), usable.end(),
                    [](const Usable& one) { return !one.record.segments.empty(); })) {
        // A gene with a coding transcript is drawn from one of those.
        std::erase_if(usable, [](const Usable& one) { return one.record.segments.empty(); });
    }
    if (choice == TranscriptChoice::Longest) {
        // The longest complete CDS; a 5'-partial one only when no complete one exists.
        Usable* best = nullptr;
        Usable* longest = &usable.front();
        for (Usable& candidate : usable) {
            const bool complete = candidate.transcript->leadingBases == 0;
            if (complete &&
                (best == nullptr || CdsLength(candidate.record) > CdsLength(best->record))) {
                best = &candidate;
            }
            if (CdsLength(candidate.record) > CdsLength(longest->record)) {
                longest = &candidate;
            }
        }
        if (best == nullptr) {
            best = longest;
            if (usable.size() > 1) {
                report.Add(gene.line,
                           name + ": no complete CDS; the longest 5' partial one written");
            }
        } else if (longest->transcript->leadingBases != 0 &&
                   CdsLength(longest->record) > CdsLength(best->record)) {
            report.Add(gene.line, name + ": a longer 5' partial CDS (" +
                                      TranscriptPart(*longest->transcript) +
                                      ") passed over for a complete one");
        }
        best->record.name = name;
        chosen.push_back(best);
    } else {
        for (Usable& candidate : usable) {
            // A transcript named as its gene (its own gene, with no gene row above it) is not
            // written twice over: "orphan", not "orphan|orphan".
            const std::string part = WrittenName(WithoutTypePrefix(candidate.transcript->id),
                                                 candidate.transcript->line, report);
            candidate.record.name = part == name ? name : name + "|" + part;
            chosen.push_back(&candidate);
        }
    }
    for (Usable* one : chosen) {
        // Exons only for the transcripts written: they take no part in the choice.
        if (codingExons && !one->record.segments.empty()) {
            AddExons(*one->transcript, one->record, one->notes);
        }
        FitForSummary(one->record.name, one->transcript->line, report);
        if (one->transcript->leadingBases > 0) {
            report.Add(gene.line, one->record.name + ": 5' partial CDS: " +
                                      std::to_string(one->transcript->leadingBases) +
                                      " leading bases left out so the phases follow the reading "
                                      "frame");
        }
        for (const TranscriptNote& note : one->transcript->notes) {
            report.Add(note.line, one->record.name + ": " + note.text);
        }
        for (const TranscriptNote& note : one->notes) {
            report.Add(note.line, one->record.name + ": " + note.text);
        }
        if (one->record.segments.empty()) {
            ++report.nonCodingWritten;
        }
        records.push_back(std::move(one->record));
        ++report.recordsWritten;
    }
    ++report.genesWritten;
}

}  // namespace

std::vector<GeneRecord> SelectRecords(std::vector<GeneModel>& genes, const GeneList* wanted,
                                      TranscriptChoice choice, ImportReport& report,
                                      bool codingExons) {
    std::vector<GeneRecord> records;
    if (wanted == nullptr) {
        for (GeneModel& gene : genes) {
            AddRecordsOf(gene, choice, wanted, records, report, codingExons);
        }
        return records;
    }
    for (const GeneList::Repeat& repeat : wanted->Repeats()) {
        report.AddForGeneList(repeat.line, repeat.name + ": listed again (first on line " +
                                               std::to_string(repeat.firstLine) +
                                               "); written once");
    }
    // What each entry names, as written and but for letter case: whole genes (by name or
    // ID) and single transcripts (by ID), in file order.
    struct Hit {
        GeneModel* gene;
        const TranscriptModel* transcript;  // null: the whole gene
        bool operator==(const Hit&) const = default;
    };
    const std::size_t entries = wanted->Entries().size();
    std::vector<std::vector<Hit>> exact(entries);
    std::vector<std::vector<Hit>> folded(entries);
    const auto add = [](std::vector<Hit>& hits, const Hit& hit) {
        if (std::find(hits.begin(), hits.end(), hit) == hits.end()) {
            hits.push_back(hit);
        }
    };
    const auto match = [&](std::string_view key, const Hit& hit) {
        if (key.empty()) {
            return;
        }
        if (const std::size_t entry = wanted->Find(key); entry != GeneList::npos) {
            add(exact[entry], hit);
        }
        for (const std::size_t entry : wanted->FindFolded(key)) {
            add(folded[entry], hit);
        }
    };
    for (GeneModel& gene : genes) {
        match(gene.name, {&gene, nullptr});
        for (std::string_view key : GeneList::IdKeys(gene.id)) {
            match(key, {&gene, nullptr});
        }
        for (const TranscriptModel& transcript : gene.transcripts) {
            for (std::string_view key : GeneList::IdKeys(transcript.id)) {
                match(key, {&gene, &transcript});
            }
        }
    }
    // A gene (or transcript) named by several entries goes where it is first named.
    std::vector<const GeneModel*> writtenGenes;
    std::vector<const TranscriptModel*> writtenTranscripts;
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const GeneList::Entry& asked = wanted->Entries()[entry];
        const bool caseAside = exact[entry].empty();
        const std::vector<Hit>& hits = caseAside ? folded[entry] : exact[entry];
        if (hits.empty()) {
            report.AddForGeneList(asked.line, asked.name + ": not found");
            continue;
        }
        for (const Hit& hit : hits) {
            const bool wholeGeneToo =
                hit.transcript != nullptr &&
                std::find(hits.begin(), hits.end(), Hit{hit.gene, nullptr}) != hits.end();
            if (wholeGeneToo ||
                std::find(writtenGenes.begin(), writtenGenes.end(), hit.gene) !=
                    writtenGenes.end() ||
                (hit.transcript != nullptr &&
                 std::find(writtenTranscripts.begin(), writtenTranscripts.end(), hit.transcript) !=
                     writtenTranscripts.end())) {
                continue;
            }
            if (caseAside) {
                const std::string matched = hit.transcript != nullptr
                                                ? RecordName(hit.transcript->id, false)
                                                : RecordName(hit.gene->name, false);
                report.AddForGeneList(asked.line, asked.name + ": matched " + matched +
                                                      " without regard to letter case");
            }
            if (hit.transcript == nullptr) {
                writtenGenes.push_back(hit.gene);
                AddRecordsOf(*hit.gene, choice, wanted, records, report, codingExons);
            } else {
                // The transcript asked for alone, named GENE|TRANSCRIPT in either mode.
                writtenTranscripts.push_back(hit.transcript);
                GeneModel one;
                one.name = hit.gene->name;
                one.id = hit.gene->id;
                one.line = hit.gene->line;
                one.transcripts.push_back(*hit.transcript);
                AddRecordsOf(one, TranscriptChoice::All, wanted, records, report, codingExons);
            }
        }
    }
    return records;
}

}  // namespace qv::import
