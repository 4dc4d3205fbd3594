#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagram/diagramlayout.h"
#include "model/genestruct.h"

namespace qv {

// A part of a transcript outside its CDS as a row draws it: an untranslated piece of an
// exon, an exon of a non-coding transcript, or an intron with untranslated exons on one
// side or both. Ends in the gene's reading direction, as for exons.
struct UtrPart {
    enum class Kind { FivePrime, ThreePrime, Intron, NonCoding };
    Kind kind = Kind::FivePrime;
    int start = 0;
    int end = 0;
    int length = 0;
};

// An exon of the row as a whole (all its parts), visited after them: its number among the
// row's exons and, for an exon with coding bases, among the coding exons (else 0).
struct ExonLabel {
    int number = 0;
    int codingNumber = 0;
};

// A stretch between exons, along the reading direction, that a row with shortened introns
// draws shorter: `length` bases drawn as `drawn`. `removedBefore` is what the gaps before it
// take out.
struct ShortenedGap {
    std::int64_t start = 0;
    std::int64_t length = 0;
    std::int64_t drawn = 0;
    std::int64_t removedBefore = 0;
};

// Where a row's bases go. A plain gene (its CDS alone, in no group) is drawn element after
// element from the name column as it always was; a row with transcript exons, or one of a
// group of transcripts, places each base by its distance from an origin, so that rows that
// share an origin share their positions to the pixel.
struct RowAxis {
    bool placed = false;
    bool complement = false;
    // The position, along the reading direction (the coordinate, negated on the complement
    // strand), drawn at the row's left end; with genomic set, the coordinate itself; with
    // gaps, a position as Shortened gives it.
    std::int64_t origin = 0;
    bool genomic = false;
    // One of a group's rows: its name shows the gene's part on the group's first row only,
    // and each row's transcript beside it.
    bool grouped = false;
    bool groupFirst = false;
    std::size_t groupNameLength = 0;
    // The row's place in its group and the group's rows (1 outside a group).
    std::size_t groupIndex = 0;
    std::size_t groupRows = 1;
    // With shortened introns: the gaps of the union of the exons of the rows that share this
    // axis (the group's, the row's own, or on the genome every row's) longer than the cap, in
    // order (on the genome in coordinates); none otherwise.
    // Every row of a group shortens the same stretches, so a shared exon keeps its column.
    std::shared_ptr<const std::vector<ShortenedGap>> gaps;
    bool HasGaps() const { return gaps != nullptr && !gaps->empty(); }

    // The position `along` (as origin) once the gaps before it are shortened; a position
    // inside a gap is scaled down with it.
    std::int64_t Shortened(std::int64_t along) const;
    // True when something between `lo` and `hi` (along, both inside) is drawn shorter.
    bool ShortensBetween(std::int64_t lo, std::int64_t hi) const {
        return HasGaps() && Shortened(hi) - Shortened(lo) != hi - lo;
    }
};

// The name a row shows: GENE|TRANSCRIPT in a group as "GENE TRANSCRIPT" on its first row
// and with the gene's part blank on the others; any other row's own name.
std::string RowName(const std::string& name, const RowAxis& axis);

// True when the gene runs on the complement strand.
bool IsComplementGene(const GeneStruct& gene);

// The axis of row g under the layout's alignment. Row alignment: rows next to each other
// named GENE|TRANSCRIPT with one GENE and one strand form a group whose rows start at the
// group's first transcription start.
RowAxis AxisOf(const GeneArray& genes, std::size_t g, const DiagramLayout& layout);

// AxisOf for every row, in one pass: a group's rows share the axis (and its gaps) found for
// its first row.
std::vector<RowAxis> AxesOf(const GeneArray& genes, const DiagramLayout& layout);

// The bases from row g's left end to the far end of what it draws.
std::int64_t DrawnSpan(const GeneArray& genes, std::size_t g, const DiagramLayout& layout);
// The same for a gene and the axis AxisOf gave its row.
std::int64_t DrawnSpan(const GeneStruct& gene, const RowAxis& axis);

// With the genome alignment and shortened introns, finds the gaps over the cap between the
// exons of all rows, which then share them (DiagramLayout::m_pGenomeGaps); else clears them.
// Call again when the cap or the genes change.
void ShortenGenomeAxis(DiagramLayout& layout, const GeneArray& genes);

// DiagramLayout::m_nAlignLead for an alignment; with `intronCap`, the leads as drawn with
// introns over it shortened (a lead taken without is never shorter, so it also serves).
std::int64_t AlignmentLead(const GeneArray& genes, RowAlignment align, int intronCap = 0);

}  // namespace qv
