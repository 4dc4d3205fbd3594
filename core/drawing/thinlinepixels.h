#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace qv::drawing {

// The pixels of a one-pixel line: one per step along its longer axis, from the start up to,
// not including, the end point; the other coordinate is the exact line's, rounded half up.
// Shared by the raster surface (which draws them) and the recorder (which bounds them).
struct ThinLinePixels {
    ThinLinePixels(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
        : xMajor(std::llabs(x1 - x0) >= std::llabs(y1 - y0)),
          major0(xMajor ? x0 : y0),
          minor0(xMajor ? y0 : x0),
          steps(std::llabs(xMajor ? x1 - x0 : y1 - y0)),
          dMinor(std::llabs(xMajor ? y1 - y0 : x1 - x0)),
          sMajor((xMajor ? x1 >= x0 : y1 >= y0) ? 1 : -1),
          sMinor((xMajor ? y1 >= y0 : x1 >= x0) ? 1 : -1) {}

    // The pixel of step i (0 <= i < steps).
    void At(std::int64_t i, std::int64_t& x, std::int64_t& y) const {
        // floor((2 i dMinor + steps) / (2 steps)), in 128 bits: the product can pass 2^63.
        __extension__ using Wide = __int128;
        const auto offset = static_cast<std::int64_t>((Wide{2} * i * dMinor + steps) /
                                                      (Wide{2} * std::max<std::int64_t>(steps, 1)));
        const std::int64_t major = major0 + sMajor * i;
        const std::int64_t minor = minor0 + sMinor * offset;
        x = xMajor ? major : minor;
        y = xMajor ? minor : major;
    }

    bool xMajor;
    std::int64_t major0;
    std::int64_t minor0;
    std::int64_t steps;  // pixels drawn
    std::int64_t dMinor;
    int sMajor;
    int sMinor;
};

}  // namespace qv::drawing
