#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QString>

namespace qv {

// What a raster format can take here. PNG and TIFF are written strip by strip and hold any
// diagram; every other format is encoded from one image of the whole picture, which is
// limited in memory, and some formats have a side limit of their own.
struct RasterLimit {
    std::string format;              // as the user knows it: "PNG", "JPEG", "BMP", "WEBP"
    bool streamed = false;           // written strip by strip: only a width limit applies
    std::int64_t maxSide = 0;        // the format's own limit per side; 0 for none
    std::int64_t maxImageBytes = 0;  // the one image's size at 4 bytes a pixel
};

// The limits of the format that the path's extension names (any letter case).
RasterLimit RasterLimitFor(const QString& path);

// Whether a width x height picture can be written under the limit.
bool RasterFits(const RasterLimit& limit, std::int64_t width, std::int64_t height);

// The picture's width at a zoom in percent; the height does not change with the zoom.
using WidthAtZoom = std::function<std::int64_t(int percent)>;

// The second line of "Saving image failure!" for a picture that the format cannot hold:
// its size, the limit it passes, the largest zoom (10% to 1000%) at which it would fit if
// one does, and the formats that hold any size. Nothing when the picture fits.
std::optional<std::string> RasterLimitReason(const RasterLimit& limit, std::int64_t width,
                                             std::int64_t height, const WidthAtZoom& widthAt);

// "Saving image failure!", with the reason on a second line when there is one.
std::string SavingImageFailure(const std::optional<std::string>& reason);
// "Saving image failure!" after a save that failed, with the system's reason for it (a full
// disk) on the second line when the file's writes gave one.
std::string SaveFailureMessage();

// Numbers as the messages write them: 187000 as "187,000".
std::string GroupedNumber(std::int64_t value);

}  // namespace qv
