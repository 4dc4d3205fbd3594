// Records in, the diagram out on both backends: the bitmap and the metafile recording of
// one render, a band of the same diagram drawn on its own (as the pane paints a diagram
// too large for one bitmap) matching the bitmap pixel for pixel, and a well-formed
// recording.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <QGuiApplication>
#include <QImage>

#include "diagram/diagramlayout.h"
#include "picture/diagrampicture.h"
#include "diagram/diagramrenderer.h"
#include "diagram/diagramsettings.h"
#include "drawing/emfpicture.h"
#include "qtdrawing/emfrecorder.h"
#include "qtdrawing/rastersurface.h"
#include "fuzz/fuzzparse.h"

namespace qv::fuzz {

namespace {

// Larger diagrams only show their time and size, not new paths; they are drawn in bands.
constexpr std::int64_t kMaxWholePixels = std::int64_t{1} << 20;
// Widest diagram, in pixels, still recorded as a metafile once it is too large for a whole bitmap;
// past this width the band near the middle is the one thing drawn.
constexpr std::int64_t kMaxRecordedWidth = std::int64_t{1} << 18;

// Aborting, rather than returning an error, is what makes libFuzzer report the input as a crash
// and keep it.
[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Reads four bytes in the host's byte order. It does no bounds check, so the caller has to know
// that at + 4 lies within the bytes.
std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Header first, end-of-file record last, every record's size a multiple of 4 and the
// records exactly filling the bytes the header counts.
void CheckRecording(const drawing::EmfPicture& picture) {
    const std::vector<std::uint8_t>& bytes = picture.Bytes();
    // Comes first because the reads at offsets 48 and 52 below rely on these 108 bytes being
    // there.
    if (bytes.size() < 108 || U32(bytes, 0) != 1) {
        Fault("recording does not start with a header record");
    }
    if (U32(bytes, 48) != bytes.size()) {
        Fault("header's byte count is not the recording's size");
    }
    std::size_t at = 0;
    std::uint32_t records = 0;
    std::uint32_t lastType = 0;
    while (at < bytes.size()) {
        // Type and size take 8 bytes. The subtraction cannot wrap, as the loop condition keeps at
        // below the size.
        if (bytes.size() - at < 8) {
            Fault("recording ends inside a record");
        }
        const std::uint32_t size = U32(bytes, at + 4);
        // The lower bound also keeps the loop moving, since a size of 0 would leave at where it
        // is; the upper bound keeps at from passing the end.
        if (size < 8 || size % 4 != 0 || size > bytes.size() - at) {
            Fault("record size out of order");
        }
        lastType = U32(bytes, at);
        at += size;
        ++records;
    }
    if (lastType != 14) {
        Fault("recording does not end with an end-of-file record");
    }
    // The count includes the header record itself, as the walk starts at offset 0.
    if (U32(bytes, 52) != records) {
        Fault("header's record count is not the number of records");
    }
}

// 32-bit FNV-1a. The same input gives the same hash, and so the same settings and band when a
// crash is replayed. The cast keeps bytes from 0x80 up from being sign-extended into the upper
// bits.
std::uint32_t Mix(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (const char c : text) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return h;
}

// Derives a band from the hash, up to 300 by 200 pixels and cut at the bitmap's edges. With h =
// 1000 and a bitmap of 500 by 400, left is 0, top is 3, right is 101 and bottom is 4. The bitmap
// must not be empty, or the remainders divide by zero.
void CheckBand(GeneArray& genes, const DiagramLayout& layout, const DiagramSettings& settings,
               const drawing::Font& font, const QImage& whole, std::uint32_t h) {
    const int width = whole.width();
    const int height = whole.height();
    const int left = static_cast<int>(h % static_cast<std::uint32_t>(width));
    const int top = static_cast<int>((h >> 8) % static_cast<std::uint32_t>(height));
    const Rect part{left, top, std::min(width, left + 1 + static_cast<int>(h % 300)),
                    std::min(height, top + 1 + static_cast<int>((h >> 16) % 200))};
    drawing::RasterSurface band(Size{part.Width(), part.Height()}, Point{part.left, part.top});
    RenderDiagram(band, genes, layout, settings, font, part);
    const QImage expected = whole.copy(part.left, part.top, part.Width(), part.Height());
    // Both images need one pixel format before their rows can be compared as bytes.
    const QImage got = band.Image().convertToFormat(expected.format());
    for (int y = 0; y < expected.height(); ++y) {
        if (std::memcmp(got.constScanLine(y), expected.constScanLine(y),
                        static_cast<std::size_t>(expected.bytesPerLine())) != 0) {
            std::fprintf(stderr, "band (%d,%d)-(%d,%d), row %d:\n", part.left, part.top, part.right,
                         part.bottom, y);
            Fault("band pixels differ from the whole render");
        }
    }
}

}  // namespace

int Run(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GeneArray genes;
    CollectingMessageSink messages;
    ParseRecords(text, genes, messages);
    if (genes.empty()) {
        return 0;
    }
    const std::uint32_t h = Mix(text);
    const drawing::Font font = DefaultNameFont();
    DiagramLayout layout;
    drawing::RasterSurface measure(Size{1, 1});
    if (UpdateLayout(layout, genes, true, font, measure) != LayoutOutcome::LaidOut) {
        return 0;
    }
    constexpr float kScales[] = {1.0f, 0.1f, 0.5f, 2.0f, 10.0f, 0.33f, 7.5f};
    DiagramSettings settings;
    // The hash picks the settings, so the fuzzer varies them along with the records. For h = 1000
    // the scale is 7.5 (remainder 6), the phase is hidden (bit 8 is set) and the alignment is 1.
    settings.m_fScale = kScales[h % std::size(kScales)];
    settings.m_bShowPhase = (h & 0x100) == 0;
    settings.m_nPhaseAlign = static_cast<int>((h >> 9) % 3);
    settings.m_clrPhase1 = drawing::Rgb(200, 0, 0);

    const std::int64_t width = layout.Width(settings.m_fScale);
    const std::int64_t height = layout.Height(genes.size());
    if (width * height <= kMaxWholePixels && DiagramPicture::BitmapFits(width, height)) {
        const DiagramPicture picture = DiagramPicture::Render(genes, layout, settings, font);
        if (!picture.HasBitmap()) {
            Fault("a small diagram lacks its bitmap");
        }
        if (picture.Bitmap().width() != width || picture.Bitmap().height() != height) {
            Fault("bitmap size is not the layout's");
        }
        CheckRecording(DiagramPicture::Record(genes, layout, settings, font));
        CheckBand(genes, layout, settings, font, picture.Bitmap(), h);
    } else if (width <= kMaxRecordedWidth) {
        drawing::EmfRecorder recorder;
        RenderDiagram(recorder, genes, layout, settings, font);
        CheckRecording(recorder.Close());
    }
    // However large, a band near the diagram's middle is drawn by itself.
    const int left = static_cast<int>(std::min<std::int64_t>(width / 2, 2000000000));
    // The cap leaves room under the int maximum of 2147483647 for the 256 and 128 added below.
    const int top = static_cast<int>(std::min<std::int64_t>(height / 2, 2000000000));
    drawing::RasterSurface band(Size{256, 128}, Point{left, top});
    RenderDiagram(band, genes, layout, settings, font, Rect{left, top, left + 256, top + 128});
    return 0;
}

}  // namespace qv::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Static, so that the application object outlives this call and serves each later input.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return qv::fuzz::Run(data, size);
}
