#pragma once

#include <QString>

#include "export/pngstripwriter.h"

namespace qv {

// Writes a TIFF picture strip by strip, as SavePngInStrips does for PNG: 8-bit RGB, LZW
// compressed (flat-colour diagrams shrink well under it), in TIFF strips of the size handed
// over; written beside the target and renamed at the end. False when the file cannot be
// written or the source hands over a strip of the wrong size.
bool SaveTiffInStrips(const QString& path, int width, int height, int stripRows,
                      const StripSource& source, int dpi = 96);

}  // namespace qv
