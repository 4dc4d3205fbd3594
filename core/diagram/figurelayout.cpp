/*
 * Works out how large a figure's picture must be before it is drawn. It starts from the plain
 * diagram's size, widens it for strand marks, then stacks the legend and the feature key below the
 * rows, widening for each where needed. FitNameColumn has to run before the sizes are taken, since
 * they read the name column's width from the layout.
 */
#include "diagram/figurelayout.h"

#include <algorithm>

#include "diagram/diagramlegend.h"
#include "diagram/diagramrenderer.h"
#include "diagram/strandmarks.h"
#include "common/geometry.h"

namespace qv {

// Only ever widens the column. With nameLeft 10, a longest name of 130 and "AA" 18 wide, 158 is
// wanted: a column of 120 grows to it, one of 200 stays. Leaves nameFont selected on `measure`.
void FitNameColumn(DiagramLayout& layout, const GeneArray& genes, const drawing::Font& nameFont,
                   drawing::Surface& measure, int nameLeft) {
    measure.SelectFont(nameFont);
    int longest = 0;
    for (const GeneStruct& gene : genes) {
        longest = std::max(longest, measure.GetTextExtent(gene.m_strName).cx);
    }
    const std::int64_t wanted = std::int64_t{nameLeft} + longest + measure.GetTextExtent("AA").cx;
    layout.m_nNameWidth = std::max(layout.m_nNameWidth, ClampToInt(wanted));
}

Size FigureSize(const DiagramLayout& layout, const GeneArray& genes,
                const DiagramSettings& settings, const drawing::Font& nameFont,
                const RenderOptions& options, drawing::Surface& measure) {
    const std::size_t geneCount = genes.size();
    const std::int64_t widestRow = WidestRow(genes, layout, settings.m_fScale);
    // A picture of a set width was fitted to it: its rows and ruler end inside.
    std::int64_t width = options.canvasWidth > 0 ? std::int64_t{options.canvasWidth}
                                                 : DiagramWidth(genes, layout, settings.m_fScale);
    std::int64_t height = layout.Height(geneCount);
    const int ppi = options.pixelsPerInch > 0 ? options.pixelsPerInch : measure.PixelsPerInchY();
    const RenderMeasures m = RenderMeasures::Of(layout, settings.m_fScale, nameFont, ppi, options);
    if (options.strandMarks) {
        // The longest row's arrow stays inside the picture even at the smallest scale.
        // With shortened introns the rows are all there is to go by.
        const double exact = layout.m_nIntronCap > 0
                                 ? 0.0
                                 : static_cast<double>(layout.m_nMaxLength) *
                                       DiagramLayout::kUnitPixelsAtScale1 * settings.m_fScale /
                                       std::max(1, layout.m_nUnit);
        // Rounding each element can make a row longer or shorter than its true length, so the
        // larger counts. At 40 pixels per unit, 5000 bp with unit 500 and scale 0.5 is exactly
        // 200; a rounded row of 203 would win.
        const double longest = std::max(static_cast<double>(widestRow), exact);
        width =
            std::max(width, std::int64_t{layout.m_nNameWidth} + static_cast<std::int64_t>(longest) +
                                StrandMarkReach(measure, m) + 2);
    }
    if (options.legend) {
        const LegendLayout legend = LayOutLegend(
            measure, layout, geneCount, m, LegendNotesFor(settings, options), options.canvasWidth);
        width = std::max<std::int64_t>(width, legend.right);
        height += legend.height;
    }
    if (options.family != nullptr && options.family->HasFeatures()) {
        const FeatureLegendLayout key =
            LayOutFeatureLegendOf(measure, layout, geneCount, settings, m, options);
        width = std::max<std::int64_t>(width, key.right);
        height += key.height;
    }
    // The canvas size acts as a minimum here: contents that reach further still enlarge the
    // picture.
    if (options.canvasWidth > 0) {
        width = std::max<std::int64_t>(width, options.canvasWidth);
    }
    if (options.canvasHeight > 0) {
        height = std::max<std::int64_t>(height, options.canvasHeight);
    }
    return {ClampToInt(width), ClampToInt(height)};
}

// Lays the legend out again to learn its height, as the key starts right below it. The arguments
// must match those in FigureSize, or the key's place and the picture's height would disagree.
FeatureLegendLayout LayOutFeatureLegendOf(drawing::Surface& measure, const DiagramLayout& layout,
                                          std::size_t geneCount, const DiagramSettings& settings,
                                          const RenderMeasures& m, const RenderOptions& options) {
    std::int64_t top = layout.Height(geneCount);
    if (options.legend) {
        top += LayOutLegend(measure, layout, geneCount, m, LegendNotesFor(settings, options),
                            options.canvasWidth)
                   .height;
    }
    // Stands in when there is no family, giving a layout with no keys and zero height.
    static const family::FamilyPanel kNone;
    // A picture of a set width wraps the key at it.
    const int width =
        options.canvasWidth > 0 ? options.canvasWidth : ClampToInt(layout.Width(settings.m_fScale));
    return LayOutFeatureLegend(measure, options.family != nullptr ? *options.family : kNone, top,
                               width, layout, m);
}

LegendNotes LegendNotesFor(const DiagramSettings& settings, const RenderOptions& options) {
    return LegendNotes{settings.m_bShowPhase, options.strandMarks};
}

}  // namespace qv
