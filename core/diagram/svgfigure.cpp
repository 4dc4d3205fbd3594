#include "diagram/svgfigure.h"

#include "diagram/diagramrenderer.h"
#include "diagram/figurelayout.h"
#include "drawing/svgsurface.h"

namespace qv {

std::string RenderSvgFigure(const FigureSource& source, const drawing::TextMeasureSource& measures,
                            RenderProgress* progress) {
    DiagramLayout layout = source.layout;
    if (source.options.fitNames) {
        drawing::SvgSurface measure(Size{1, 1}, measures.NewMeasure());
        FitNameColumn(layout, source.genes, source.nameFont, measure, source.options.nameLeft);
    }
    drawing::SvgSurface measure(Size{1, 1}, measures.NewMeasure());
    const Size size = source.options.Any()
                          ? FigureSize(layout, source.genes, source.settings, source.nameFont,
                                       source.options, measure)
                          : Size{ClampToInt(layout.Width(source.settings.m_fScale)),
                                 ClampToInt(layout.Height(source.genes.size()))};
    drawing::SvgSurface svg(size, measures.NewMeasure());
    if (!RenderDiagram(svg, source.genes, layout, source.settings, source.nameFont, source.options,
                       std::nullopt, progress)) {
        return {};
    }
    return svg.Document();
}

}  // namespace qv
