#pragma once

#include <array>
#include <cstdint>

#include "diagram/diagramrenderer.h"
#include "drawing/surface.h"

namespace qv {

// What the legend explains besides the colours: the marks the picture has.
struct LegendNotes {
    bool phaseDigits = false;  // the digit over each intron
    bool strandMarks = false;  // the arrow and sign after each row
};

// The legend's band under the bottom ruler: four keys (the exon colour, then the
// intron colour of phase 0, 1 and 2), and for a diagram with untranslated parts two more (the
// UTR and the UTR intron colour), each a swatch shaped like what it stands for and a label
// in the ruler font, then a note for each mark drawn; a key or note that would pass the
// figure's right edge starts a new line.
struct LegendLayout {
    static constexpr int kKeys = 4;
    static constexpr int kUtrKeys = 2;
    static constexpr int kNotes = 2;
    int keyCount = kKeys;
    std::int64_t top = 0;  // the band's top: where the diagram without a legend ends
    int height = 0;
    int right = 0;  // the band's right edge, its right margin included
    std::array<int, kKeys + kUtrKeys> swatchLeft{};
    std::array<int, kKeys + kUtrKeys> labelLeft{};
    std::array<int, kKeys + kUtrKeys>
        lineTop{};  // from the band's top: keys go on a new line to fit
    int swatchWidth = 0;
    std::array<const char*, kNotes> notes{};  // the notes drawn, the first `noteCount`
    std::array<int, kNotes> noteLeft{};
    std::array<int, kNotes> noteLineTop{};  // from the band's top, as lineTop
    int noteCount = 0;
};

// The keys' labels, in order.
const char* LegendLabel(int key);
// The notes' texts.
extern const char* const kPhaseDigitNote;
extern const char* const kStrandMarkNote;

// Lays the legend out for a diagram of `geneCount` rows, measuring the labels on `measure`
// in the ruler font the render would use. Leaves the ruler font selected.
// With `maxRight` set, a key that would end past it starts a new line.
LegendLayout LayOutLegend(drawing::Surface& measure, const DiagramLayout& layout,
                          std::size_t geneCount, const RenderMeasures& m, LegendNotes notes = {},
                          int maxRight = 0);

// Draws the legend; the surface's pen, brush, font and alignment are put back.
void DrawLegend(drawing::Surface& surface, const LegendLayout& legend, const RenderMeasures& m,
                drawing::Color exonColor, const std::array<drawing::Color, 3>& phaseColors,
                drawing::Color utrColor = {}, drawing::Color utrIntronColor = {});

}  // namespace qv
