#pragma once

#include "common/geometry.h"

namespace qv::drawing {

// The device a metafile recording refers to: the display's size in pixels and in
// millimetres (micrometres for precision). The picture frame (0.01 mm) is computed from the
// drawn bounds with it.
struct ReferenceDevice {
    Size pixels{1920, 1080};
    Size millimeters{508, 286};
    Size micrometers{508000, 285750};

    // A display of `pixels` at `dpi` pixels per inch in both directions.
    static ReferenceDevice FromPixels(Size pixels, int dpi = 96);
    friend bool operator==(const ReferenceDevice&, const ReferenceDevice&) = default;
};

}  // namespace qv::drawing
