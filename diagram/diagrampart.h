#pragma once

#include <QImage>

#include "diagram/diagramlayout.h"
#include "diagram/diagramsettings.h"
#include "diagram/renderoptions.h"
#include "common/geometry.h"
#include "drawing/surface.h"
#include "model/genestruct.h"

namespace qv {

// The pixels of one part of the diagram (diagram coordinates), rendered on their own: the
// same drawing as a whole render with its origin moved to the part's top-left corner, so
// they equal that part of the whole picture. The pane paints a diagram too large for one
// bitmap this way, and the PNG export writes any diagram strip by strip. A null image for
// an empty part.
QImage RenderDiagramPart(const GeneArray& genes, const DiagramLayout& layout,
                         const DiagramSettings& settings, const drawing::Font& nameFont,
                         const Rect& part, const RenderOptions& options = {});

}  // namespace qv
