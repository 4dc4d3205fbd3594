#pragma once

#include <optional>

#include "diagram/diagramlayout.h"
#include "diagram/diagramsettings.h"
#include "diagram/figuresource.h"
#include "diagram/genecolors.h"
#include "diagram/renderoptions.h"
#include "drawing/surface.h"
#include "model/genestruct.h"

namespace qv::family {
struct FamilyPanel;
}

namespace qv {

// The choices a figure is drawn with: the command line's drawing options, which the Python
// module and the web page offer too.
struct FigureChoices {
    double zoomPercent = 100.0;
    bool legend = false;
    bool strand = false;
    bool fitNames = false;
    bool colourBlindPhases = false;
    int exonNumbers = 0;  // 1 the coding exons, 2 every exon
    RowAlignment align = RowAlignment::Row;
};

// A figure ready to draw: its genes' layout, the settings and the figure's additions, made
// the same way by every front end so that their pictures are the same.
struct FigurePlan {
    drawing::Font nameFont = DefaultNameFont();
    DiagramLayout layout;
    DiagramSettings settings;
    RenderOptions options;

    FigureSource SourceFor(const GeneArray& genes) const {
        return FigureSource{genes, layout, settings, nameFont, options};
    }
};

// Lays the genes out as the diagram pane does for a new document (12-point "Fixedsys"
// names, measured on `measure`), with room for a family panel's tree left of the names,
// and takes the choices into the settings and options; nothing when there is nothing to
// draw. `family` is not owned and must outlive the plan's use.
std::optional<FigurePlan> PlanFigure(const GeneArray& genes, bool parsed,
                                     const FigureChoices& choices,
                                     const family::FamilyPanel* family, drawing::Surface& measure);

// Colours the genes and the element kinds as `colors` says.
void UseGeneColors(FigurePlan& plan, GeneColors colors);

}  // namespace qv
