#pragma once

#include <cstdint>
#include <functional>

#include <QImage>
#include <QString>

namespace qv {

// Hands over rows top .. top + rows - 1 of the picture as a 32-bit RGB image `rows` tall and
// the picture's width wide. Asked once per strip, from the top down; each strip may be
// dropped as soon as the next is asked for.
using StripSource = std::function<QImage(int top, int rows)>;

// Writes a PNG picture strip by strip, so that memory stays bounded by one strip however
// tall the picture is: 8-bit RGB, no filter, zlib at its fastest level (flat-colour
// diagrams compress nearly as well there, at a quarter of the default level's time).
// Like the other writers it writes beside the target and renames at the end, so a failure
// leaves an existing file as it was. False when the file cannot be written, the source
// hands over a strip of the wrong size, or the size is out of PNG's range. `dpi` is the
// resolution written into the file.
bool SavePngInStrips(const QString& path, int width, int height, int stripRows,
                     const StripSource& source, int dpi = 96);

// Rows per strip for a picture `width` pixels wide: about 32 MB of pixels, at least one row.
int StripRowsFor(int width);

}  // namespace qv
