#include "drawing/referencedevice.h"

namespace qv::drawing {

ReferenceDevice ReferenceDevice::FromPixels(Size pixels, int dpi) {
    if (dpi <= 0) {
        dpi = 96;
    }
    ReferenceDevice device;
    device.pixels = pixels;
    // 25.4 mm per inch: micrometres exact to the unit, millimetres rounded.
    const auto um = [dpi](int px) {
        return static_cast<int>((static_cast<long long>(px) * 25400 + dpi / 2) / dpi);
    };
    device.micrometers = {um(pixels.cx), um(pixels.cy)};
    device.millimeters = {(device.micrometers.cx + 500) / 1000,
                          (device.micrometers.cy + 500) / 1000};
    return device;
}

}  // namespace qv::drawing
