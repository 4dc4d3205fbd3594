// Rendering the diagram: the pane's render (the bitmap, or the boxes alone for a document too
// large for one bitmap), and the recording that Save as EMF makes when asked.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <QGuiApplication>

#include "bench/benchmain.h"
#include "diagram/diagramlayout.h"
#include "picture/diagrampicture.h"
#include "diagram/diagramrenderer.h"
#include "qtdrawing/emfrecorder.h"
#include "qtdrawing/rastersurface.h"

namespace qv {

namespace {

// `count` genes of 10 exons with varied lengths (repeatable), as the parser leaves them.
GeneArray MakeDocument(int count) {
    GeneArray genes;
    genes.reserve(static_cast<std::size_t>(count));
    for (int g = 0; g < count; ++g) {
        GeneStruct gene;
        gene.m_strName = "gene" + std::to_string(g + 1);
        int position = 1;
        int summed = 0;
        for (int j = 0; j < 10; ++j) {
            const int exon = 60 + (g * 37 + j * 53) % 400;
            gene.m_ExonList.emplace_back(position, position + exon - 1, exon);
            position += exon;
            summed += exon;
            if (j < 9) {
                const int intron = 80 + (g * 71 + j * 29) % 1500;
                gene.m_IntronList.emplace_back(position, position + intron - 1, intron, summed % 3);
                position += intron;
            }
        }
        gene.m_nExonCount = 10;
        gene.m_nFullLength = position - 1;
        genes.push_back(std::move(gene));
    }
    return genes;
}

DiagramLayout LayOut(const GeneArray& genes) {
    DiagramLayout layout;
    drawing::RasterSurface measure({1, 1});
    UpdateLayout(layout, genes, true, DefaultNameFont(), measure);
    return layout;
}

// The pane's render: the bitmap alone (the recording is made apart when asked).
void BM_Bitmap(benchmark::State& state) {
    GeneArray genes = MakeDocument(static_cast<int>(state.range(0)));
    const DiagramLayout layout = LayOut(genes);
    const DiagramSettings settings;
    for (auto _ : state) {
        const DiagramPicture picture =
            DiagramPicture::Render(genes, layout, settings, DefaultNameFont());
        if (!picture.HasBitmap()) {
            state.SkipWithError("no bitmap made");
            return;
        }
        benchmark::DoNotOptimize(picture.Bitmap().constBits());
    }
}
BENCHMARK(BM_Bitmap)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// A render that replaces the previous picture of the same size, as the pane does after a
// change of colours: the bitmap's memory is drawn over instead of being made afresh.
void BM_BitmapOverThePrevious(benchmark::State& state) {
    GeneArray genes = MakeDocument(static_cast<int>(state.range(0)));
    const DiagramLayout layout = LayOut(genes);
    const DiagramSettings settings;
    DiagramPicture picture = DiagramPicture::Render(genes, layout, settings, DefaultNameFont());
    for (auto _ : state) {
        picture =
            DiagramPicture::Render(genes, layout, settings, DefaultNameFont(), std::move(picture));
        if (!picture.HasBitmap()) {
            state.SkipWithError("no bitmap made");
            return;
        }
        benchmark::DoNotOptimize(picture.Bitmap().constBits());
    }
}
BENCHMARK(BM_BitmapOverThePrevious)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RecordingAlone(benchmark::State& state) {
    GeneArray genes = MakeDocument(static_cast<int>(state.range(0)));
    const DiagramLayout layout = LayOut(genes);
    const DiagramSettings settings;
    std::size_t bytes = 0;
    for (auto _ : state) {
        drawing::EmfRecorder recorder;
        RenderDiagram(recorder, genes, layout, settings, DefaultNameFont());
        const drawing::EmfPicture picture = recorder.Close();
        bytes = picture.Bytes().size();
        benchmark::DoNotOptimize(picture.Bytes().data());
    }
    state.counters["emf_bytes"] = static_cast<double>(bytes);
    state.counters["emf_bytes_per_element"] =
        static_cast<double>(bytes) / (static_cast<double>(state.range(0)) * 19.0);
    state.counters["height_px"] = static_cast<double>(layout.Height(genes.size()));
}
BENCHMARK(BM_RecordingAlone)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// The whole 20,000-gene picture as the pane makes it: no bitmap (over the limit), the boxes
// alone; the paint then draws what shows (BM_ExposedScreenful).
void BM_PictureOverTheBitmapLimit(benchmark::State& state) {
    GeneArray genes = MakeDocument(20000);
    const DiagramLayout layout = LayOut(genes);
    const DiagramSettings settings;
    for (auto _ : state) {
        const DiagramPicture picture =
            DiagramPicture::Render(genes, layout, settings, DefaultNameFont());
        if (picture.HasBitmap() || !picture.IsRendered()) {
            state.SkipWithError("expected the boxes alone");
            return;
        }
    }
}
BENCHMARK(BM_PictureOverTheBitmapLimit)->Unit(benchmark::kMillisecond);

// One exposed screenful of the 20,000-gene diagram, as the pane paints it without a bitmap.
void BM_ExposedScreenful(benchmark::State& state) {
    GeneArray genes = MakeDocument(20000);
    const DiagramLayout layout = LayOut(genes);
    const DiagramSettings settings;
    const Rect exposed{0, 270000, 1200, 271000};
    for (auto _ : state) {
        drawing::RasterSurface part({exposed.Width(), exposed.Height()},
                                    {exposed.left, exposed.top});
        RenderDiagram(part, genes, layout, settings, DefaultNameFont(), exposed);
        benchmark::DoNotOptimize(part.Image().constBits());
    }
}
BENCHMARK(BM_ExposedScreenful)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qv

int main(int argc, char** argv) {
    return qv::RunBenchmarks<QGuiApplication>(argc, argv);
}
