#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "diagram/diagramsettings.h"
#include "drawing/surface.h"

namespace qv {

// The looks a picture's intron phases can be given in one step: the colours as they are
// (the window's, or the defaults), or three colours that readers with any common colour
// blindness tell apart from each other and from the green exons.
enum class PhaseStyle { Own, ColourBlindSafe };

// The style a name given on the command line means: "default" or "colour-blind"
// ("colorblind" too); nothing for any other.
std::optional<PhaseStyle> PhaseStyleNamed(std::string_view name);

// Blue, orange and reddish purple, for phase 0, 1 and 2.
std::array<drawing::Color, 3> ColourBlindSafePhaseColors();

// The settings' phase colours set as the style says (Own leaves them as they are).
void ApplyPhaseStyle(DiagramSettings& settings, PhaseStyle style);

}  // namespace qv
