// Saving a 500-gene human-like diagram (3,360 x 14,335 px) as PNG: Qt's writer at its default
// level against the strip writer, from the cached bitmap and rendering each strip; BMP and
// JPEG of the same picture for scale. The records come from bench/make_records.py.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QImage>
#include <QImageWriter>
#include <QGuiApplication>
#include <QString>

#include "bench/benchmain.h"
#include "cli/inputfile.h"
#include "common/messagesink.h"
#include "diagram/diagramlayout.h"
#include "picture/diagrampart.h"
#include "picture/diagrampicture.h"
#include "qtdrawing/rastersurface.h"
#include "export/picturefiles.h"
#include "export/pngstripwriter.h"
#include "model/quorveldoc.h"
#include "parse/inputlimit.h"

namespace qv {
namespace {

// The static's initializer runs on the first call only, so the folder exists before a path built
// from it is written to.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "quorvel-bitmapexport-bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The picture is made from the other three members, which are kept beside it because
// BM_PngStripsRendered draws from them again.
struct Document {
    CQuorvelDoc doc;
    DiagramLayout layout;
    DiagramSettings settings;
    DiagramPicture picture;

    Document() {
        const auto records = Folder() / "human500.txt";
        // The source folder macro has to be a string literal, since it is joined to its neighbours
        // at compile time. The single quotes keep a path with spaces one shell argument.
        const std::string make = "python3 '" QUORVEL_BENCH_SOURCE_DIR "/make_records.py' '" +
                                 records.string() + "' --genes 500 --longest 79000";
        // Any status but 0, as when python3 is not found, ends the whole run: without the records
        // there is nothing to save.
        if (std::system(make.c_str()) != 0) {
            std::abort();
        }
        qv::CollectingMessageSink messages;
        // No summary is wanted here.
        qv::ParseInputFile(
            records.string(), doc, messages, [](const GeneArray&, MessageSink&) { return true; },
            kDiagramBytesPerInputByte);
        // The surface serves to measure the names, so 1 x 1 is enough; the picture's size follows
        // from the layout.
        drawing::RasterSurface measure({1, 1});
        UpdateLayout(layout, doc.m_GeneArray, doc.m_bParsed, DefaultNameFont(), measure);
        picture = DiagramPicture::Render(doc.m_GeneArray, layout, settings, DefaultNameFont());
    }
    int Width() const { return static_cast<int>(picture.Width()); }
    int Height() const { return static_cast<int>(picture.Height()); }
};

// One document for all five benchmarks: the script, the parse and the full render run once per
// process, on the first call.
Document& Doc() {
    static Document document;
    return document;
}

// Each benchmark passes a name of its own, so none overwrites another's file; the iterations of
// one benchmark rewrite the same file.
QString Out(const char* name) {
    return QString::fromStdString((Folder() / name).string());
}

// Belongs after the timed loop, because it reads the size of the file that the last iteration
// left; file_size throws when there is none. The megabytes are decimal: 2,500,000 bytes show as
// 2.5.
void Report(benchmark::State& state, const char* name) {
    const auto& d = Doc();
    state.counters["width"] = d.Width();
    state.counters["height"] = d.Height();
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(Folder() / name)) / 1e6;
}

void BM_PngQtDefault(benchmark::State& state) {
    // Fetched before the loop, so that building the shared document is not timed with the first
    // save.
    const QImage& bitmap = Doc().picture.Bitmap();
    for (auto _ : state) {
        QImageWriter writer(Out("qt.png"), "png");
        benchmark::DoNotOptimize(writer.write(bitmap));
    }
    Report(state, "qt.png");
}

// Takes the same finished pixels as BM_PngQtDefault, so the two differ in the writer alone;
// against BM_PngStripsRendered the difference is the drawing.
void BM_PngStripsFromBitmap(benchmark::State& state) {
    const QImage& bitmap = Doc().picture.Bitmap();
    const int width = bitmap.width();
    const qv::StripSource rows = [&bitmap, width](int top, int count) {
        // The bitmap's own rows, not a copy.
        return QImage(bitmap.constScanLine(top), width, count, bitmap.bytesPerLine(),
                      QImage::Format_RGB32);
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(qv::SavePngInStrips(Out("strips.png"), width, bitmap.height(),
                                                     qv::StripRowsFor(width), rows));
    }
    Report(state, "strips.png");
}

void BM_PngStripsRendered(benchmark::State& state) {
    Document& d = Doc();
    // Runs inside the timed save, once for each strip asked for. With top 64 and count 32 it draws
    // the full width from 64 to 96.
    const qv::StripSource render = [&d](int top, int count) {
        return RenderDiagramPart(d.doc.m_GeneArray, d.layout, d.settings, DefaultNameFont(),
                                 Rect{0, top, d.Width(), top + count});
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(qv::SavePngInStrips(Out("rendered.png"), d.Width(), d.Height(),
                                                     qv::StripRowsFor(d.Width()), render));
    }
    Report(state, "rendered.png");
}

void BM_BmpQt(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveRaster(Doc().picture.Bitmap(), Out("qt.bmp")));
    }
    Report(state, "qt.bmp");
}

// Differs from BM_BmpQt in the file name alone, so it is the extension that selects the format.
void BM_JpegQt(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveRaster(Doc().picture.Bitmap(), Out("qt.jpeg")));
    }
    Report(state, "qt.jpeg");
}

// Real time rather than the main thread's CPU time, so that waiting for the disk and work on other
// threads count too.
BENCHMARK(BM_PngQtDefault)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngStripsFromBitmap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngStripsRendered)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BmpQt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegQt)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qv

// Doc() is first reached from within a benchmark, when RunBenchmarks has already made the
// application that Qt's fonts need.
int main(int argc, char** argv) {
    return qv::RunBenchmarks<QGuiApplication>(argc, argv);
}
