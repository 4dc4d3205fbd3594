/*
 * Saves a picture by the route its extension allows, once its size has passed that format's limit.
 * Streamed formats pull strips from the source inside their writers; other formats ask it once for
 * the whole picture. RowsOf lets a finished image serve as such a source.
 */
#include "export/rasterexport.h"

#include "export/picturefiles.h"
#include "export/tiffstripwriter.h"
#include "fileio/savefile.h"

namespace qv {

std::optional<std::string> SaveRasterPicture(const QString& path, std::int64_t width,
                                             std::int64_t height, const StripSource& source,
                                             const WidthAtZoom& widthAt) {
    ClearLastSaveError();
    const std::string failure = SavingImageFailure(std::nullopt);
    if (!HasRasterWriter(path) && !RasterLimitFor(path).streamed) {
        return failure;
    }
    const RasterLimit limit = RasterLimitFor(path);
    // Checked before the casts to int below and before the source is asked for pixels.
    if (const std::optional<std::string> reason =
            RasterLimitReason(limit, width, height, widthAt)) {
        return SavingImageFailure(reason);
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    bool saved = false;
    if (limit.streamed && limit.format == "TIFF") {
        saved = SaveTiffInStrips(path, w, h, StripRowsFor(w), source);
    } else if (limit.streamed) {
        saved = SavePngInStrips(path, w, h, StripRowsFor(w), source);
    } else {
        const QImage whole = source(0, h);
        saved = whole.width() == w && whole.height() == h && SaveRaster(whole, path);
    }
    if (!saved) {
        return SaveFailureMessage();
    }
    return std::nullopt;
}

// The lambda holds a reference, and partial strips point into the picture's memory, so the picture
// must outlive the source and its strips.
StripSource RowsOf(const QImage& picture) {
    return [&picture](int top, int rows) {
        if (top == 0 && rows == picture.height()) {
            return picture;
        }
        // Rows may be padded, so the picture's own stride is passed on.
        return QImage(picture.constScanLine(top), picture.width(), rows, picture.bytesPerLine(),
                      picture.format());
    };
}

}  // namespace qv
