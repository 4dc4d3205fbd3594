// The drawing backends alone: the raster surface, the metafile recorder and text measuring,
// driven with the diagram's pattern of calls (name, exon box, intron bar, phase digit).
#include <benchmark/benchmark.h>

#include <string>

#include <QGuiApplication>

#include "bench/benchmain.h"
#include "qtdrawing/emfrecorder.h"
#include "qtdrawing/rastersurface.h"
#include "drawing/teesurface.h"

namespace qv {

namespace {

using drawing::Brush;
using drawing::Font;
using drawing::Pen;
using drawing::Rgb;

// From one row's top to the next. The benchmarks size their surfaces with it as well, so the rows
// fit as long as both use this constant.
constexpr int kRowPitch = 24;
// Odd, because a row begins and ends with an exon: even indices are exons, odd ones introns.
constexpr int kElementsPerRow = 19;  // 10 exons, 9 introns

// The name column's 160, 10 exons of 40 and 9 introns of 60 make 1,100. The numbers repeat the
// steps of x in DrawRows and have to change with them.
int Width() {
    return 160 + 10 * 40 + 9 * 60;
}

// `rows` gene rows as the diagram draws them; returns the number of elements drawn.
int DrawRows(drawing::Surface& s, int rows) {
    // Covers exactly the area that the raster benchmarks allocate. With 100 rows it is 2,440 high,
    // and the last row starts at 34 + 99 * 24 = 2,410, so its name box ends at 2,429, still
    // inside.
    s.FillSolidRect({0, 0, Width(), rows * kRowPitch + 40}, Rgb(255, 255, 255));
    const Font name = Font::FromPointSize("Fixedsys", 120);
    const Font phase = Font::FromPointSize("Arial Black", 65);
    const drawing::Color phaseColor[3] = {Rgb(160, 160, 160), Rgb(200, 0, 0), Rgb(0, 0, 200)};
    const char* digits[3] = {"0", "1", "2"};
    int elements = 0;
    for (int row = 0; row < rows; ++row) {
        const int y = 34 + row * kRowPitch;
        s.SelectFont(name);
        s.ExtTextOutClipped({0, y}, {0, y, 140, y + 19}, "gene" + std::to_string(row));
        // Stays selected for all the digits of this row; the name font comes back at the start of
        // the next.
        s.SelectFont(phase);
        int x = 160;
        for (int e = 0; e < kElementsPerRow; ++e) {
            if (e % 2 == 0) {
                s.SelectPen(Pen::Solid(Rgb(0, 132, 0)));
                s.SelectBrush(Brush::Solid(Rgb(0, 132, 0)));
                s.Rectangle({x, y + 2, x + 40, y + 14});
                x += 40;
            } else {
                // Introns have odd e, so in row 0 the phases run 1, 0, 2 and repeat: each row uses
                // all three colours and digits.
                const int p = (row + e) % 3;
                s.SelectPen(Pen::Solid(phaseColor[p]));
                s.SelectBrush(Brush::Solid(phaseColor[p]));
                s.Rectangle({x, y + 7, x + 60, y + 9});
                // With this alignment the point given is the middle of the text's bottom edge: x +
                // 30 is half of the 60 wide bar, and y + 6 lies just above the bar's top at y + 7.
                s.SetTextAlign(drawing::TA_BOTTOM | drawing::TA_CENTER);
                s.TextOut({x + 30, y + 6}, digits[p]);
                x += 60;
            }
            ++elements;
        }
        // The next row's name is placed by its top left corner, so the digits' alignment must not
        // carry over.
        s.SetTextAlign(drawing::TA_TOP | drawing::TA_LEFT);
    }
    return elements;
}

void BM_RasterRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Made anew in each iteration, so allocating the image is part of the time.
        drawing::RasterSurface surface({Width(), rows * kRowPitch + 40});
        benchmark::DoNotOptimize(DrawRows(surface, rows));
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
    // Items are drawn elements: 100 rows count as 1,900 per iteration.
    state.SetItemsProcessed(state.iterations() * rows * kElementsPerRow);
}
BENCHMARK(BM_RasterRows)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_RecorderRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    int elements = 0;
    for (auto _ : state) {
        drawing::EmfRecorder recorder;
        elements = DrawRows(recorder, rows);
        const drawing::EmfPicture picture = recorder.Close();
        bytes = picture.Bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * rows * kElementsPerRow);
    // Names and background are in the bytes but not in the element count, so this is the whole
    // recording shared out, not the size of one element's records. Both values come from the last
    // iteration, and each iteration draws the same.
    state.counters["bytes_per_element"] = static_cast<double>(bytes) / elements;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_RecorderRows)->Arg(100)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_TeeRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        drawing::RasterSurface surface({Width(), rows * kRowPitch + 40});
        drawing::EmfRecorder recorder;
        // Declared after the two surfaces it is given, so it is destroyed before them. One pass of
        // DrawRows serves both; BM_RasterRows with 500 rows shows the raster share.
        drawing::TeeSurface tee(surface, recorder);
        benchmark::DoNotOptimize(DrawRows(tee, rows));
        benchmark::DoNotOptimize(recorder.Close().Bytes().size());
    }
    state.SetItemsProcessed(state.iterations() * rows * kElementsPerRow);
}
BENCHMARK(BM_TeeRows)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_MeasureNameColumn(benchmark::State& state) {
    drawing::RasterSurface surface({1, 1});
    // The surface and font are ready before the loop, which leaves only the measuring in the time.
    surface.SelectFont(Font::FromPointSize("Fixedsys", 120));
    for (auto _ : state) {
        benchmark::DoNotOptimize(surface.GetTextExtent("AAAAAAAAAAAAAAAA"));
    }
}
BENCHMARK(BM_MeasureNameColumn);

}  // namespace

}  // namespace qv

int main(int argc, char** argv) {
    return qv::RunBenchmarks<QGuiApplication>(argc, argv);
}
