/*
 * Works out how large a figure becomes with its additions, using a surface to measure text.
 * FitNameColumn changes the layout, so it has to run first for its wider column to count in the
 * other results. FigureSize starts from the plain diagram, widens it for what reaches further
 * right and adds the height of each key, stacked as diagram, legend, feature key.
 */
#include "diagram/figurelayout.h"

#include <algorithm>

#include "diagram/diagramlegend.h"
#include "diagram/diagramrenderer.h"
#include "diagram/strandmarks.h"
#include "common/geometry.h"

namespace qv {

void FitNameColumn(DiagramLayout& layout, const GeneArray& genes, const drawing::Font& nameFont,
                   drawing::Surface& measure) {
    measure.SelectFont(nameFont);
    int longest = 0;
    for (const GeneStruct& gene : genes) {
        longest = std::max(longest, measure.GetTextExtent(gene.m_strName).cx);
    }
    // Room for "AA" is kept beside the longest name: 120 and 16 pixels ask for 136. The sum is
    // 64-bit and clamped, and the column never gets narrower than it was.
    const std::int64_t wanted = std::int64_t{longest} + measure.GetTextExtent("AA").cx;
    layout.m_nNameWidth = std::max(layout.m_nNameWidth, ClampToInt(wanted));
}

Size FigureSize(const DiagramLayout& layout, std::size_t geneCount, const DiagramSettings& settings,
                const drawing::Font& nameFont, const RenderOptions& options,
                drawing::Surface& measure) {
    std::int64_t width = layout.Width(settings.m_fScale);
    std::int64_t height = layout.Height(geneCount);
    const RenderMeasures m =
        RenderMeasures::Of(layout, settings.m_fScale, nameFont, measure.PixelsPerInchY());
    if (options.strandMarks) {
        // The longest row's arrow stays inside the picture even at the smallest scale.
        const double longest = static_cast<double>(layout.m_nMaxLength) *
                               DiagramLayout::kUnitPixelsAtScale1 * settings.m_fScale /
                               std::max(1, layout.m_nUnit);
        // With a name column of 100, a row of 400.7 (cut to 400) and a reach of 30, the figure is
        // at least 532 wide.
        width =
            std::max(width, std::int64_t{layout.m_nNameWidth} + static_cast<std::int64_t>(longest) +
                                StrandMarkReach(measure, m) + 2);
    }
    if (options.legend) {
        const LegendLayout legend =
            LayOutLegend(measure, layout, geneCount, m, LegendNotesFor(settings, options));
        width = std::max<std::int64_t>(width, legend.right);
        height += legend.height;
    }
    if (options.family != nullptr && options.family->HasFeatures()) {
        const FeatureLegendLayout key =
            LayOutFeatureLegendOf(measure, layout, geneCount, settings, m, options);
        width = std::max<std::int64_t>(width, key.right);
        height += key.height;
    }
    return {ClampToInt(width), ClampToInt(height)};
}

FeatureLegendLayout LayOutFeatureLegendOf(drawing::Surface& measure, const DiagramLayout& layout,
                                          std::size_t geneCount, const DiagramSettings& settings,
                                          const RenderMeasures& m, const RenderOptions& options) {
    // The legend is laid out again to find where the key starts, so the options must be those
    // given to FigureSize.
    std::int64_t top = layout.Height(geneCount);
    if (options.legend) {
        top +=
            LayOutLegend(measure, layout, geneCount, m, LegendNotesFor(settings, options)).height;
    }
    // Stands in when there is no panel; static, so the reference stays valid after the call.
    static const family::FamilyPanel kNone;
    return LayOutFeatureLegend(measure, options.family != nullptr ? *options.family : kNone, top,
                               ClampToInt(layout.Width(settings.m_fScale)), layout, m);
}

LegendNotes LegendNotesFor(const DiagramSettings& settings, const RenderOptions& options) {
    return LegendNotes{settings.m_bShowPhase, options.strandMarks};
}

}  // namespace qv
