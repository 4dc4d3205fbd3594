#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/renderprogress.h"
#include "diagram/diagramlayout.h"
#include "diagram/diagramsettings.h"
#include "diagram/elementboxes.h"
#include "diagram/renderoptions.h"
#include "diagram/rowaxis.h"
#include "drawing/surface.h"
#include "model/genestruct.h"

namespace qv {

// The measures of one render, derived from the layout, the scale and the name font's size.
struct RenderMeasures {
    int nameFontSize = 0;   // name font size in tenths of a point
    int rulerFontSize = 0;  // ruler font size in tenths of a point
    int phaseFontSize = 0;  // phase font size in tenths of a point
    int unitPixels = 0;     // pixels per ruler unit, rounded
    float scale = 1.0f;     // the scale the elements and the ruler's ticks are placed at
    int ppi = 96;           // the resolution the fonts' point sizes are read at
    int rulerUnits = 0;     // ruler units, rounded up
    int tickHeight = 0;     // tick height
    int topRulerY = 0;      // y of the top ruler line
    int firstRowY = 0;      // top of the first gene row
    int pitch = 0;          // from one row's top to the next
    int exonHeight = 0;     // exon box height (even)
    int intronHeight = 0;   // intron bar height
    int exonOffset = 0;     // row top to exon box top
    int intronOffset = 0;   // row top to intron bar top

    // `pixelsPerInchY` is the resolution the name font's size is read at (the paint surface).
    // A figure's options may set the label and digit sizes.
    static RenderMeasures Of(const DiagramLayout& layout, float scale,
                             const drawing::Font& nameFont, int pixelsPerInchY,
                             const RenderOptions& options = {});
};

// Width in pixels of an exon or intron of `length` bp: RoundToPixels of
// length * 40 * scale / unit, the product length * 40 taken in 64 bits.
int ElementWidth(int length, float scale, int unit);

// The widest gene row as a render at `scale` draws it: its elements' widths summed, each
// rounded on its own, without the name column.
std::int64_t WidestRow(const GeneArray& genes, const DiagramLayout& layout, float scale);

// The width of the diagram's picture: the layout's Width, or, where the rows' rounded
// elements reach further than the ruler, the widest row and one ruler unit beside the name
// column.
std::int64_t DiagramWidth(const GeneArray& genes, const DiagramLayout& layout, float scale);

// Draws the whole diagram (white fill, top ruler, one row per gene, bottom ruler) onto one
// surface and, with `boxes` given, stores every exon's and intron's box there (laid out afresh
// for genes). To reach the bitmap and the recording call for call, pass a surface that
// forwards to both.
//
// With `exposed` set, only the calls that can touch that box (diagram coordinates) are made,
// for painting part of a diagram too large for one bitmap; every element's box is still
// stored. Pixels inside `exposed` come out as in a whole render.
//
// Draws nothing when the layout has nothing to draw. Leaves the surface with a one-pixel black
// pen, top-left alignment and the name font selected.
//
// With `progress` set, it is told how far the render has come every few thousand steps; when
// it answers false the render stops where it is (the drawing and the boxes are then
// incomplete) and false is returned. True otherwise.
bool RenderDiagram(drawing::Surface& surface, const GeneArray& genes, const DiagramLayout& layout,
                   const DiagramSettings& settings, const drawing::Font& nameFont,
                   std::optional<Rect> exposed = std::nullopt, RenderProgress* progress = nullptr,
                   ElementBoxes* boxes = nullptr);

// The same with a figure's additions (legend, strand marks, a name column that fits every
// name: see FitNameColumn); the picture is then FigureSize large. With every option off it is
// the render above, call for call.
bool RenderDiagram(drawing::Surface& surface, const GeneArray& genes, const DiagramLayout& layout,
                   const DiagramSettings& settings, const drawing::Font& nameFont,
                   const RenderOptions& options, std::optional<Rect> exposed = std::nullopt,
                   RenderProgress* progress = nullptr, ElementBoxes* boxes = nullptr);

// Stores every element's box in boxes as a render would, without drawing anything.
void StoreElementBoxes(const GeneArray& genes, ElementBoxes& boxes, const DiagramLayout& layout,
                       float scale);

// An untranslated part of a row and where it was drawn.
struct UtrBox {
    UtrPart part;
    Rect box;
};

// The boxes of row `row` (genes[row]) as a render at layout and scale draws it: exons[j] for
// each exon, introns[j] for each intron shown between two exons (any other intron's stays
// all zero), as StoreElementBoxes stores them; with utrs given, the untranslated parts in
// the order drawn.
void StoreRowBoxes(const GeneArray& genes, std::size_t row, const DiagramLayout& layout,
                   float scale, std::vector<Rect>& exons, std::vector<Rect>& introns,
                   std::vector<UtrBox>* utrs = nullptr);

}  // namespace qv
