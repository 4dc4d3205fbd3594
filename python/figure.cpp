/*
 * Draws a set of genes as an SVG document or a picture file. The constructor does the reading of
 * colours and family texts and throws FigureError if that fails, so a finished Figure has them
 * ready. Plan lays the genes out on the surface it is given and then applies the colours; Svg
 * renders that plan, and Save writes Svg's text or hands other extensions to SaveWithBackends.
 */
#include "python/figure.h"

#include <cctype>

#include "diagram/svgfigure.h"
#include "drawing/measuresurface.h"
#include "drawing/tabletextmeasure.h"
#include "fileio/savefile.h"

namespace qv::python {

Figure::Figure(const GeneArray& genes, const FigureOptions& options,
               const family::FamilyTexts& family)
    : m_genes(genes), m_choices(options.choices), m_dpi(options.dpi), m_paper(options.paper) {
    if (!options.colors.empty()) {
        std::string error;
        m_colors = GeneColors::Parse(options.colors, error);
        if (!m_colors) {
            throw FigureError(options.colorsFile + ": " + error);
        }
    }
    if (family.Any()) {
        family::FamilyRead read = family::ReadFamily(family, m_genes);
        if (read.treeError) {
            throw FigureError(family::TreeErrorPlace(family.tree->file, *read.treeError) + ": " +
                              family::NewickErrorText(*read.treeError));
        }
        m_panel = std::move(read.panel);
        m_messages = std::move(read.messages);
    }
}

std::optional<FigurePlan> Figure::Plan(drawing::Surface& measure) const {
    std::optional<FigurePlan> plan =
        PlanFigure(m_genes, true, m_choices, m_panel ? &*m_panel : nullptr, measure);
    if (plan && m_colors) {
        UseGeneColors(*plan, *m_colors);
    }
    return plan;
}

std::string Figure::Svg() const {
    drawing::MeasureSurface measure;
    const std::optional<FigurePlan> plan = Plan(measure);
    if (!plan) {
        return {};
    }
    if (m_paper) {
        // Fitted as the command line fits an SVG, measured by the core's tables.
        drawing::MeasureSurface fitMeasure;
        const PaperFigure figure = FitPaperFigureOnGrid(
            m_genes, plan->settings, plan->options, *m_paper, kPaperVectorGrid, false, fitMeasure);
        if (!figure.layout.HasDrawing() || figure.size.cx <= 0 || figure.size.cy <= 0) {
            return {};
        }
        return RenderSvgPaperFigure(figure, m_genes, drawing::TableTextMeasureSource());
    }
    return RenderSvgFigure(plan->SourceFor(m_genes), drawing::TableTextMeasureSource());
}

std::optional<std::string> Figure::Save(const std::string& path) const {
    // The format is what follows the last dot, in lower case: "tree.SVG" gives "svg". A path with
    // no dot gives an empty extension and goes to SaveWithBackends too.
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    for (char& c : extension) {
        // std::tolower needs a value that fits an unsigned char; a plain char can be negative for
        // bytes above 127, as in UTF-8 names.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension != "svg") {
        return SaveWithBackends(*this, path);
    }
    const std::string svg = Svg();
    // Empty text is how Svg reports nothing to draw, so this returns before SaveBytes is given the
    // path.
    if (svg.empty()) {
        return std::string("No image to save!");
    }
    std::string error;
    if (!SaveBytes(path, svg, error)) {
        return path + ": Saving image failure!\n" + error;
    }
    return std::nullopt;
}

}  // namespace qv::python
