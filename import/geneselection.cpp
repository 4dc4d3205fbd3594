/*
 * Turns gene models into the records to be written and reports what is left out. SelectRecords
 * sets the order, that of the file or that of the gene list, and hands each selected gene to
 * AddRecordsOf. There every transcript goes through ToRecord, which checks its pieces and puts
 * them in ascending order, and then AddExons; the longest or all of the usable ones are named and
 * moved into the result. Exon checks and lengths work on the record's ordered pieces, so ToRecord
 * must come first.
 */
#include "import/geneselection.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "import/names.h"

namespace qv::import {

namespace {

// The transcript's pieces as a record in ascending order, or the reason it cannot be one.
std::optional<GeneRecord> ToRecord(const TranscriptModel& transcript, std::string& problem,
                                   std::size_t& problemLine) {
    problemLine = transcript.problemLine != 0 ? transcript.problemLine : transcript.line;
    if (!transcript.problem.empty()) {
        problem = transcript.problem;
        return std::nullopt;
    }
    GeneRecord record;
    record.strand = transcript.strand;
    record.segments = transcript.cds;
    std::vector<CdsSegment>& pieces = record.segments;
    // These pieces are checked in the order they were given instead of being sorted, so that a
    // wrong order is reported and not hidden. On the reverse strand that order descends, 500..600
    // then 100..200, and reversing it makes it ascend.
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
        // Ordering by start and then end puts equal pieces side by side, as std::unique needs.
        // AddCdsRow drops only immediate repeats, so others can still be present here.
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
        // Both ends belong to a piece, so 100..200 and 201..300 leave no base between them. The
        // comparison with the neighbour is enough because both branches above leave the pieces in
        // ascending order.
        if (pieces[i].start == pieces[i - 1].end + 1) {
            problem = "CDS pieces that touch, with no intron between them";
            return std::nullopt;
        }
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // With the pieces ascending and not overlapping, the first start and the last end bound them
    // all. The test for empty protects front and back, as an empty list is only turned away below.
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
std::vector<CdsSegment> MergedExons(const TranscriptModel& transcript) {
    std::vector<CdsSegment> pieces = transcript.exons;
    if (pieces.empty() && !transcript.utrs.empty()) {
        pieces = transcript.cds;
        pieces.insert(pieces.end(), transcript.utrs.begin(), transcript.utrs.end());
    }
    std::sort(pieces.begin(), pieces.end(), [](const CdsSegment& a, const CdsSegment& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    std::vector<CdsSegment> merged;
    for (const CdsSegment& piece : pieces) {
        // The + 1 also joins pieces that merely touch: a UTR 100..150 and a CDS 151..300 become
        // 100..300.
        if (!merged.empty() && piece.start <= merged.back().end + 1) {
            // The maximum is needed for a piece inside the one before: 100..300 followed by
            // 150..200 must still end at 300.
            merged.back().end = std::max(merged.back().end, piece.end);
        } else {
            merged.push_back(piece);
        }
    }
    return merged;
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
    // Exons equal to the CDS pieces add nothing, so the record goes without them. Positions out of
    // range also leave them out, here without a note.
    if (exons.empty() || exons.front().start < 0 || exons.back().end > kMax ||
        exons == record.segments) {
        return;
    }
    if (!CdsWithinExons(record.segments, exons)) {
        // Held back in notes and not reported at once: the record has no name yet, and its
        // transcript may not be chosen.
        notes.push_back({transcript.line, "exons that do not hold the CDS; written without them"});
        return;
    }
    record.exons = std::move(exons);
}

std::int64_t CdsLength(const GeneRecord& record) {
    std::int64_t length = 0;
    for (const CdsSegment& piece : record.segments) {
        // Both ends count, so 100..200 is 101 bases long.
        length += piece.end - piece.start + 1;
    }
    return length;
}

std::string TranscriptLabel(const GeneModel& gene, const TranscriptModel& transcript) {
    return gene.name + "|" + RecordName(WithoutTypePrefix(transcript.id), false);
}

// Writes one gene. It adds to exactly one of genesWithoutCds, genesSkipped and genesWritten, while
// recordsWritten grows with each record. One usable transcript is enough for the gene to be
// written; the others are reported and passed over.
void AddRecordsOf(GeneModel& gene, TranscriptChoice choice, const GeneList* wanted,
                  std::vector<GeneRecord>& records, ImportReport& report) {
    if (gene.transcripts.empty()) {
        ++report.genesWithoutCds;
        // With a list the user asked for this gene by name, so it gets a line of its own; in an
        // import of all genes it is only counted.
        if (wanted != nullptr) {
            report.Add(gene.line, gene.name + ": no CDS; left out");
        }
        return;
    }
    struct Usable {
        GeneRecord record;
        const TranscriptModel* transcript;
        std::vector<TranscriptNote> notes;
    };
    std::vector<Usable> usable;
    for (const TranscriptModel& transcript : gene.transcripts) {
        std::string problem;
        std::size_t line = 0;
        std::optional<GeneRecord> record = ToRecord(transcript, problem, line);
        if (!record) {
            std::string text =
                gene.transcripts.size() > 1 ? TranscriptLabel(gene, transcript) : gene.name;
            text += ": ";
            text += problem;
            text += "; skipped";
            report.Add(line, std::move(text));
            continue;
        }
        std::vector<TranscriptNote> notes;
        AddExons(transcript, *record, notes);
        usable.push_back({std::move(*record), &transcript, std::move(notes)});
    }
    // The reason for each transcript has been reported in the loop above, so only the counter is
    // left to change.
    if (usable.empty()) {
        ++report.genesSkipped;
        return;
    }
    const std::string name = RecordName(gene.name, false);
    // A header line without a name is a record the parser skips: say so here instead.
    if (name.empty()) {
        ++report.genesSkipped;
        report.Add(gene.line, "gene without a name or ID; skipped");
        return;
    }
    // Pointers into usable are taken only now that it has stopped growing, since push_back may
    // move its elements.
    std::vector<Usable*> chosen;
    if (choice == TranscriptChoice::Longest) {
        Usable* best = &usable.front();
        for (Usable& candidate : usable) {
            // Lengths are CDS bases without introns. The comparison is strict, so a tie goes to
            // the transcript that comes first: of 300, 450 and 450 the second is chosen.
            if (CdsLength(candidate.record) > CdsLength(best->record)) {
                best = &candidate;
            }
        }
        best->record.name = name;
        chosen.push_back(best);
    } else {
        for (Usable& candidate : usable) {
            // A transcript named as its gene (its own gene, with no gene row above it) is not
            // written twice over: "orphan", not "orphan|orphan".
            const bool sameName =
                RecordName(WithoutTypePrefix(candidate.transcript->id), false) == gene.name;
            candidate.record.name = sameName ? name : TranscriptLabel(gene, *candidate.transcript);
            chosen.push_back(&candidate);
        }
    }
    // Notes are reported for chosen transcripts only, and after the naming above because each line
    // begins with the record's name.
    for (Usable* one : chosen) {
        for (const TranscriptNote& note : one->transcript->notes) {
            report.Add(note.line, one->record.name + ": " + note.text);
        }
        for (const TranscriptNote& note : one->notes) {
            report.Add(note.line, one->record.name + ": " + note.text);
        }
        // The move must stay behind the two loops, which still read the record's name.
        records.push_back(std::move(one->record));
        ++report.recordsWritten;
    }
    ++report.genesWritten;
}

}  // namespace

// Returns the records in file order, or in list order when wanted is given. Genes that match no
// entry of the list are passed over without a report.
std::vector<GeneRecord> SelectRecords(std::vector<GeneModel>& genes, const GeneList* wanted,
                                      TranscriptChoice choice, ImportReport& report) {
    std::vector<GeneRecord> records;
    if (wanted == nullptr) {
        for (GeneModel& gene : genes) {
            AddRecordsOf(gene, choice, wanted, records, report);
        }
        return records;
    }
    // Genes by list entry; a gene named twice on the list (by name and by ID) goes
    // where it is first named.
    std::vector<std::vector<GeneModel*>> byEntry(wanted->Entries().size());
    for (GeneModel& gene : genes) {
        const std::size_t entry = wanted->FindGene(gene.name, gene.id);
        if (entry != GeneList::npos) {
            // Several genes can match one entry, for example by a shared name; all of them are
            // written, in file order within that entry.
            byEntry[entry].push_back(&gene);
        }
    }
    for (std::size_t entry = 0; entry < byEntry.size(); ++entry) {
        const GeneList::Entry& asked = wanted->Entries()[entry];
        // With a gene's name as entry 0 and its ID as entry 1, FindGene gives 0, so entry 1 is
        // empty although the gene was found.
        if (byEntry[entry].empty()) {
            // Not found, unless written under an earlier entry (its name and its ID both
            // listed).
            const bool listedEarlier = std::any_of(genes.begin(), genes.end(), [&](auto& gene) {
                return gene.name == asked.name || gene.id == asked.name ||
                       WithoutTypePrefix(gene.id) == asked.name;
            });
            if (!listedEarlier) {
                report.AddForGeneList(asked.line, asked.name + ": not found");
            }
            continue;
        }
        for (GeneModel* gene : byEntry[entry]) {
            AddRecordsOf(*gene, choice, wanted, records, report);
        }
    }
    return records;
}

}  // namespace qv::import
