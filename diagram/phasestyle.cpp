/*
 * Turns a style's name into a PhaseStyle and writes that style's intron colours into the settings.
 */
#include "diagram/phasestyle.h"

namespace qv {

std::optional<PhaseStyle> PhaseStyleNamed(std::string_view name) {
    // Names must match exactly, upper and lower case included.
    if (name == "default") {
        return PhaseStyle::Own;
    }
    if (name == "colour-blind" || name == "colorblind") {
        return PhaseStyle::ColourBlindSafe;
    }
    return std::nullopt;
}

std::array<drawing::Color, 3> ColourBlindSafePhaseColors() {
    // Okabe and Ito's palette, without its greens (the exons are green).
    return {drawing::Rgb(0, 114, 178), drawing::Rgb(230, 159, 0), drawing::Rgb(204, 121, 167)};
}

void ApplyPhaseStyle(DiagramSettings& settings, PhaseStyle style) {
    if (style != PhaseStyle::ColourBlindSafe) {
        return;
    }
    // The position in the array is the phase number, so reordering the palette changes which phase
    // gets which colour.
    const std::array<drawing::Color, 3> colors = ColourBlindSafePhaseColors();
    settings.m_clrPhase0 = colors[0];
    settings.m_clrPhase1 = colors[1];
    settings.m_clrPhase2 = colors[2];
}

}  // namespace qv
