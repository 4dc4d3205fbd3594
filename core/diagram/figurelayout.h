#pragma once

#include <array>
#include <cstddef>

#include "diagram/diagramlayout.h"
#include "diagram/diagramrenderer.h"
#include "diagram/familydrawing.h"
#include "diagram/diagramlegend.h"
#include "diagram/diagramsettings.h"
#include "diagram/renderoptions.h"
#include "drawing/surface.h"
#include "model/genestruct.h"

namespace qv {

// Widens the name column to the longest name and two capital A (the gap the pane's own
// column leaves after its 14-A clip box), after `nameLeft` pixels of room on its left; never
// narrows it. Measures on `measure`, which keeps the name font selected.
void FitNameColumn(DiagramLayout& layout, const GeneArray& genes, const drawing::Font& nameFont,
                   drawing::Surface& measure, int nameLeft = 0);

// The size of the picture a render with these options draws: the diagram's, widened to the
// legend and with the legend's band below it. Measures on `measure`.
Size FigureSize(const DiagramLayout& layout, const GeneArray& genes,
                const DiagramSettings& settings, const drawing::Font& nameFont,
                const RenderOptions& options, drawing::Surface& measure);

// The features' key of a family figure, under the legend (or where it would be): wrapped at
// the diagram's width. Measures on `measure`.
FeatureLegendLayout LayOutFeatureLegendOf(drawing::Surface& measure, const DiagramLayout& layout,
                                          std::size_t geneCount, const DiagramSettings& settings,
                                          const RenderMeasures& m, const RenderOptions& options);

// The marks a figure's legend explains: the phase digits when the settings draw them, the
// strand marks when the options ask for them.
LegendNotes LegendNotesFor(const DiagramSettings& settings, const RenderOptions& options);

}  // namespace qv
