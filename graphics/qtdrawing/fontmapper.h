#pragma once

#include <QFont>
#include <QString>

#include "drawing/surface.h"

namespace qv::drawing {

// Maps the program's logical fonts to installed faces and back.
//
// "Fixedsys" becomes a fixed-pitch face (DejaVu Sans Mono, else Liberation Mono), "Arial"
// Liberation Sans (same metrics), "Arial Black" the heaviest sans face installed, "System"
// a sans face; any other face is looked up as installed. A negative height is the em height
// in pixels; a positive one the cell height (ascent + descent), matched by the largest pixel
// size whose cell fits. Hinting and kerning are off so that metrics do not depend on the
// platform's rendering settings.
class FontMapper {
public:
    // The real font that stands for `font`.
    static QFont ToQFont(const Font& font);

    // The family name of the face that ToQFont picks: the name a metafile reader will look
    // for to render the same face.
    static QString RealFamily(const Font& font);

    // The em height in pixels that ToQFont picks (always positive).
    static int PixelSize(const Font& font);

    // A font picked in a font dialog, as the program's logical font: the face's family, the
    // size as a negative em height at `pixelsPerInchY` (the point-size rule, from tenths of
    // a point), the weight on the 100..900 scale.
    static Font FromQFont(const QFont& font, int pixelsPerInchY = 96);
};

}  // namespace qv::drawing
