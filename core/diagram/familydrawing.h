#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "diagram/diagramrenderer.h"
#include "drawing/surface.h"
#include "family/familypanel.h"
#include "model/genestruct.h"

namespace qv {

// The width of the tree's column, left of the names, for a name font of this line height.
int TreeColumnWidth(int lineHeight);

// The y of row `row`'s centre line (the middle of its exon boxes); fractional rows lie
// between two rows.
double RowCentre(const RenderMeasures& m, double row);

// The features' key: a swatch and the label of each, in lines no wider than the picture.
struct FeatureLegendLayout {
    std::int64_t top = 0;
    int height = 0;
    int right = 0;
    struct Key {
        int swatchLeft = 0;
        int labelLeft = 0;
        int line = 0;
    };
    std::vector<Key> keys;
    int lineHeight = 0;
    int swatchWidth = 0;
};

// Lays the key out from `top`, wrapping before `width` (at least one key a line). Measures
// on `measure` in the ruler font; leaves that font selected.
FeatureLegendLayout LayOutFeatureLegend(drawing::Surface& measure, const family::FamilyPanel& panel,
                                        std::int64_t top, int width, const DiagramLayout& layout,
                                        const RenderMeasures& m);
void DrawFeatureLegend(drawing::Surface& surface, const FeatureLegendLayout& legend,
                       const family::FamilyPanel& panel, const RenderMeasures& m);

// How a row's name is written in its clip box (cut short, say).
using ShownName = std::function<std::string(const std::string& name)>;

// The tree in its column: one line per branch and one per join, the rows' names as the leaf
// labels (as `shown` writes them, clipped to `nameClip` from x = treeWidth, `nameDrop` below
// their rows' tops), support values when asked for, and a phylogram's scale bar at `scaleBarY`.
// Expects the name font selected; puts the surface's pen, font and alignment back.
void DrawTree(drawing::Surface& surface, const family::FamilyPanel& panel, const GeneArray& genes,
              const RenderMeasures& m, int treeWidth, Size nameClip, std::int64_t scaleBarY,
              const ShownName& shown, int nameDrop = 0);

// Where a feature's piece is drawn over its exon's box (the piece's exon, exonBox its box):
// its share of the exon, standing a little over the box above and below.
Rect FeaturePieceBox(const family::FeaturePiece& piece, const GeneStruct& gene, const Rect& exonBox,
                     const RenderMeasures& m);

// One row's features over its exon boxes (exonBoxes[j] for exon j), each piece a box in its
// label's colour that names the feature, its amino acids and its record positions.
void DrawRowFeatures(drawing::Surface& surface, const std::vector<family::DrawnFeature>& features,
                     const family::FamilyPanel& panel, const GeneStruct& gene,
                     const std::vector<Rect>& exonBoxes, const RenderMeasures& m);

}  // namespace qv
