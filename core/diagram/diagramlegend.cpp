/*
 * Places and paints the key below a gene diagram in two passes. LayOutLegend measures the texts
 * and records where each swatch, label and note goes, wrapping at a given right edge; DrawLegend
 * paints from those positions without measuring widths again. Both passes therefore need the same
 * RenderMeasures, since a different font size would make labels overrun the room kept for them.
 * Positions across are absolute, while line offsets count from the band's top.
 */
#include "diagram/diagramlegend.h"

#include <algorithm>

#include "common/geometry.h"

namespace qv {

namespace {

// DrawLegend picks colours and heights by index in this order, so reordering labels means changing
// both choices there.
constexpr const char* kLabels[LegendLayout::kKeys + LegendLayout::kUtrKeys] = {
    "Exon", "Intron, phase 0", "Intron, phase 1", "Intron, phase 2", "UTR", "UTR intron"};

// Shared by both passes, so the widths measured are those of the text drawn.
drawing::Font LegendFont(const RenderMeasures& m, int pixelsPerInchY) {
    return drawing::Font::FromPointSize("Arial", m.rulerFontSize, pixelsPerInchY);
}

}  // namespace

// LegendLayout keeps bare pointers to these texts, which works because string literals last as
// long as the program.
const char* const kPhaseDigitNote = "0, 1, 2 over an intron: its phase";
const char* const kStrandMarkNote = "Arrow, + or -: drawn 5' to 3', on the + or - strand";

// An out-of-range key gives the nearest label: -1 gives "Exon", 9 gives "UTR intron".
const char* LegendLabel(int key) {
    return kLabels[std::clamp(key, 0, LegendLayout::kKeys + LegendLayout::kUtrKeys - 1)];
}

LegendLayout LayOutLegend(drawing::Surface& measure, const DiagramLayout& layout,
                          std::size_t geneCount, const RenderMeasures& m, LegendNotes notes,
                          int maxRight) {
    const int L = layout.m_nLineHeight;
    LegendLayout legend;
    legend.keyCount =
        layout.m_bUtrs ? LegendLayout::kKeys + LegendLayout::kUtrKeys : LegendLayout::kKeys;
    legend.top = layout.Height(geneCount);
    // One line's height while the loops run, as they add it to lineTop at each wrap; the earlier
    // lines are added only at the end.
    legend.height = (3 * L) / 2;
    legend.swatchWidth = std::max(8, (3 * m.exonHeight) / 2);
    measure.SelectFont(LegendFont(m, m.ppi));
    const int gap = std::max(3, L / 4);
    const int spacing = std::max(8, L);
    int x = L / 2;
    int lineTop = 0;
    int right = 0;
    for (int key = 0; key < legend.keyCount; ++key) {
        const std::size_t k = static_cast<std::size_t>(key);
        const int label = measure.GetTextExtent(kLabels[key]).cx;
        // The x > L / 2 test keeps an item too wide for any line where it is, rather than leaving
        // an empty line above it. With L = 16, swatch 18, gap 4, label 25 and maxRight 200, a key
        // at x = 150 would need 205, so it moves to x = 8, 24 pixels lower.
        if (maxRight > 0 && x > L / 2 && x + legend.swatchWidth + gap + label + L / 2 > maxRight) {
            x = L / 2;
            lineTop += legend.height;
        }
        legend.lineTop[k] = lineTop;
        legend.swatchLeft[k] = x;
        x += legend.swatchWidth + gap;
        legend.labelLeft[k] = x;
        x += label;
        // Taken before the spacing is added, so the band ends at its widest line's text, not at
        // the gap after it.
        right = std::max(right, x);
        x += spacing;
    }
    // Notes continue on the last key's line if they fit.
    for (const char* note : {notes.phaseDigits ? kPhaseDigitNote : nullptr,
                             notes.strandMarks ? kStrandMarkNote : nullptr}) {
        if (note != nullptr) {
            const int width = measure.GetTextExtent(note).cx;
            if (maxRight > 0 && x > L / 2 && x + width + L / 2 > maxRight) {
                x = L / 2;
                lineTop += legend.height;
            }
            const auto n = static_cast<std::size_t>(legend.noteCount++);
            legend.notes[n] = note;
            legend.noteLeft[n] = x;
            legend.noteLineTop[n] = lineTop;
            x += width;
            right = std::max(right, x);
            x += spacing;
        }
    }
    legend.right = right + L / 2;
    legend.height += lineTop;
    return legend;
}

void DrawLegend(drawing::Surface& surface, const LegendLayout& legend, const RenderMeasures& m,
                drawing::Color exonColor, const std::array<drawing::Color, 3>& phaseColors,
                drawing::Color utrColor, drawing::Color utrIntronColor) {
    surface.BeginPart(drawing::Surface::Part::Legend, "legend");
    // The middle of an exon box in a row starting at the band's top, so swatches and text sit as
    // they would in a gene row.
    const std::int64_t centre = legend.top + m.exonOffset + m.exonHeight / 2;
    const drawing::Font oldFont = surface.SelectFont(LegendFont(m, m.ppi));
    const drawing::TextMetrics metrics = surface.GetTextMetrics();
    for (int key = 0; key < legend.keyCount; ++key) {
        const std::size_t k = static_cast<std::size_t>(key);
        // Keys 1 to 3 take phaseColors[0] to [2]; the UTR colours are reached only when the layout
        // counted six keys.
        const drawing::Color color = key == 0                     ? exonColor
                                     : key < LegendLayout::kKeys  ? phaseColors[k - 1]
                                     : key == LegendLayout::kKeys ? utrColor
                                                                  : utrIntronColor;
        const int height = key == 0                     ? m.exonHeight
                           : key == LegendLayout::kKeys ? std::max(1, m.exonHeight / 2)
                                                        : m.intronHeight;
        const std::int64_t lineCentre = centre + legend.lineTop[k];
        // Every swatch is centred on its line whatever its height: exon height 12 starts 6 above
        // the centre, intron height 2 starts 1 above.
        const std::int64_t top = lineCentre - height / 2;
        const drawing::Pen oldPen = surface.SelectPen(drawing::Pen::Solid(color));
        const drawing::Brush oldBrush = surface.SelectBrush(drawing::Brush::Solid(color));
        surface.Rectangle(Rect{legend.swatchLeft[k], ClampToInt(top),
                               legend.swatchLeft[k] + legend.swatchWidth,
                               ClampToInt(top + height)});
        surface.SelectBrush(oldBrush);
        surface.SelectPen(oldPen);
        const unsigned oldAlign = surface.SetTextAlign(drawing::TA_TOP | drawing::TA_LEFT);
        surface.TextOut(Point{legend.labelLeft[k], ClampToInt(lineCentre - metrics.height / 2)},
                        kLabels[key]);
        surface.SetTextAlign(oldAlign);
    }
    const unsigned oldAlign = surface.SetTextAlign(drawing::TA_TOP | drawing::TA_LEFT);
    for (int n = 0; n < legend.noteCount; ++n) {
        const std::size_t k = static_cast<std::size_t>(n);
        surface.TextOut(Point{legend.noteLeft[k],
                              ClampToInt(centre + legend.noteLineTop[k] - metrics.height / 2)},
                        legend.notes[k]);
    }
    surface.SetTextAlign(oldAlign);
    surface.SelectFont(oldFont);
    surface.EndPart();
}

}  // namespace qv
