#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QImage>
#include <QString>

#include "export/pngstripwriter.h"
#include "export/rasterlimits.h"

namespace qv {

// Saves a width x height picture in the raster format that the path's extension names:
// PNG and TIFF strip by strip from `source`, any other format from one image of the whole picture
// (asked of `source` as a single strip) when the format and the memory limit allow it.
// Nothing on success; otherwise the message to show: "Saving image failure!", with a
// second line saying why when the picture is too large for the format (see
// RasterLimitReason; `widthAt` gives the width at other zooms). The strip writers write
// `dpi` into the file; a one-piece image keeps the resolution its source set.
std::optional<std::string> SaveRasterPicture(const QString& path, std::int64_t width,
                                             std::int64_t height, const StripSource& source,
                                             const WidthAtZoom& widthAt, int dpi = 96);

// A source that hands over rows of an image that holds the whole picture, without copying.
StripSource RowsOf(const QImage& picture);

}  // namespace qv
