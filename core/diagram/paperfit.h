#pragma once

#include <cstdint>
#include <optional>

#include "common/paperlength.h"
#include "diagram/diagramlayout.h"
#include "diagram/diagramsettings.h"
#include "diagram/figuresource.h"
#include "diagram/renderoptions.h"
#include "drawing/surface.h"
#include "model/genestruct.h"

namespace qv {

// A figure fitted to paper: its width (and height) as printed, the names' size in points,
// and what stands in for the pane's kb rulers.
struct PaperRequest {
    std::optional<PaperLength> width;        // the whole figure's width; the page's less margins
    std::optional<PaperLength> height;       // rows share it; the figure is taller when they cannot
    std::optional<PaperPage> page;           // PDF: pages of this size, whole rows on each
    double marginMm = 15.0;                  // around a page's content
    double fontPoints = 8.0;                 // gene names; labels and digits a little smaller
    bool fitLongNames = false;               // names too long for their column: smaller, not cut
    bool scaleBar = false;                   // a scale bar in place of the rulers
    int intronCap = 0;                       // draw introns longer than this this long; 0 off
    RowAlignment align = RowAlignment::Row;  // how the rows line up, as in the pane
    double dpi = 300.0;                      // bitmaps: their resolution

    bool Any() const { return width || height || page; }
};

// The figure as laid out for paper, on a grid of `ppi` pixels per inch: the bitmap's own
// pixels, or for SVG and PDF a grid of 720 per inch (a point is 10 of its pixels).
struct PaperFigure {
    DiagramLayout layout;
    DiagramSettings settings;
    drawing::Font nameFont;
    RenderOptions options;
    Size size;  // the picture, in grid pixels
    int ppi = 720;
    // False when the rows at the font's size need more than the height asked for.
    bool heightFits = true;

    FigureSource Source(const GeneArray& genes) const {
        return FigureSource{genes, layout, settings, nameFont, options};
    }
    // The width asked for, which the grid's whole pixels round (180 mm is 5,102.4 of them).
    double widthMm = 0;
    double heightMm = 0;
    double WidthMm() const { return widthMm > 0 ? widthMm : size.cx * 25.4 / ppi; }
    double HeightMm() const { return heightMm > 0 ? heightMm : size.cy * 25.4 / ppi; }
};

// Introns drawn shortened are this many bp long unless the user says.
inline constexpr int kPaperDefaultIntronCap = 100;

// SVG and PDF are laid out on a grid of 720 pixels per inch, ten to a point.
inline constexpr int kPaperVectorGrid = 720;

// Fits the genes to `widthPx` x `heightPx` pixels of a grid of `ppi` (no height: as tall as
// the rows need), at the request's font size and with its scale bar and shortened introns.
// `additions` carries the legend and strand marks; the settings' colours and phase digits are
// kept, their scale replaced by the one that fits. Text is measured on `measure`.
PaperFigure FitPaperFigure(const GeneArray& genes, const DiagramSettings& settings,
                           const RenderOptions& additions, const PaperRequest& request, int ppi,
                           std::int64_t widthPx, std::int64_t heightPx, drawing::Surface& measure);

// The figure for `request` on a grid of `ppi`: fitted to the width asked (a PDF with a page,
// or a page without a width: the page's width less its margins; nothing: 180 mm), at the
// request's font size. `forPdf`: the figure is a PDF, drawn on the request's page if any.
PaperFigure FitPaperFigureOnGrid(const GeneArray& genes, const DiagramSettings& settings,
                                 const RenderOptions& additions, const PaperRequest& request,
                                 int ppi, bool forPdf, drawing::Surface& measure);

// How many whole rows a page of the request holds under the figure's rulers; at least one.
int RowsPerPage(const PaperFigure& figure, std::size_t geneCount, const PaperRequest& request);

}  // namespace qv
