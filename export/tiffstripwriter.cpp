#include "export/tiffstripwriter.h"

#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <vector>

#include <QFile>

#include <unistd.h>

#include "fileio/savefile.h"

namespace qv {

namespace {

// libtiff prints its warnings and errors to standard error by default; a failed write is
// reported through the return value instead.
void Quiet(const char*, const char*, va_list) {}

bool WriteStrips(TIFF* tiff, int width, int height, int stripRows, const StripSource& source) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(std::min(64, height)));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 96.0);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 96.0);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    std::uint32_t y = 0;
    for (int top = 0; top < height; top += stripRows) {
        const int rows = std::min(stripRows, height - top);
        QImage strip = source(top, rows);
        if (strip.width() != width || strip.height() != rows) {
            return false;
        }
        if (strip.format() != QImage::Format_RGB32 && strip.format() != QImage::Format_ARGB32) {
            strip.convertTo(QImage::Format_RGB32);
        }
        for (int r = 0; r < rows; ++r, ++y) {
            const auto* pixels = reinterpret_cast<const QRgb*>(strip.constScanLine(r));
            for (int x = 0; x < width; ++x) {
                row[3 * static_cast<std::size_t>(x)] = static_cast<unsigned char>(qRed(pixels[x]));
                row[3 * static_cast<std::size_t>(x) + 1] =
                    static_cast<unsigned char>(qGreen(pixels[x]));
                row[3 * static_cast<std::size_t>(x) + 2] =
                    static_cast<unsigned char>(qBlue(pixels[x]));
            }
            if (TIFFWriteScanline(tiff, row.data(), y, 0) < 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool SaveTiffInStrips(const QString& path, int width, int height, int stripRows,
                      const StripSource& source) {
    if (path.isEmpty() || width <= 0 || height <= 0 || stripRows <= 0) {
        return false;
    }
    TIFFSetWarningHandler(Quiet);
    TIFFSetErrorHandler(Quiet);
    SaveFile file;
    if (!file.Open(QFile::encodeName(path).toStdString())) {
        return false;
    }
    // A TIFF's directory is written at its start last: a device or a stream cannot take it.
    if (file.InPlace()) {
        return false;
    }
    // libtiff closes the descriptor it is given: a copy of the file's own.
    const int fd = ::dup(file.Descriptor());
    if (fd < 0) {
        return false;
    }
    // Pictures past 4 GB need BigTIFF ("w8"); smaller ones stay in classic TIFF.
    const bool big = std::int64_t{width} * height * 3 > (std::int64_t{1} << 31);
    TIFF* tiff = TIFFFdOpen(fd, QFile::encodeName(path).constData(), big ? "w8" : "w");
    if (tiff == nullptr) {
        ::close(fd);
        return false;
    }
    errno = 0;
    const bool written =
        WriteStrips(tiff, width, height, stripRows, source) && TIFFFlush(tiff) == 1;
    const int writeError = errno;
    TIFFClose(tiff);
    if (!written) {
        // libtiff's own writes failed: the system's reason they left, for the message.
        if (writeError != 0) {
            file.Fail(writeError);
        }
        file.Discard();
        return false;
    }
    return file.Commit();
}

}  // namespace qv
