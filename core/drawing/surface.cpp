/*
 * Converts between point sizes and pixel heights for fonts.
 */
#include "drawing/surface.h"

#include <cstdlib>

namespace qv::drawing {

Font Font::FromPointSize(std::string face, int tenthsOfPoint, int pixelsPerInchY) {
    Font font;
    font.face = std::move(face);
    font.height = -std::abs(pixelsPerInchY * tenthsOfPoint / 720);
    return font;
}

Font Font::System() {
    Font font;
    font.face = "System";
    font.height = 16;
    font.weight = 700;
    return font;
}

int Font::TenthsOfPoint(int pixelsPerInchY) const {
    // Truncation loses a little: 100 tenths at 96 pixels per inch become -13, which reads back as
    // 97.
    return height * -720 / pixelsPerInchY;
}

}  // namespace qv::drawing
