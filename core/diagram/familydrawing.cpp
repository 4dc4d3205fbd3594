/*
 * Draws what a family figure adds to the gene rows: the tree with the row names at its tips,
 * coloured feature boxes over the exons, and the key that explains the colours. Everything is
 * placed from the same RenderMeasures as the rows, so branches meet row centres and swatches are
 * as tall as exons. The key is laid out first on a measuring surface and later drawn from that
 * layout with the same panel. The drawing functions put back the pens, brushes, fonts and
 * alignment they change.
 */
#include "diagram/familydrawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/geometry.h"

namespace qv {

using Attribute = drawing::Surface::Attribute;
using drawing::Brush;
using drawing::Pen;
using drawing::Surface;

namespace {

constexpr drawing::Color kBlack = drawing::Rgb(0, 0, 0);

drawing::Font KeyFont(const RenderMeasures& m, int pixelsPerInchY) {
    return drawing::Font::FromPointSize("Arial", m.rulerFontSize, pixelsPerInchY);
}

// Rounds to the nearest pixel, halves away from zero, passing through 64 bits before the value is
// narrowed to int.
int Pixel(double value) {
    return ClampToInt(static_cast<std::int64_t>(std::llround(value)));
}

// The longest 64-bit value takes 20 characters with its sign, so 24 always suffice; to_chars
// writes no terminator, hence the explicit end.
std::string Number(std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

}  // namespace

// The minimum of 120 holds up to a line height of 10; a height of 16 gives 192.
int TreeColumnWidth(int lineHeight) {
    return std::max(120, 12 * lineHeight);
}

// With firstRowY 40, exonOffset 5, exonHeight 10 and pitch 24, row 1.5 lies at 40 + 5 + 5 + 36 =
// 86.
double RowCentre(const RenderMeasures& m, double row) {
    return m.firstRowY + m.exonOffset + m.exonHeight / 2 + row * m.pitch;
}

FeatureLegendLayout LayOutFeatureLegend(Surface& measure, const family::FamilyPanel& panel,
                                        std::int64_t top, int width, const DiagramLayout& layout,
                                        const RenderMeasures& m) {
    const int L = layout.m_nLineHeight;
    FeatureLegendLayout legend;
    legend.top = top;
    legend.lineHeight = (3 * L) / 2;
    legend.swatchWidth = std::max(8, (3 * m.exonHeight) / 2);
    measure.SelectFont(KeyFont(m, m.ppi));
    const int gap = std::max(3, L / 4);
    const int spacing = std::max(8, L);
    const int left = L / 2;
    int x = left;
    int line = 0;
    int right = 0;
    for (const family::LegendEntry& entry : panel.legend) {
        const int keyWidth = legend.swatchWidth + gap + measure.GetTextExtent(entry.label).cx;
        // The first key of a line stays even when it is too wide, so no line is left empty. With
        // width 300 and L = 16, keys 120 wide start at 8 and 144; a third at 280 would end at 400,
        // past 292, and wraps.
        if (x > left && x + keyWidth > width - left) {
            ++line;
            x = left;
        }
        // Keys are stored in the order of panel.legend, one per entry; DrawFeatureLegend pairs the
        // two lists by index.
        legend.keys.push_back({x, x + legend.swatchWidth + gap, line});
        right = std::max(right, x + keyWidth);
        x += keyWidth + spacing;
    }
    legend.height = panel.legend.empty() ? 0 : (line + 1) * legend.lineHeight;
    // Adds the left margin again on the right. A single overlong key can push this past `width`,
    // so callers size the picture from it.
    legend.right = right + left;
    return legend;
}

// Needs a layout made from this same panel, since key k takes its colour and label from
// panel.legend[k].
void DrawFeatureLegend(Surface& surface, const FeatureLegendLayout& legend,
                       const family::FamilyPanel& panel, const RenderMeasures& m) {
    if (legend.keys.empty()) {
        return;
    }
    surface.BeginPart(Surface::Part::Legend, "feature-legend");
    const drawing::Font oldFont = surface.SelectFont(KeyFont(m, m.ppi));
    const drawing::TextMetrics metrics = surface.GetTextMetrics();
    const unsigned oldAlign = surface.SetTextAlign(drawing::TA_TOP | drawing::TA_LEFT);
    const Pen oldPen = surface.SelectPen(Pen::Solid(kBlack));
    const Brush oldBrush = surface.SelectBrush(Brush::Solid(kBlack));
    for (std::size_t k = 0; k < legend.keys.size(); ++k) {
        const FeatureLegendLayout::Key& key = legend.keys[k];
        const drawing::Color colour = panel.legend[k].colour;
        // Centres the swatch as an exon box sits in its row: exonOffset below the line's top, then
        // half the box height.
        const std::int64_t centre = legend.top + std::int64_t{key.line} * legend.lineHeight +
                                    m.exonOffset + m.exonHeight / 2;
        surface.SelectPen(Pen::Solid(colour));
        surface.SelectBrush(Brush::Solid(colour));
        surface.Rectangle(Rect{key.swatchLeft, ClampToInt(centre - m.exonHeight / 2),
                               key.swatchLeft + legend.swatchWidth,
                               ClampToInt(centre - m.exonHeight / 2 + m.exonHeight)});
        // Text is aligned by its top, so half the font height is taken off to centre the label on
        // its swatch.
        surface.TextOut(Point{key.labelLeft, ClampToInt(centre - metrics.height / 2)},
                        panel.legend[k].label);
    }
    surface.SelectBrush(oldBrush);
    surface.SelectPen(oldPen);
    surface.SetTextAlign(oldAlign);
    surface.SelectFont(oldFont);
    surface.EndPart();
}

// Support labels are measured before any line is drawn, because they may move the tree's left end;
// the branches, joins, labels and scale bar then share the final mapping. The row names come last,
// in the caller's font.
void DrawTree(Surface& surface, const family::FamilyPanel& panel, const GeneArray& genes,
              const RenderMeasures& m, int treeWidth, Size nameClip, std::int64_t scaleBarY,
              const ShownName& shown, int nameDrop) {
    if (!panel.HasTree()) {
        return;
    }
    const family::TreeLayout& tree = panel.treeLayout;
    // A column 200 wide gives a margin of 8 and a span of 176: the tree runs from 8 to 184,
    // leaving two margins before the names.
    const int margin = std::max(6, treeWidth / 25);
    double left = margin;
    double span = std::max(1, treeWidth - 3 * margin);
    const drawing::Font oldFont = surface.SelectFont(KeyFont(m, m.ppi));
    std::vector<std::pair<std::size_t, std::string>> supportLabels;
    if (panel.supportValues && panel.tree) {
        for (std::size_t i = 0; i < panel.tree->nodes.size(); ++i) {
            // An empty `drawn` list leaves no node out; otherwise a zero entry drops that node's
            // label.
            const family::TreeNode& treeNode = panel.tree->nodes[i];
            // Above the branch into the node; the root has none.
            if (!treeNode.support || treeNode.IsLeaf() || treeNode.parent < 0 ||
                (!tree.drawn.empty() && tree.drawn[i] == 0)) {
                continue;
            }
            char text[32];
            std::snprintf(text, sizeof text, "%g", *treeNode.support);
            supportLabels.emplace_back(i, text);
            // A label ends two pixels left of its node: near the root it would run past the
            // column's left edge, so the tree moves right (its right end stays) to leave it two
            // pixels there.
            const double x = tree.nodes[i].x;
            const double needed = surface.GetTextExtent(text).cx + 4 - (left + x * span);
            if (needed > 0 && x < 1) {
                // Moving the left end by s while the right end stays moves a node at x by only s *
                // (1 - x), hence the division. With left 8, span 176 and x 0.1, a label 30 wide
                // needs 8.4 more pixels; a shift of 9.33 puts the node at 34. The cap keeps at
                // least half the span.
                const double shift = std::min(span / 2, needed / (1 - x));
                left += shift;
                span -= shift;
            }
        }
    }
    const auto X = [&](double x) { return Pixel(left + x * span); };
    const auto Y = [&](double row) { return Pixel(RowCentre(m, row)); };

    surface.BeginPart(Surface::Part::Tree, "tree");
    const Pen oldPen = surface.SelectPen(Pen::Solid(kBlack));
    std::string node;
    for (const family::TreeLayout::Branch& branch : tree.branches) {
        node = Number(branch.node);
        const Attribute attributes[] = {{"class", "branch"}, {"data-node", node}};
        surface.SetShapeAttributes(attributes);
        const int y = Y(branch.y);
        // A zero-length branch is still an element: one pixel long.
        const int x0 = X(branch.x0);
        surface.MoveTo(Point{x0, y});
        surface.LineTo(Point{std::max(X(branch.x1), x0 + 1), y});
    }
    for (const family::TreeLayout::Join& join : tree.joins) {
        node = Number(join.node);
        const Attribute attributes[] = {{"class", "join"}, {"data-node", node}};
        surface.SetShapeAttributes(attributes);
        surface.MoveTo(Point{X(join.x), Y(join.y0)});
        // A line stops short of its end point (a one-pixel branch runs from x0 to x0 + 1), so the
        // extra pixel carries the join onto the branch at y1.
        surface.LineTo(Point{X(join.x), Y(join.y1) + 1});
    }
    surface.SetShapeAttributes({});

    const unsigned oldAlign = surface.SetTextAlign(drawing::TA_BOTTOM | drawing::TA_RIGHT);
    const drawing::BkMode oldMode = surface.SetBkMode(drawing::BkMode::Transparent);
    for (const auto& [i, text] : supportLabels) {
        // Text is aligned bottom right here, so the label ends two pixels left of the node and
        // sits just above its branch.
        surface.TextOut(Point{X(tree.nodes[i].x) - 2, Y(tree.nodes[i].y) - 1}, text);
    }
    // The bar goes through the same X as the branches, so it stays to scale after a shift: a
    // fraction of 0.25 over a span of 176 is 44 pixels.
    if (tree.scaleFraction > 0) {
        const int x0 = X(0);
        const int x1 = std::max(x0 + 1, X(tree.scaleFraction));
        const int y = ClampToInt(scaleBarY);
        const Attribute attributes[] = {{"class", "scale-bar"}};
        surface.SetShapeAttributes(attributes);
        surface.MoveTo(Point{x0, y});
        surface.LineTo(Point{x1, y});
        surface.SetShapeAttributes({});
        surface.SetTextAlign(drawing::TA_TOP | drawing::TA_CENTER);
        surface.TextOut(Point{(x0 + x1) / 2, y + 2}, tree.scaleLabel);
    }
    // Brings back the name font for the row names; the support values and scale label used the
    // smaller key's font.
    surface.SelectFont(oldFont);

    // The leaf labels: the rows' names, where the name column shows them. Transparent, as
    // nothing is drawn under them (and a vector file then need not look for what is).
    surface.SetTextAlign(drawing::TA_TOP | drawing::TA_LEFT);
    // The shorter list sets the limit, as the names are read from genes by row number.
    const std::size_t rows = std::min(tree.leaves.size(), genes.size());
    for (std::size_t row = 0; row < rows; ++row) {
        const std::int64_t top = m.firstRowY + static_cast<std::int64_t>(row) * m.pitch + nameDrop;
        const Rect clip =
            ClampedRect(treeWidth, top, std::int64_t{treeWidth} + nameClip.cx, top + nameClip.cy);
        surface.ExtTextOutClipped(Point{treeWidth, clip.top}, clip, shown(genes[row].m_strName));
    }
    surface.SetBkMode(oldMode);
    surface.SetTextAlign(oldAlign);
    surface.SelectPen(oldPen);
    surface.EndPart();
}

// piece.exon must be a valid index; the callers check it. Both offsets are inclusive, and rounding
// goes outwards so that no covered base is lost. For a 100 bp exon drawn from x = 200 to 250,
// offsets 11 to 14 give floor(5.5) and ceil(7.5), so 205 to 208. A piece is at least one pixel
// wide.
Rect FeaturePieceBox(const family::FeaturePiece& piece, const GeneStruct& gene, const Rect& exonBox,
                     const RenderMeasures& m) {
    const int rise = std::max(1, m.exonOffset / 2);  // a feature stands a little over its exon
    const double length = std::max(1, gene.m_ExonList[piece.exon].m_nLength);
    const double width = exonBox.right - exonBox.left;
    const std::int64_t x0 =
        exonBox.left + static_cast<std::int64_t>(std::floor(piece.fromOffset * width / length));
    const std::int64_t x1 = std::max<std::int64_t>(
        x0 + 1,
        exonBox.left + static_cast<std::int64_t>(std::ceil((piece.toOffset + 1) * width / length)));
    return ClampedRect(x0, std::int64_t{exonBox.top} - rise, x1,
                       std::int64_t{exonBox.bottom} + rise);
}

// Draws in list order, so a later feature covers an earlier one; FindFeatureAt searches backwards
// to match. Each legendEntry must index panel.legend.
void DrawRowFeatures(Surface& surface, const std::vector<family::DrawnFeature>& features,
                     const family::FamilyPanel& panel, const GeneStruct& gene,
                     const std::vector<Rect>& exonBoxes, const RenderMeasures& m) {
    if (features.empty()) {
        return;
    }
    const Pen oldPen = surface.SelectPen(Pen::Solid(kBlack));
    const Brush oldBrush = surface.SelectBrush(Brush::Solid(kBlack));
    std::string aaStart, aaEnd, start, end, tip;
    for (const family::DrawnFeature& feature : features) {
        const drawing::Color colour = panel.legend[feature.legendEntry].colour;
        surface.SelectPen(Pen::Solid(colour));
        surface.SelectBrush(Brush::Solid(colour));
        aaStart = Number(feature.placement.aaStart);
        aaEnd = Number(feature.placement.aaEnd);
        tip = feature.name + ", aa " + aaStart + "-" + aaEnd;
        for (const family::FeaturePiece& piece : feature.placement.pieces) {
            // The box comes from one list and the exon's length from the other, so the index has
            // to fit both.
            if (piece.exon >= exonBoxes.size() || piece.exon >= gene.m_ExonList.size()) {
                continue;
            }
            start = Number(piece.recordStart);
            end = Number(piece.recordEnd);
            const Attribute attributes[] = {
                {"class", "feature"},   {"data-name", feature.name}, {"data-aa-start", aaStart},
                {"data-aa-end", aaEnd}, {"data-start", start},       {"data-end", end},
                {"title", tip}};
            surface.SetShapeAttributes(attributes);
            surface.Rectangle(FeaturePieceBox(piece, gene, exonBoxes[piece.exon], m));
        }
    }
    // Cleared so that shapes drawn afterwards do not carry the last feature's attributes.
    surface.SetShapeAttributes({});
    surface.SelectBrush(oldBrush);
    surface.SelectPen(oldPen);
}

}  // namespace qv
