/*
 * Turns a figure into the text of an SVG document, either sized from its own layout or already
 * fitted to paper. The first way settles the name column, then the picture size, then draws, each
 * step relying on the one before. Both hand the drawing to RenderDiagram and return an empty
 * string when it reports false.
 */
#include "diagram/svgfigure.h"

#include <algorithm>
#include <cstdint>

#include "diagram/diagramrenderer.h"
#include "diagram/figurelayout.h"
#include "drawing/svgsurface.h"

namespace qv {

std::string RenderSvgFigure(const FigureSource& source, const drawing::TextMeasureSource& measures,
                            RenderProgress* progress) {
    // A copy, since fitting the names changes the layout while the source is const; the size and
    // the drawing below both use the fitted copy.
    DiagramLayout layout = source.layout;
    if (source.options.fitNames) {
        drawing::SvgSurface measure(Size{1, 1}, measures.NewMeasure());
        FitNameColumn(layout, source.genes, source.nameFont, measure, source.options.nameLeft);
    }
    drawing::SvgSurface measure(Size{1, 1}, measures.NewMeasure());
    // Without options the size comes from the layout alone, clamped to int.
    const Size size = source.options.Any()
                          ? FigureSize(layout, source.genes, source.settings, source.nameFont,
                                       source.options, measure)
                          : Size{ClampToInt(layout.Width(source.settings.m_fScale)),
                                 ClampToInt(layout.Height(source.genes.size()))};
    drawing::SvgSurface svg(size, measures.NewMeasure());
    // About what each drawn element takes (a rect with its colour, ~60 bytes; one that says
    // what it is, twice that), a row's name and strand mark besides, and each unit's tick and
    // label on the two rulers (~200 bytes).
    const std::int64_t units = layout.m_nMaxLength / std::max(1, layout.m_nUnit) + 2;
    std::size_t estimate =
        4096 + static_cast<std::size_t>(std::min<std::int64_t>(units, 1 << 22)) * 400;
    for (const GeneStruct& gene : source.genes) {
        const std::size_t elements = gene.m_ExonList.size() + gene.m_IntronList.size();
        // Five exons and four introns count 200 + 9 * 60 = 740 bytes. With five transcript exons
        // besides, it is 200 + (9 + 10) * 120 = 2480.
        estimate += 200 + (gene.m_TranscriptExons.empty()
                               ? elements * 60
                               : (elements + 2 * gene.m_TranscriptExons.size()) * 120);
    }
    svg.Reserve(estimate);
    if (!RenderDiagram(svg, source.genes, layout, source.settings, source.nameFont, source.options,
                       std::nullopt, progress)) {
        return {};
    }
    return svg.Document();
}

std::string RenderSvgPaperFigure(const PaperFigure& figure, const GeneArray& genes,
                                 const drawing::TextMeasureSource& measures,
                                 RenderProgress* progress) {
    // Nothing is fitted or measured here: size, layout and options come from the figure as they
    // are, so `genes` must be the ones it was fitted for.
    drawing::SvgSurface svg(figure.size, measures.NewMeasure());
    svg.SetPrintedSize(figure.WidthMm(), figure.HeightMm());
    if (!RenderDiagram(svg, genes, figure.layout, figure.settings, figure.nameFont, figure.options,
                       std::nullopt, progress)) {
        return {};
    }
    return svg.Document();
}

}  // namespace qv
