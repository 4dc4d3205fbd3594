// What the window holds after Parse: the process's resident memory with a record file opened,
// parsed and its diagram rendered, over the same window empty, and how long the open (to the
// pane's first paint, and until all the text is in) and the Parse took. The text pane holds
// the file in its editor (large:0) or read-only as bytes (large:1), whatever its size. Run
// one of them per process, so that nothing of an earlier run is counted:
//   QUORVEL_BENCH_RECORDS=records.txt window_memory_bench --benchmark_filter=large:1
// (records.txt from bench/make_records.py).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QTextDocument>
#include <QWidget>

#include "bench/benchmain.h"
#include "bench/silentprompts.h"
#include "app/mainframe.h"
#include "app/quorvelapp.h"
#include "textpane/quorvelview.h"
#include "commands/commandids.h"
#include "common/messagesink.h"
#include "diagramview/legendview.h"
#include "dialogs/userprompts.h"

namespace qv {

namespace {

// The resident set in bytes, from the kernel's status of this process.
double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) * 1024.0;
        }
    }
    return 0.0;
}

// Notes a paint of the text pane or of any widget inside it.
class PanePaintWatch final : public QObject {
public:
    explicit PanePaintWatch(QWidget& pane) : m_pane(pane) {}
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == &m_pane || m_pane.isAncestorOf(widget)) {
                painted = true;
            }
        }
        return false;
    }

private:
    QWidget& m_pane;
};

void BM_GrowthAfterParse(benchmark::State& state) {
    const char* records = std::getenv("QUORVEL_BENCH_RECORDS");
    if (records == nullptr || !std::filesystem::exists(records)) {
        state.SkipWithError("set QUORVEL_BENCH_RECORDS to a record file");
        return;
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(records));
    SilentPrompts prompts;
    CollectingMessageSink messages;
    auto app = std::make_unique<CQuorvelApp>(messages, prompts);
    app->InitInstance({});
    // The editor whatever the size, or read-only whatever the size.
    app->m_pTextView->SetLargeTextThreshold(
        state.range(0) == 0 ? std::numeric_limits<std::size_t>::max() : 1);
    app->MainFrame()->resize(1000, 700);
    app->MainFrame()->show();
    QApplication::processEvents();
    const double empty = ResidentBytes();
    double opened = empty;
    double parsed = empty;
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> openTime{};
    std::chrono::duration<double> paintTime{};
    PanePaintWatch paints(*app->m_pTextView);
    QApplication::instance()->installEventFilter(&paints);
    std::chrono::duration<double> parseTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        paints.painted = false;
        app->OpenDocumentFile(QString::fromLocal8Bit(records));
        // The first paint of the pane after the open call, the call that delivered it done.
        while (!paints.painted) {
            QApplication::processEvents();
        }
        paintTime = Clock::now() - start;
        // The rest of a long text the editor takes in after showing its start.
        do {
            QApplication::processEvents();
        } while (app->m_pTextView->TextLoading());
        openTime = Clock::now() - start;
        state.PauseTiming();
        opened = ResidentBytes();
        state.ResumeTiming();
        const Clock::time_point parseStart = Clock::now();
        app->MainFrame()->Execute(ID_PLOT_PARSE);
        QApplication::processEvents();
        parseTime = Clock::now() - parseStart;
        state.PauseTiming();
        if (!app->Document().m_bParsed || !app->m_pDiagramView->IsPictureValid()) {
            state.SkipWithError("the records did not parse and render");
        }
        parsed = ResidentBytes();
        state.ResumeTiming();
    }
    // Back to the text, then the window made narrower: the editor lays out the text for the
    // new width.
    app->MainFrame()->Execute(ID_VIEW_CDSTEXT);
    QApplication::processEvents();
    app->MainFrame()->resize(900, 700);
    QApplication::processEvents();
    const double resized = ResidentBytes();
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["read_only"] = app->m_pTextView->LargeText() != nullptr ? 1 : 0;
    state.counters["paint_s"] = paintTime.count();  // from the open call to the first paint
    state.counters["open_s"] = openTime.count();    // read, all into the pane, its events
    state.counters["parse_s"] = parseTime.count();  // Parse, summary, the diagram rendered
    state.counters["genes"] = static_cast<double>(app->Document().m_GeneArray.size());
    state.counters["empty_MB"] = empty / 1e6;
    state.counters["open_MB"] = (opened - empty) / 1e6;  // the text pane's share
    state.counters["growth_MB"] = (parsed - empty) / 1e6;
    state.counters["growth_x_file"] = (parsed - empty) / fileBytes;
    state.counters["resized_MB"] = (resized - empty) / 1e6;
    app->m_pTextView->document()->setModified(false);
}
BENCHMARK(BM_GrowthAfterParse)
    ->ArgName("large")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

}  // namespace qv

int main(int argc, char** argv) {
    return qv::RunBenchmarks<QApplication>(argc, argv, "quorvel-window-memory-bench");
}
