#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/surface.h"
#include "model/genestruct.h"

namespace qv {

struct ShortenedGap;

// Turns a scaled size into a whole number of pixels: x + 0.5 in double precision, back to
// single precision, truncated toward zero, and 1 in place of 0. Every width and height the
// diagram derives from a scale goes through it, so nothing is narrower than one pixel.
int RoundToPixels(float x);

// The name font a new or opened document starts with: 12-point "Fixedsys".
drawing::Font DefaultNameFont();

// How rows line up. Row: each row from its own start (a plain gene's first coding base, a
// transcript's first base, a group's first transcription start); StartCodon, StopCodon:
// every row's first or last coding base in one column; Genome: every row on one axis of
// the sequence's coordinates, lowest at the left (for records on one sequence).
enum class RowAlignment { Row, StartCodon, StopCodon, Genome };

// The layout measures that every update recomputes from the genes and the name font.
struct DiagramLayout {
    // The size the pane shows while there is nothing to draw.
    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 600;
    // Pixels per ruler unit at scale 1.0.
    static constexpr int kUnitPixelsAtScale1 = 40;

    int m_nLineHeight = 0;  // L: text height + external leading of the name font
    int m_nMaxLength = 0;   // longest full length in bp; 0 means nothing to draw
    int m_nNameWidth = 0;   // W: extent of 16 capital A in the name font
    int m_nUnit = 1000;     // bp per ruler unit, 100 or 1000
    // Introns longer than this many bp are drawn this long, with a break mark, and the
    // rulers give way to a scale bar; 0 draws every intron at its true length.
    int m_nIntronCap = 0;
    bool m_bUtrs = false;  // some gene has transcript exons (the legend's UTR keys)
    // Chosen by the caller before UpdateLayout, which keeps it.
    RowAlignment m_align = RowAlignment::Row;
    // Set by UpdateLayout for the alignment: the most bases any row has before its start
    // or stop codon, or the lowest coordinate of all (Genome).
    std::int64_t m_nAlignLead = 0;
    // Genome alignment with shortened introns: the gaps between all rows' exons (genomic
    // coordinates) over the cap they were found for, shared by every row (see
    // ShortenGenomeAxis); rows are not shortened while the cap differs.
    std::shared_ptr<const std::vector<ShortenedGap>> m_pGenomeGaps;
    int m_nGenomeGapsCap = 0;

    bool HasDrawing() const { return m_nMaxLength > 0; }
    // The length an intron of `length` bp is drawn at.
    int DrawnIntronLength(int length) const {
        return m_nIntronCap > 0 && length > m_nIntronCap ? m_nIntronCap : length;
    }
    // U: pixels of one ruler unit, RoundToPixels(scale * 40).
    static int UnitPixels(float scale);
    // Where `units` ruler units end, in pixels from the ruler's start, at the scale every
    // element is drawn at (scale * 40 pixels a unit), rounded to the nearest pixel: units * U
    // wherever scale * 40 is whole.
    static std::int64_t UnitOffset(std::int64_t units, float scale);
    // W + UnitOffset(m_nMaxLength / m_nUnit + 2), in 64 bits so that no scale overflows it:
    // U * (m_nMaxLength / m_nUnit + 2) + W wherever scale * 40 is whole. The picture may be
    // wider still where a row's rounded elements reach further (see DiagramWidth).
    std::int64_t Width(float scale) const;
    // (geneCount + 3) rows of (3 * L) / 2, the pitch of the gene rows, in 64 bits.
    std::int64_t Height(std::size_t geneCount) const;
};

// What an update of the diagram pane found; the pane acts on it.
enum class LayoutOutcome {
    // Not parsed, or no genes: reset the scale to 1.0 and "100%", release the picture;
    // no invalidation.
    NoGenes,
    // Parsed genes whose full lengths are all 0: keep the default size, invalidate nothing.
    AllLengthsZero,
    // Laid out: size the pane to Width x Height and render afresh on the next paint.
    LaidOut,
};

// The layout steps of an update: sets m_nMaxLength to 0, then, for parsed genes, finds the
// longest gene, picks the unit (100 up to 4000 bp, else 1000) and measures the name font
// on `measure` (line height and the width of 16 capital A). Leaves m_nUnit, L and W alone
// when it finds nothing to draw. `measure` keeps the name font selected afterwards.
LayoutOutcome UpdateLayout(DiagramLayout& layout, const GeneArray& genes, bool parsed,
                           const drawing::Font& nameFont, drawing::Surface& measure);

}  // namespace qv
