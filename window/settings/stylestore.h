#pragma once

#include "diagram/diagramsettings.h"

namespace qv::settings {

// The diagram's style between runs: the colours, the phase digits' display and their
// alignment, kept in the program's settings. The zoom is not part of it: it belongs to
// the document.
class StyleStore {
public:
    // The stored style over `defaults`; what was never stored keeps its default.
    static DiagramSettings Load(const DiagramSettings& defaults);
    static void Save(const DiagramSettings& style);
    // Forgets the stored style, so the next run starts from the defaults.
    static void Reset();
};

}  // namespace qv::settings
