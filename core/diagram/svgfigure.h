#pragma once

#include <string>

#include "common/renderprogress.h"
#include "diagram/figuresource.h"
#include "diagram/paperfit.h"
#include "drawing/textmeasure.h"

namespace qv {

// The SVG document of the figure, its text measured by the source's measures (the name
// column fitted and the picture sized with them too). With `progress` set, the drawing tells
// it how far it has come; when it answers false the drawing stops and the result is empty.
std::string RenderSvgFigure(const FigureSource& source, const drawing::TextMeasureSource& measures,
                            RenderProgress* progress = nullptr);

// The SVG document of a figure fitted to paper: its size in grid pixels as the viewBox, its
// width and height in millimetres. Empty when `progress` stops the drawing.
std::string RenderSvgPaperFigure(const PaperFigure& figure, const GeneArray& genes,
                                 const drawing::TextMeasureSource& measures,
                                 RenderProgress* progress = nullptr);

}  // namespace qv
