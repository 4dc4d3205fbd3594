/*
 * Decides from the pixel size alone whether to ask before saving, and words the question.
 */
#include "diagramview/bitmapsizewarning.h"

namespace qv {

std::optional<QString> LargeBitmapWarning(std::int64_t width, std::int64_t height) {
    // The sides are tested first, so huge ones never reach the multiplication. A square of 16,384
    // passes that test but has 268,435,456 pixels, over the area limit.
    if (width <= kImageMagickSidePixels && height <= kImageMagickSidePixels &&
        width * height <= kPillowPixels) {
        return std::nullopt;
    }
    return QStringLiteral(
               "The picture will be %1 x %2 pixels (%3 megapixels). Image programs refuse "
               "pictures this large by default (ImageMagick over 16,384 pixels a side, Pillow "
               "over 178,956,970 pixels); a smaller zoom or resolution, or SVG or PDF, avoids "
               "that.\n\nSave it anyway?")
        .arg(width)
        .arg(height)
        .arg(static_cast<double>(width) * static_cast<double>(height) / 1e6, 0, 'f', 1);
}

}  // namespace qv
