#pragma once

#include <optional>
#include <string>

#include <QString>

#include "diagram/paperfit.h"
#include "export/figurefiles.h"

namespace qv {

// The grid a format is laid out on.
int PaperGrid(FigureFormat format, const PaperRequest& request);

// FitPaperFigure (diagram/paperfit.h) measured in the fonts the backends draw with.
PaperFigure FitPaperFigure(const GeneArray& genes, const DiagramSettings& settings,
                           const RenderOptions& additions, const PaperRequest& request, int ppi,
                           std::int64_t widthPx, std::int64_t heightPx);

// The figure for `request` in `format`: fitted to the width asked (or to a page's width less
// its margins), at the request's font size.
PaperFigure FitPaperFigure(const GeneArray& genes, const DiagramSettings& settings,
                           const RenderOptions& additions, const PaperRequest& request,
                           FigureFormat format);

// Writes the figure in `format` at paper size: a bitmap at the request's dpi, an SVG with its
// width and height in millimetres, a PDF of the figure's size or of pages. False on failure,
// and when `progress` (told how far the figure has come) stops it: the old file then stays
// and nothing is left beside it.
bool SavePaperFigure(const GeneArray& genes, const DiagramSettings& settings,
                     const RenderOptions& additions, const PaperRequest& request,
                     const QString& path, FigureFormat format, RenderProgress* progress = nullptr);

}  // namespace qv
