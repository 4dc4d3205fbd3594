// Writing figures: the SVG and PDF (Qt's engine and our writer) of a diagram, and the SVG's
// size per drawn element.
#include <benchmark/benchmark.h>

#include <string>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include "bench/benchmain.h"
#include "bench/benchdocument.h"
#include "diagram/diagramlayout.h"
#include "diagram/diagramrenderer.h"
#include "pdf/pdfsurface.h"
#include "qtdrawing/rastersurface.h"
#include "export/figurefiles.h"

namespace qv {

namespace {

// Each benchmark builds its own, so BM_SvgTranscripts can change the genes without affecting the
// others. The layout describes the genes as they were when it was made.
struct Document {
    GeneArray genes;
    DiagramLayout layout;
    DiagramSettings settings;
    drawing::Font nameFont = DefaultNameFont();

    explicit Document(int count) : genes(BenchGenes(count, 10)) {
        drawing::RasterSurface measure({1, 1});
        UpdateLayout(layout, genes, true, nameFont, measure);
    }
    // One switch for both additions, the legend and the strand marks, so the SVG is measured with
    // neither or with both.
    qv::FigureSource Source(bool additions) {
        qv::RenderOptions options;
        options.legend = additions;
        options.strandMarks = additions;
        return qv::FigureSource{genes, layout, settings, nameFont, options};
    }
};

// With 10 exons and 9 introns a gene counts 19, so 500 genes give 9,500.
std::size_t Elements(const GeneArray& genes) {
    std::size_t count = 0;
    for (const GeneStruct& gene : genes) {
        count += gene.m_ExonList.size() + gene.m_IntronList.size();
    }
    return count;
}

void BM_Svg(benchmark::State& state) {
    Document doc(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string svg = qv::RenderSvg(doc.Source(state.range(1) != 0));
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    // The size is the last iteration's. Names, legend and strand marks add bytes but no elements,
    // so the additions raise bytes_per_element while the divisor stays the same.
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["bytes_per_element"] =
        static_cast<double>(bytes) / static_cast<double>(Elements(doc.genes));
}
BENCHMARK(BM_Svg)
    ->ArgsProduct({{500, 20000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 20,000 transcripts with UTRs: a 5' UTR exon of its own, the first and last coding exons
// running on into untranslated parts.
void BM_SvgTranscripts(benchmark::State& state) {
    Document doc(20000);
    for (GeneStruct& gene : doc.genes) {
        // References into m_ExonList stay valid below, because only m_TranscriptExons grows.
        const Exon& first = gene.m_ExonList.front();
        const Exon& last = gene.m_ExonList.back();
        // Both ends are inclusive, which makes 200 bases. As the first exon starts at 1, this one
        // runs from -499 to -300.
        gene.m_TranscriptExons.emplace_back(first.m_nStart - 500, first.m_nStart - 301, 200);
        gene.m_TranscriptExons.insert(gene.m_TranscriptExons.end(), gene.m_ExonList.begin(),
                                      gene.m_ExonList.end());
        // Index 1, since the UTR exon was put in front. Start and length change together: gene0's
        // first exon, 1 to 80, becomes -99 to 80 with length 180.
        Exon& head = gene.m_TranscriptExons[1];
        head = Exon(head.m_nStart - 100, head.m_nEnd, head.m_nLength + 100);
        Exon& tail = gene.m_TranscriptExons.back();
        tail = Exon(tail.m_nStart, last.m_nEnd + 200, tail.m_nLength + 200);
    }
    drawing::RasterSurface measure({1, 1});
    // The constructor laid the genes out before they had transcript exons, so the layout is
    // brought up to date.
    UpdateLayout(doc.layout, doc.genes, true, doc.nameFont, measure);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string svg = qv::RenderSvg(doc.Source(false));
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SvgTranscripts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The PDF written into memory, so that the figure is the drawing and the writer's work.
void BM_Pdf(benchmark::State& state) {
    Document doc(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // The inner block ends the painter first and then the PDF writer, so the document is
            // complete in the buffer before its size is read.
            QPdfWriter pdf(&buffer);
            pdf.setResolution(1200);
            const qv::Size size = qv::FigureSizeOf(doc.Source(false));
            // From 96 pixels to 72 points an inch is a factor of 0.75: a figure 800 wide gets a
            // page of 600 points.
            pdf.setPageSize(QPageSize(QSizeF(size.cx * 0.75, size.cy * 0.75), QPageSize::Point));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&pdf);
            // The painter works in units of 1/1200 inch, so one figure pixel becomes 12.5 of them;
            // without this the figure would shrink into a corner of the page.
            painter.scale(1200 / 96.0, 1200 / 96.0);
            qv::PaintFigure(painter, doc.Source(false));
        }
        bytes = static_cast<std::size_t>(buffer.size());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Pdf)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The PDF of our own writer in memory, at zlib level range(1): what `--export x.pdf` draws.
void BM_PdfWriter(benchmark::State& state) {
    Document doc(static_cast<int>(state.range(0)));
    const qv::FigureSource source = doc.Source(false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const qv::Size size = qv::FigureSizeOf(source);
        pdf::PdfSurface surface(static_cast<int>(state.range(1)));
        // Uses the same 0.75 points per pixel as BM_Pdf, so both benchmarks write pages of equal
        // size and their byte counts can be compared.
        surface.BeginPage(pdf::PageGeometry{size.cx * 0.75, size.cy * 0.75, 0.75, 0, 0});
        RenderDiagram(surface, source.genes, qv::FigureLayoutOf(source), source.settings,
                      source.nameFont, source.options);
        // Taken after the drawing, as it returns the file as one string; assembling that string is
        // part of the time.
        const std::string document = surface.Document();
        bytes = document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
// Three gene counts at two zlib levels make six runs, which show what the stronger compression
// costs in time and saves in bytes.
BENCHMARK(BM_PdfWriter)
    ->ArgsProduct({{500, 2000, 20000}, {1, 6}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

}  // namespace qv

int main(int argc, char** argv) {
    return qv::RunBenchmarks<QGuiApplication>(argc, argv);
}
