#include "export/rasterlimits.h"

#include <array>
#include <string_view>

#include "export/picturefiles.h"
#include "fileio/savefile.h"

namespace qv {

namespace {

// One image of the whole picture is made for the encoders that take no strips: no more
// than the largest bitmap the pane keeps.
constexpr std::int64_t kOneImageBytes = std::int64_t{512} << 20;

struct KnownFormat {
    std::string_view extension;
    std::string_view name;
    std::int64_t maxSide;
};

// The encoders' own side limits (the JPEG library's is 65,500, a little under the 16-bit
// field of the format).
constexpr std::array<KnownFormat, 9> kKnown{{
    {"png", "PNG", 0},
    {"tif", "TIFF", 0},
    {"tiff", "TIFF", 0},
    {"jpg", "JPEG", 65500},
    {"jpeg", "JPEG", 65500},
    {"bmp", "BMP", 0},
    {"webp", "WEBP", 16383},
    {"ico", "ICO", 256},
    {"cur", "CUR", 256},
}};

// A strip holds at least one row: a row of the strip writers may take no more than a strip's
// 32 MB. (The only diagrams this wide are of genes hundreds of megabases long.)
constexpr std::int64_t kMaxStreamedWidth = (std::int64_t{32} << 20) / 4;

// The formats that hold a picture of any size.
constexpr const char* kUnlimitedFormats = "PNG, TIFF, EMF, SVG and PDF have no such limit.";
// The same past the width of a strip, which PNG and TIFF share.
constexpr const char* kUnlimitedVectorFormats = "EMF, SVG and PDF have no such limit.";

}  // namespace

std::string GroupedNumber(std::int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    }
    return value < 0 ? "-" + digits : digits;
}

RasterLimit RasterLimitFor(const QString& path) {
    const std::string extension = FileExtension(path).toLower().toStdString();
    RasterLimit limit;
    limit.format = FileExtension(path).toUpper().toStdString();
    limit.maxImageBytes = kOneImageBytes;
    for (const KnownFormat& known : kKnown) {
        if (extension == known.extension) {
            limit.format = std::string(known.name);
            limit.maxSide = known.maxSide;
            limit.streamed = known.name == "PNG" || known.name == "TIFF";
        }
    }
    return limit;
}

bool RasterFits(const RasterLimit& limit, std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (limit.streamed) {
        return width <= kMaxStreamedWidth && height <= INT32_MAX;
    }
    if (limit.maxSide > 0 && (width > limit.maxSide || height > limit.maxSide)) {
        return false;
    }
    return width * height * 4 <= limit.maxImageBytes;
}

std::optional<std::string> RasterLimitReason(const RasterLimit& limit, std::int64_t width,
                                             std::int64_t height, const WidthAtZoom& widthAt) {
    if (RasterFits(limit, width, height)) {
        return std::nullopt;
    }
    std::string text = GroupedNumber(width) + " x " + GroupedNumber(height) + " pixels";
    const bool tooLong = limit.maxSide > 0 && (width > limit.maxSide || height > limit.maxSide);
    if (limit.streamed) {
        text += " is more than a " + limit.format + " picture may take here (" +
                GroupedNumber(kMaxStreamedWidth) + " pixels wide, one row of a strip)";
    } else if (tooLong) {
        text += " is more than " + limit.format + " holds (" + GroupedNumber(limit.maxSide) +
                " pixels a side)";
    } else {
        const std::int64_t megabytes = (width * height * 4 + (1 << 20) - 1) >> 20;
        text += " (" + GroupedNumber(megabytes) + " MB) is more than a " + limit.format +
                " picture may take here (" + GroupedNumber(limit.maxImageBytes >> 20) +
                " MB, made in one piece)";
    }
    int fitting = 0;
    if (widthAt) {
        for (int percent = 1000; percent >= 10 && fitting == 0; --percent) {
            if (RasterFits(limit, widthAt(percent), height)) {
                fitting = percent;
            }
        }
    }
    if (fitting > 0) {
        text += "; it fits at " + std::to_string(fitting) + "% zoom or less. ";
    } else {
        text += height > limit.maxSide && limit.maxSide > 0
                    ? "; no zoom makes it fit (the zoom changes only the width). "
                    : "; no zoom makes it fit. ";
    }
    text += limit.streamed ? kUnlimitedVectorFormats : kUnlimitedFormats;
    return text;
}

std::string SaveFailureMessage() {
    const std::string& reason = LastSaveError();
    return SavingImageFailure(reason.empty() ? std::nullopt : std::optional<std::string>(reason));
}

std::string SavingImageFailure(const std::optional<std::string>& reason) {
    std::string text = "Saving image failure!";
    if (reason) {
        text += '\n';
        text += *reason;
    }
    return text;
}

}  // namespace qv
