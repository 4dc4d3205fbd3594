#pragma once

#include "diagram/diagramlayout.h"
#include "diagram/diagramsettings.h"
#include "diagram/renderoptions.h"
#include "drawing/surface.h"
#include "model/genestruct.h"

namespace qv {

// What a figure shows: the document's genes laid out as the pane lays them out, its
// settings and name font, and the figure's additions.
struct FigureSource {
    const GeneArray& genes;
    const DiagramLayout& layout;
    const DiagramSettings& settings;
    const drawing::Font& nameFont;
    qv::RenderOptions options;
};

}  // namespace qv
