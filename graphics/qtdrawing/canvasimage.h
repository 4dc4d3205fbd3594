#pragma once

#include <QImage>

#include "common/geometry.h"

namespace qv::drawing {

// A new 32-bit RGB image of `pixels`, its contents undefined (the caller paints every pixel);
// a null image for an empty size or when there is no memory. A large image is placed where
// the system may back it with huge pages: a tall diagram's bitmap then costs a few dozen page
// faults instead of tens of thousands, which otherwise take most of its render time.
QImage NewCanvasImage(Size pixels);

}  // namespace qv::drawing
