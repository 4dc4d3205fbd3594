#pragma once

#include <string>

#include "diagram/figuresource.h"
#include "drawing/textmeasure.h"

namespace qv {

// The SVG document of the figure, its text measured by the source's measures (the name
// column fitted and the picture sized with them too).
std::string RenderSvgFigure(const FigureSource& source, const drawing::TextMeasureSource& measures);

}  // namespace qv
