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
        width = std::max(width, std::int64_t{layout.m_nNameWidth} +
                                    static_cast<std::int64_t>(longest) + StrandArrowReach(m) + 2);
    }
    if (options.legend) {
        const LegendLayout legend = LayOutLegend(measure, layout, geneCount, m);
        width = std::max<std::int64_t>(width, legend.right);
        height += legend.height;
    }
    if (options.family != nullptr && options.family->HasFeatures()) {
        const FeatureLegendLayout key =
            LayOutFeatureLegendOf(measure, layout, geneCount, settings.m_fScale, m, options);
        width = std::max<std::int64_t>(width, key.right);
        height += key.height;
    }
    return {ClampToInt(width), ClampToInt(height)};
}

FeatureLegendLayout LayOutFeatureLegendOf(drawing::Surface& measure, const DiagramLayout& layout,
                                          std::size_t geneCount, float scale,
                                          const RenderMeasures& m, const RenderOptions& options) {
    std::int64_t top = layout.Height(geneCount);
    if (options.legend) {
        top += LayOutLegend(measure, layout, geneCount, m).height;
    }
    static const family::FamilyPanel kNone;
    return LayOutFeatureLegend(measure, options.family != nullptr ? *options.family : kNone, top,
                               ClampToInt(layout.Width(scale)), layout, m);
}

std::array<drawing::Color, 3> PhaseColors(const DiagramSettings& settings,
                                          const RenderOptions& options) {
    const std::array<drawing::Color, 3> own{settings.m_clrPhase0, settings.m_clrPhase1,
                                            settings.m_clrPhase2};
    const DiagramSettings defaults;
    const bool untouched = settings.m_clrPhase0 == defaults.m_clrPhase0 &&
                           settings.m_clrPhase1 == defaults.m_clrPhase1 &&
                           settings.m_clrPhase2 == defaults.m_clrPhase2;
    if (!options.legend || !untouched) {
        return own;
    }
    // Okabe and Ito's palette, without its greens (the exons are green).
    return {drawing::Rgb(0, 114, 178), drawing::Rgb(230, 159, 0), drawing::Rgb(204, 121, 167)};
}

}  // namespace qv
