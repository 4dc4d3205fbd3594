// The window with a large record file: opening it into the text pane, parsing it from the
// pane, and how a keystroke and a scroll step feel with it open.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include "bench/benchmain.h"
#include "bench/silentprompts.h"
#include "textpane/bytetextcodec.h"
#include "textpane/largetextview.h"
#include "app/mainframe.h"
#include "app/quorvelapp.h"
#include "textpane/quorvelview.h"
#include "textpane/textpanelinesource.h"
#include "commands/commandids.h"
#include "common/messagesink.h"
#include "diagramview/legendview.h"
#include "dialogs/userprompts.h"

namespace qv {

namespace {

// About 10 MB of records: 28,000 genes of 16 to 28 exons, a quarter on the complement strand;
// or the file that QUORVEL_BENCH_RECORDS names (e.g. one from bench/make_records.py).
const std::filesystem::path& RecordFile() {
    static const std::filesystem::path path = [] {
        if (const char* chosen = std::getenv("QUORVEL_BENCH_RECORDS")) {
            return std::filesystem::path(chosen);
        }
        const auto folder = std::filesystem::temp_directory_path() / "quorvel-open-parse-bench";
        std::filesystem::create_directories(folder);
        auto file = folder / "records.txt";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        std::mt19937 random(42);
        for (int gene = 0; gene < 28000; ++gene) {
            const bool complement = gene % 4 == 3;
            out << ">gene" << gene << (complement ? "\ncomplement(join(" : "\njoin(");
            const int exons = 16 + static_cast<int>(random() % 13);
            int at = 100000 + static_cast<int>(random() % 900000);
            for (int exon = 0; exon < exons; ++exon) {
                const int length = 40 + static_cast<int>(random() % 400);
                out << (exon ? "," : "") << at << ".." << at + length - 1;
                at += length + 60 + static_cast<int>(random() % 2000);
            }
            out << (complement ? "))\n" : ")\n");
        }
        return file;
    }();
    return path;
}

struct Window {
    Window() {
        app = std::make_unique<CQuorvelApp>(messages, prompts);
        app->InitInstance({});
        app->MainFrame()->resize(1000, 700);
        QApplication::processEvents();
    }
    ~Window() { app->m_pTextView->document()->setModified(false); }
    void Open() {
        app->m_pTextView->document()->setModified(false);
        app->OpenDocumentFile(QString::fromStdString(RecordFile().string()));
    }

    SilentPrompts prompts;
    CollectingMessageSink messages;
    std::unique_ptr<CQuorvelApp> app;
};

void BM_OpenRecordFile(benchmark::State& state) {
    Window window;
    for (auto _ : state) {
        window.Open();
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(RecordFile())) / 1e6;
}

// Open and the events that follow until the text pane stands with the file.
void BM_OpenIntoShownPane(benchmark::State& state) {
    Window window;
    window.app->MainFrame()->show();
    for (auto _ : state) {
        window.Open();
        QApplication::processEvents();
    }
}

// Open, Parse from the pane (summary file included), and the events that follow until the
// diagram pane stands: what the user waits for.
void BM_OpenAndParseFromPane(benchmark::State& state) {
    Window window;
    window.app->MainFrame()->show();
    for (auto _ : state) {
        window.Open();
        window.app->MainFrame()->Execute(ID_PLOT_PARSE);
        QApplication::processEvents();
        state.PauseTiming();
        if (!window.app->Document().m_bParsed || window.app->Document().m_GeneArray.empty()) {
            state.SkipWithError("the records did not parse");
        }
        window.app->OnViewCdsText();
        state.ResumeTiming();
    }
}

// The same with the file shown read-only, as files past the pane's threshold are: the bytes
// kept as read, Parse reading them in place.
void BM_OpenAndParseReadOnly(benchmark::State& state) {
    Window window;
    window.app->m_pTextView->SetLargeTextThreshold(1);
    window.app->MainFrame()->show();
    for (auto _ : state) {
        window.Open();
        window.app->MainFrame()->Execute(ID_PLOT_PARSE);
        QApplication::processEvents();
        state.PauseTiming();
        if (!window.app->Document().m_bParsed || window.app->m_pTextView->LargeText() == nullptr) {
            state.SkipWithError("the records did not parse read-only");
        }
        window.app->OnViewCdsText();
        state.ResumeTiming();
    }
}

// Parse alone, from the pane: reading its lines, the genes, the summary file and the
// diagram pane's layout update; no paint.
void BM_ParseFromPane(benchmark::State& state) {
    Window window;
    window.Open();
    for (auto _ : state) {
        window.app->Document().m_bParsed = false;
        window.app->MainFrame()->Execute(ID_PLOT_PARSE);
        state.PauseTiming();
        window.app->OnViewCdsText();
        state.ResumeTiming();
    }
}

// Parse from the pane with the window shown, from the command until the diagram pane has
// painted: the lines, the genes, the summary file, the layout, the render or box store and
// the first paint. The file is opened once, outside the timing.
void BM_ParseToFirstPaint(benchmark::State& state) {
    Window window;
    window.app->MainFrame()->show();
    window.Open();
    QApplication::processEvents();
    for (auto _ : state) {
        window.app->Document().m_bParsed = false;
        window.app->MainFrame()->Execute(ID_PLOT_PARSE);
        QApplication::processEvents();
        state.PauseTiming();
        if (!window.app->m_pDiagramView->IsPictureValid()) {
            state.SkipWithError("the diagram was not rendered");
        }
        window.app->OnViewCdsText();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["genes"] = static_cast<double>(window.app->Document().m_GeneArray.size());
}

// The lines of the pane, fetched block by block as Parse once did (for comparison), and
// taken in one piece and split.
void BM_PaneLinesBlockByBlock(benchmark::State& state) {
    Window window;
    window.Open();
    const QTextDocument& document = *window.app->m_pTextView->document();
    for (auto _ : state) {
        std::vector<std::string> lines;
        lines.reserve(static_cast<std::size_t>(document.blockCount()));
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            std::string line;
            ByteTextCodec::AppendLine(block.text(), line);
            lines.push_back(std::move(line));
        }
        benchmark::DoNotOptimize(lines.data());
    }
}

void BM_PaneLinesInOnePass(benchmark::State& state) {
    Window window;
    window.Open();
    const QTextDocument& document = *window.app->m_pTextView->document();
    for (auto _ : state) {
        const TextPaneLineSource lines(document);
        benchmark::DoNotOptimize(lines.LineCount());
    }
}

// The pane's bytes alone, as Parse takes them now.
void BM_PaneBytes(benchmark::State& state) {
    Window window;
    window.Open();
    const QTextDocument& document = *window.app->m_pTextView->document();
    for (auto _ : state) {
        const std::string bytes = TextPaneBytes(document);
        benchmark::DoNotOptimize(bytes.data());
    }
}

// One key typed with the file open: the key's handling, the change notification and the
// queued command-state refresh, then Backspace so the text stays the same size.
void BM_KeystrokeInLargeFile(benchmark::State& state) {
    Window window;
    window.app->MainFrame()->show();
    window.Open();
    CQuorvelView* text = window.app->m_pTextView;
    QTextCursor middle(text->document());
    middle.setPosition(text->document()->characterCount() / 2);
    text->setTextCursor(middle);
    QApplication::processEvents();
    for (auto _ : state) {
        for (int key : {static_cast<int>(Qt::Key_A), static_cast<int>(Qt::Key_Backspace)}) {
            const QString typed = key == Qt::Key_A ? QStringLiteral("a") : QString();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
            QApplication::sendEvent(text, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
            QApplication::sendEvent(text, &release);
            QApplication::processEvents();
        }
    }
    state.SetLabel("one iteration = a key and Backspace, each with its repaint");
}

// One scroll step down (and, at the end, back to the top), with the repaint.
void BM_ScrollStepInLargeFile(benchmark::State& state) {
    Window window;
    window.app->MainFrame()->show();
    window.Open();
    QScrollBar* bar = window.app->m_pTextView->verticalScrollBar();
    QApplication::processEvents();
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) {
            bar->setValue(0);
        }
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QApplication::processEvents();
    }
}

// The same, a line or a page at a time, with the file shown read-only: each repaint lays
// out the lines in sight and nothing else.
void BM_ScrollStepReadOnly(benchmark::State& state) {
    Window window;
    window.app->m_pTextView->SetLargeTextThreshold(1);
    window.app->MainFrame()->show();
    window.Open();
    QScrollBar* bar = window.app->m_pTextView->LargeText()->verticalScrollBar();
    const auto step = state.range(0) == 0 ? QAbstractSlider::SliderSingleStepAdd
                                          : QAbstractSlider::SliderPageStepAdd;
    QApplication::processEvents();
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) {
            bar->setValue(0);
        }
        bar->triggerAction(step);
        QApplication::processEvents();
    }
}

BENCHMARK(BM_OpenRecordFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenIntoShownPane)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAndParseFromPane)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAndParseReadOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ParseFromPane)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ParseToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PaneLinesBlockByBlock)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PaneLinesInOnePass)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PaneBytes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KeystrokeInLargeFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollStepInLargeFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollStepReadOnly)->ArgName("page")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace qv

int main(int argc, char** argv) {
    return qv::RunBenchmarks<QApplication>(argc, argv, "quorvel-open-parse-bench");
}
