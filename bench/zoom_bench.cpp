// A zoom change on the diagram pane with 2,000 genes (ten exons each): the width is laid out
// again and the next paint renders the bitmap and the recording afresh, then copies it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QWindow>

#include "bench/benchmain.h"
#include "bench/benchdocument.h"
#include "common/messagesink.h"
#include "diagramview/legendview.h"
#include "diagramview/legendviewhost.h"
#include "dialogs/qtuserprompts.h"
#include "model/quorveldoc.h"

namespace qv {

namespace {

class BenchHost : public LegendViewHost {
public:
    QComboBox combo;
    CollectingMessageSink messages;
    QtUserPrompts prompts;

    BenchHost() {
        combo.setEditable(true);
        combo.addItems({"10%", "25%", "50%", "75%", "100%", "150%", "200%", "500%"});
    }
    QComboBox* ZoomCombo() override { return &combo; }
    void SetMessageText(const QString&) override {}
    MessageSink& Messages() override { return messages; }
    UserPrompts& Prompts() override { return prompts; }
};

// Picks zoom items in turn (state.range(0) and 100%) and paints the pane once after each;
// state.range(1) genes. 2,000 genes make a diagram taller than one bitmap may be (the pane
// then paints the part that shows from the recording's drawing); 1,000 still fit a bitmap.
void BM_ZoomChangeAndPaint(benchmark::State& state) {
    CQuorvelDoc doc;
    BenchHost host;
    CLegendView view(doc, host);
    view.resize(1000, 700);
    view.show();
    // Painting needs an exposed window.
    for (int i = 0; i < 100 && !(view.windowHandle() && view.windowHandle()->isExposed()); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    view.OnInitialUpdate();
    doc.m_GeneArray = BenchGenes(static_cast<int>(state.range(1)), 10);
    doc.m_bParsed = true;
    doc.UpdateAllViews(nullptr);
    view.viewport()->repaint();

    const int items[2] = {static_cast<int>(state.range(0)), 4};
    int turn = 0;
    for (auto _ : state) {
        host.combo.setCurrentIndex(items[turn]);
        turn ^= 1;
        view.OnZoomSelChange();
        view.viewport()->repaint();
        if (!view.IsPictureValid()) {
            state.SkipWithError("the paint did not render");
            break;
        }
    }
    state.counters["bitmap"] = view.Picture().HasBitmap() ? 1 : 0;
    state.counters["height"] = view.ScrollSize().cy;
}
// Items: 1 is 25%, 5 is 150%, 7 is 500% (each alternating with 100%).
BENCHMARK(BM_ZoomChangeAndPaint)
    ->ArgsProduct({{1, 5, 7}, {1000, 2000}})
    ->ArgNames({"item", "genes"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qv

int main(int argc, char** argv) {
    return qv::RunBenchmarks<QApplication>(argc, argv);
}
