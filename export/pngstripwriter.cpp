#include "export/pngstripwriter.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <string_view>
#include <vector>

#include <QFile>

#include "fileio/savefile.h"

namespace qv {

namespace {

constexpr std::int64_t kStripBytes = std::int64_t{32} << 20;

// libpng reports errors by longjmp back into WriteRows: whatever has a destructor lives here,
// outside that frame, so the jump skips none.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    QImage strip;
    std::vector<unsigned char> row;  // one row as the file takes it
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

void WriteToDevice(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<SaveFile*>(png_get_io_ptr(png));
    if (!file->Append(std::string_view(reinterpret_cast<const char*>(data), length))) {
        png_error(png, "write failed");
    }
}

void FlushDevice(png_structp) {}

void QuietWarning(png_structp, png_const_charp) {}

// The failure is reported by the return value, not printed.
[[noreturn]] void QuietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Writes every row; false on a libpng error or a strip of the wrong size.
bool WriteRows(PngWriter& writer, SaveFile& file, int width, int height, int stripRows,
               const StripSource& source) {
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (writer.png == nullptr) {
        return false;
    }
    writer.info = png_create_info_struct(writer.png);
    if (writer.info == nullptr) {
        return false;
    }
    png_structp png = writer.png;
    png_infop info = writer.info;
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, &file, WriteToDevice, FlushDevice);
    // The format's own limit, not the library's default cap of a million rows.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // 96 dots per inch, as the pictures are drawn.
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    writer.row.resize(static_cast<std::size_t>(width) * 3);
    for (int top = 0; top < height; top += stripRows) {
        const int rows = std::min(stripRows, height - top);
        writer.strip = QImage();  // the previous strip goes before the next is made
        writer.strip = source(top, rows);
        QImage& strip = writer.strip;
        if (strip.width() != width || strip.height() != rows) {
            return false;
        }
        if (strip.format() != QImage::Format_RGB32 && strip.format() != QImage::Format_ARGB32) {
            strip.convertTo(QImage::Format_RGB32);
        }
        // The rows come as 32-bit 0xffRRGGBB words; the file takes R, G, B bytes. Turned
        // here rather than by libpng's per-pixel transforms, which cost more than the deflate.
        unsigned char* out = writer.row.data();
        for (int y = 0; y < rows; ++y) {
            const auto* pixels = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = pixels[x];
                out[3 * x] = static_cast<unsigned char>(qRed(pixel));
                out[3 * x + 1] = static_cast<unsigned char>(qGreen(pixel));
                out[3 * x + 2] = static_cast<unsigned char>(qBlue(pixel));
            }
            png_write_row(png, out);
        }
    }
    writer.strip = QImage();
    png_write_end(png, info);
    return true;
}

}  // namespace

int StripRowsFor(int width) {
    const std::int64_t rowBytes = std::int64_t{std::max(width, 1)} * 4;
    return static_cast<int>(std::clamp<std::int64_t>(kStripBytes / rowBytes, 1, 1 << 20));
}

bool SavePngInStrips(const QString& path, int width, int height, int stripRows,
                     const StripSource& source) {
    if (path.isEmpty() || width <= 0 || height <= 0 || stripRows <= 0 ||
        static_cast<png_uint_32>(width) > PNG_UINT_31_MAX ||
        static_cast<png_uint_32>(height) > PNG_UINT_31_MAX) {
        return false;
    }
    SaveFile file;
    if (!file.Open(QFile::encodeName(path).toStdString())) {
        return false;
    }
    bool written = false;
    {
        PngWriter writer;
        written = WriteRows(writer, file, width, height, stripRows, source);
    }
    if (!written) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

}  // namespace qv
