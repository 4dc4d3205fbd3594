// The diagram pane's hover read-out on a 20,000-gene document (ten exons each, so over
// 380,000 element boxes): one mouse move, hit test, inversion bookkeeping, tip and status.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>

#include "bench/benchmain.h"
#include "bench/benchdocument.h"
#include "common/messagesink.h"
#include "diagram/hoverindex.h"
#include "diagram/hoverrows.h"
#include "diagramview/legendview.h"
#include "diagramview/legendviewhost.h"
#include "dialogs/qtuserprompts.h"
#include "model/quorveldoc.h"

namespace qv {

namespace {

class BenchHost : public LegendViewHost {
public:
    QComboBox combo;
    QString status;
    CollectingMessageSink messages;
    QtUserPrompts prompts;

    QComboBox* ZoomCombo() override { return &combo; }
    void SetMessageText(const QString& text) override { status = text; }
    MessageSink& Messages() override { return messages; }
    UserPrompts& Prompts() override { return prompts; }
};

// One pane with a rendered 20,000-gene diagram, shared by the benchmarks.
struct Pane {
    CQuorvelDoc doc;
    BenchHost host;
    std::unique_ptr<CLegendView> view;

    Pane() {
        view = std::make_unique<CLegendView>(doc, host);
        view->resize(1000, 700);
        view->show();
        view->OnInitialUpdate();
        doc.m_GeneArray = BenchGenes(20000, 10);
        doc.m_bParsed = true;
        doc.UpdateAllViews(nullptr);
        view->viewport()->grab();  // the first paint renders
        QCoreApplication::processEvents();
    }
    static Pane& Get() {
        static Pane pane;
        return pane;
    }
    // Viewport points over the last gene's elements and the gaps around them, scrolled there.
    std::vector<QPoint> PointsAtTheBottom() {
        const GeneStruct& last = doc.m_GeneArray.back();
        const std::size_t g = doc.m_GeneArray.size() - 1;
        const ElementBoxes& boxes = view->Boxes();
        const Rect first = boxes.Exon(g, 0);
        view->verticalScrollBar()->setValue(first.top - 300);
        const Point scroll = view->ScrollPosition();
        std::vector<QPoint> points;
        for (std::size_t j = 0; j < last.m_ExonList.size(); ++j) {
            const Rect e = boxes.Exon(g, j);
            points.emplace_back(e.left + 1 - scroll.x, e.top + 1 - scroll.y);
            if (j < last.m_IntronList.size()) {
                const Rect in = boxes.Intron(g, j);
                points.emplace_back(in.left + 1 - scroll.x, in.top - scroll.y);
                points.emplace_back(in.left + 1 - scroll.x, in.top - 2 - scroll.y);  // nothing
            }
        }
        return points;
    }
};

// Moves that land on a new element or on nothing each time: the costly case.
void BM_HoverMoveAcrossElements(benchmark::State& state) {
    Pane& pane = Pane::Get();
    const std::vector<QPoint> points = pane.PointsAtTheBottom();
    std::size_t i = 0;
    for (auto _ : state) {
        pane.view->OnMouseMove(points[i]);
        i = (i + 1) % points.size();
    }
    QCoreApplication::processEvents();
    state.counters["boxes"] = 19.0 * 20000;
}
BENCHMARK(BM_HoverMoveAcrossElements)->Unit(benchmark::kMicrosecond);

// Moves within one exon: no inversion to redraw, the tip follows.
void BM_HoverMoveWithinOneBox(benchmark::State& state) {
    Pane& pane = Pane::Get();
    const QPoint at = pane.PointsAtTheBottom().front();
    int dx = 0;
    for (auto _ : state) {
        pane.view->OnMouseMove(at + QPoint(dx, 0));
        dx ^= 1;
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_HoverMoveWithinOneBox)->Unit(benchmark::kMicrosecond);

// The hit test alone, row index against the plain walk over every box, at the last gene.
void BM_HitTestRowIndex(benchmark::State& state) {
    Pane& pane = Pane::Get();
    HoverIndex index;
    const ElementBoxes& boxes = pane.view->Boxes();
    index.Build(pane.doc.m_GeneArray, boxes);
    const GeneStruct& last = pane.doc.m_GeneArray.back();
    const Rect box = boxes.Exon(pane.doc.m_GeneArray.size() - 1, last.m_ExonList.size() - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.Find(pane.doc.m_GeneArray, boxes, {box.left, box.top}));
    }
}
BENCHMARK(BM_HitTestRowIndex)->Unit(benchmark::kMicrosecond);

// The pane's hit test: the rows under the point laid out afresh, no boxes stored.
void BM_HitTestRows(benchmark::State& state) {
    Pane& pane = Pane::Get();
    HoverRows rows;
    rows.Set(pane.view->Layout(), pane.view->Settings().m_fScale, pane.doc.m_GeneArray.size());
    const ElementBoxes& boxes = pane.view->Boxes();
    const GeneStruct& last = pane.doc.m_GeneArray.back();
    const Rect box = boxes.Exon(pane.doc.m_GeneArray.size() - 1, last.m_ExonList.size() - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rows.Find(pane.doc.m_GeneArray, {box.left, box.top}));
    }
}
BENCHMARK(BM_HitTestRows)->Unit(benchmark::kMicrosecond);

void BM_HitTestLinearWalk(benchmark::State& state) {
    Pane& pane = Pane::Get();
    const ElementBoxes& boxes = pane.view->Boxes();
    const GeneStruct& last = pane.doc.m_GeneArray.back();
    const Rect box = boxes.Exon(pane.doc.m_GeneArray.size() - 1, last.m_ExonList.size() - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            HoverIndex::FindLinear(pane.doc.m_GeneArray, boxes, {box.left, box.top}));
    }
}
BENCHMARK(BM_HitTestLinearWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace qv

int main(int argc, char** argv) {
    return qv::RunBenchmarks<QApplication>(argc, argv);
}
