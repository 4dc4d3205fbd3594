// Parse (records, introns, phases) and summary writing on a genome-sized document.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "common/messagesink.h"
#include "parse/cdsparser.h"
#include "parse/linesource.h"
#include "parse/summarywriter.h"

namespace qv {

namespace {

constexpr int kGenes = 100000;

// 100,000 records of about ten exons each, in every record form: forward join, both
// complement forms, records spread over several lines, and single ranges.
const std::string& GenomeText() {
    static const std::string text = [] {
        std::mt19937 random(20240521);
        std::uniform_int_distribution<int> exonLength(60, 400);
        std::uniform_int_distribution<int> intronLength(80, 3000);
        std::uniform_int_distribution<int> exonCount(6, 14);
        std::string out;
        int position = 1000;
        for (int g = 0; g < kGenes; ++g) {
            out += ">Gene" + std::to_string(g) + "\n";
            const int form = g % 5;
            const int count = form == 4 ? 1 : exonCount(random);
            std::vector<std::string> ranges;
            for (int e = 0; e < count; ++e) {
                const int start = position;
                const int end = start + exonLength(random);
                ranges.push_back(std::to_string(start) + ".." + std::to_string(end));
                position = end + intronLength(random);
            }
            position += 5000;
            if (position > 2000000000) {
                position = 1000;
            }
            auto list = [&](const char* before, const char* after, bool reversed) {
                std::string s;
                for (int e = 0; e < count; ++e) {
                    const std::string& r = ranges[reversed ? count - 1 - e : e];
                    if (e > 0) {
                        s += ',';
                    }
                    s.append(before).append(r).append(after);
                }
                return s;
            };
            switch (form) {
                case 0:
                    out.append("join(").append(list("", "", false)).append(")\n");
                    break;
                case 1:
                    out.append("complement(join(").append(list("", "", false)).append("))\n");
                    break;
                case 2:
                    out.append("join(").append(list("complement(", ")", true)).append(")\n");
                    break;
                case 3: {  // three ranges a line
                    out += "join(";
                    for (int e = 0; e < count; ++e) {
                        out += ranges[e];
                        out += e + 1 == count ? ")\n" : (e % 3 == 2 ? ",\n" : ",");
                    }
                    break;
                }
                default:
                    out += ranges[0] + "\n";
                    break;
            }
        }
        return out;
    }();
    return text;
}

// Parse counts on no messages; one would mean the generator is wrong.
class FailOnMessage final : public MessageSink {
public:
    void Show(std::string_view text) override {
        std::fprintf(stderr, "unexpected message: %.*s\n", static_cast<int>(text.size()),
                     text.data());
        std::abort();
    }
};

// As RunParseText reads a whole file: the lines walked in one pass, no list of them.
GeneArray ParseAll(const std::string& text) {
    FailOnMessage messages;
    GeneArray genes;
    CdsParser parser(genes, messages);
    ForEachBufferLine(text, [&parser](std::string_view line, std::size_t number) {
        return parser.ReadLine(line, number);
    });
    parser.Finish();
    return genes;
}

// A folder of its own for the summaries, removed with the program's statics at exit.
struct BenchFolder {
    std::filesystem::path path;
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& SummaryFolder() {
    static const BenchFolder folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "parse_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return BenchFolder{pattern};
    }();
    return folder.path;
}

// SummaryWriter::Write as Parse calls it, for the document <folder>/<name>.txt; with
// devNull its summary is a link to /dev/null, so that only the formatting and the write
// calls count, not the page cache.
void WriteSummary(benchmark::State& state, const char* name, bool devNull) {
    const GeneArray genes = ParseAll(GenomeText());
    const std::filesystem::path document = SummaryFolder() / (std::string(name) + ".txt");
    const std::filesystem::path summary = SummaryWriter::SummaryPathFor(document.string());
    if (devNull && !std::filesystem::is_symlink(summary)) {
        std::filesystem::create_symlink("/dev/null", summary);
    }
    FailOnMessage messages;
    for (auto _ : state) {
        if (!SummaryWriter::Write(genes, document.string(), messages)) {
            state.SkipWithError("summary not written");
        }
    }
    const SummaryText text = SummaryWriter::Format(genes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size));
    state.counters["summary_MB"] = static_cast<double>(text.size) / 1e6;
}

void ParseRecords(benchmark::State& state) {
    const std::string& text = GenomeText();
    for (auto _ : state) {
        GeneArray genes = ParseAll(text);
        benchmark::DoNotOptimize(genes.data());
        state.PauseTiming();
        if (genes.size() != static_cast<std::size_t>(kGenes)) {
            state.SkipWithError("wrong gene count");
        }
        genes = GeneArray();  // freeing the genes is not part of reading them
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}

// As a fresh process meets it: every page of the genes (about three times the text's
// size) is new to the process and faulted in by the kernel.
void BM_ParseRecords_FreshMemory(benchmark::State& state) {
    ParseRecords(state);
}
BENCHMARK(BM_ParseRecords_FreshMemory)->Unit(benchmark::kMillisecond);

// Formatting and the write calls alone.
void BM_WriteSummary_DevNull(benchmark::State& state) {
    WriteSummary(state, "null", true);
}
BENCHMARK(BM_WriteSummary_DevNull)->Unit(benchmark::kMillisecond);

// Into a file in the temporary folder, written again each run as a repeated Parse does.
void BM_WriteSummary_File(benchmark::State& state) {
    WriteSummary(state, "genes", false);
}
BENCHMARK(BM_WriteSummary_File)->Unit(benchmark::kMillisecond);

// The parser's own work: the heap keeps its pages between runs, as in a window that
// parses again and again. Runs after the fresh-memory case, since it changes the heap.
void BM_ParseRecords_WarmHeap(benchmark::State& state) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    ParseRecords(state);
}
BENCHMARK(BM_ParseRecords_WarmHeap)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qv

BENCHMARK_MAIN();
