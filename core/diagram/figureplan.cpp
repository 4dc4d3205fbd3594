/*
 * Turns genes and a front end's choices into a plan that can be drawn. PlanFigure lays the genes
 * out first, since the tree's column width depends on the line height found there, and then fills
 * the settings and options. UseGeneColors works on a finished plan and overwrites colours in its
 * settings.
 */
#include "diagram/figureplan.h"

#include <memory>
#include <utility>

#include "diagram/familydrawing.h"
#include "diagram/phasestyle.h"
#include "family/familypanel.h"

namespace qv {

std::optional<FigurePlan> PlanFigure(const GeneArray& genes, bool parsed,
                                     const FigureChoices& choices,
                                     const family::FamilyPanel* family, drawing::Surface& measure) {
    FigurePlan plan;
    plan.layout.m_align = choices.align;
    if (UpdateLayout(plan.layout, genes, parsed, plan.nameFont, measure) !=
        LayoutOutcome::LaidOut) {
        return std::nullopt;
    }
    // A tree's room left of the names is part of the name column.
    const int treeColumn =
        family != nullptr && family->HasTree() ? TreeColumnWidth(plan.layout.m_nLineHeight) : 0;
    // The same treeColumn goes into the name column here and into nameLeft below; the two must
    // stay equal, and both are 0 without a tree.
    plan.layout.m_nNameWidth += treeColumn;
    plan.settings.m_fScale = static_cast<float>(choices.zoomPercent / 100.0);
    ApplyPhaseStyle(plan.settings,
                    choices.colourBlindPhases ? PhaseStyle::ColourBlindSafe : PhaseStyle::Own);
    plan.settings.m_nExonNumbers = choices.exonNumbers;
    plan.options.family = family;
    plan.options.legend = choices.legend;
    plan.options.strandMarks = choices.strand;
    plan.options.fitNames = choices.fitNames;
    plan.options.nameLeft = treeColumn;
    return plan;
}

void UseGeneColors(FigurePlan& plan, GeneColors colors) {
    // Has to come before the next line, which moves the contents out of `colors`.
    colors.ApplyKinds(plan.settings);
    plan.settings.m_pGeneColors = std::make_shared<const GeneColors>(std::move(colors));
}

}  // namespace qv
