// Gene-family figures: a tree and three feature files to SVG, and the HMMER domain table
// reader's throughput.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "bench/benchdocument.h"
#include "bench/benchmain.h"
#include "diagram/diagramlayout.h"
#include "qtdrawing/rastersurface.h"
#include "export/figurefiles.h"
#include "family/familypanel.h"
#include "family/featuretable.h"
#include "family/newickreader.h"

namespace qv {

namespace {

// A caterpillar-free tree over gene0..gene(count-1): pairs joined, then pairs of pairs, with
// branch lengths varied by a fixed pattern.
std::string BenchTree(int count) {
    // Holds the subtrees not yet joined, as Newick text; each pass of the loop below joins
    // neighbours and about halves their number. Three genes give (gene0:0.1,gene1:0.2)50:0.01 and
    // gene2:0.3 after the first pass, and one string after the second.
    std::vector<std::string> level;
    for (int i = 0; i < count; ++i) {
        level.push_back("gene" + std::to_string(i) + ":0." + std::to_string(1 + i % 9));
    }
    // Numbers the inner nodes across all levels, so the support values run from 50 to 99 and then
    // repeat.
    int n = 0;
    while (level.size() > 1) {
        std::vector<std::string> next;
        for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
            next.push_back("(" + level[i] + "," + level[i + 1] + ")" + std::to_string(50 + n % 50) +
                           ":0.0" + std::to_string(1 + n % 9));
            ++n;
        }
        // An odd subtree at the end has no partner yet; it moves up unchanged, or its genes would
        // be lost from the tree.
        if (level.size() % 2 != 0) {
            next.push_back(level.back());
        }
        level = std::move(next);
    }
    // Needs a count of at least 1, since an empty level has no front.
    return level.front() + ";\n";
}

// hmmscan's table: `domains` rows per gene, each about 200 bytes.
std::string BenchDomtblout(int genes, int domains) {
    std::string text =
        "# target name        accession   tlen query name           accession   qlen\n";
    // Larger than a row of about 200 bytes; snprintf would cut a longer one short rather than
    // write past the end.
    char row[512];
    for (int g = 0; g < genes; ++g) {
        for (int d = 0; d < domains; ++d) {
            // A gene's domains start 40 apart and span 34 positions, so they do not overlap: gene0
            // has 1 to 34, 41 to 74 and so on. The g % 17 shifts them from gene to gene.
            const int from = 1 + 40 * d + g % 17;
            std::snprintf(row, sizeof row,
                          "Domain%-14d PF%05d.12   120 gene%-16d -            600   3.1e-%02d  "
                          "95.2   0.1   %d   %d   1.2e-%02d   4.5e-%02d   80.1   0.1     3   "
                          "110 %5d %5d %5d %5d 0.93 Family %d of the bench\n",
                          d % 7, d % 7, g, 10 + d, d + 1, domains, 10 + d, 12 + d, from, from + 30,
                          from, from + 33, d % 7);
            text += row;
        }
    }
    // In hmmscan's tables the domain is the target and the gene the query, as in the rows above;
    // hmmsearch has them the other way round. This line names the program.
    text += "# Program:         hmmscan\n";
    return text;
}

// One match per gene in 13 tab-separated columns, 36 positions long: gene0 has 60 to 95, gene1 61
// to 96.
std::string BenchInterPro(int genes) {
    std::string text;
    char row[512];
    for (int g = 0; g < genes; ++g) {
        std::snprintf(row, sizeof row,
                      "gene%d\t0123456789abcdef\t600\tPfam\tPF%05d\tRepeat %d\t%d\t%d\t1.1E-20\tT\t"
                      "01-01-2024\tIPR000001\tRepeat\n",
                      g, g % 5, g % 5, 60 + g % 13, 95 + g % 13);
        text += row;
    }
    return text;
}

// Name, start, end and label: gene4 gets 9, 29 and "motif 1". The gene names here, in the other
// tables and in the tree must be spelled as BenchGenes does, since names are what ties a row to
// its gene.
std::string BenchPlain(int genes) {
    std::string text;
    for (int g = 0; g < genes; ++g) {
        text += "gene" + std::to_string(g) + "\t" + std::to_string(5 + g % 9) + "\t" +
                std::to_string(25 + g % 9) + "\tmotif " + std::to_string(g % 3) + "\n";
    }
    return text;
}

// Reading the tree and three feature files, ordering the rows, placing the features and
// writing the SVG: everything a family export adds to a plain one, and the plain one too.
void BM_FamilySvg(benchmark::State& state) {
    // All input texts and genes are made before the loop, so only reading and drawing them is
    // timed.
    const int count = static_cast<int>(state.range(0));
    const std::string tree = BenchTree(count);
    const std::string domains = BenchDomtblout(count, 3);
    const std::string interpro = BenchInterPro(count);
    const std::string plain = BenchPlain(count);
    const GeneArray source = BenchGenes(count, 10);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A fresh copy each time, because building the panel orders the genes; otherwise later
        // iterations would start from rows already in order. The copying is timed too.
        GeneArray genes = source;
        std::vector<family::NamedFeatureTable> tables;
        // The file names are labels only, nothing is opened. All three texts go through the same
        // call without a format given, so telling the formats apart is part of the work.
        tables.push_back({"d.tbl", family::ReadFeatures(domains)});
        tables.push_back({"i.tsv", family::ReadFeatures(interpro)});
        tables.push_back({"p.tsv", family::ReadFeatures(plain)});
        std::vector<family::FamilyMessage> messages;
        const family::FamilyPanel panel =
            family::BuildFamilyPanel(genes, family::ReadNewick(tree).tree, "t.nwk",
                                     std::move(tables), "", "", family::FamilyOptions{}, messages);
        const drawing::Font nameFont = DefaultNameFont();
        DiagramLayout layout;
        drawing::RasterSurface measure({1, 1});
        // Comes after the panel, so that the layout is made for the genes in their final order.
        UpdateLayout(layout, genes, true, nameFont, measure);
        RenderOptions options;
        // Only a pointer is kept, so the panel has to live until RenderSvg returns.
        options.family = &panel;
        const DiagramSettings settings;
        const std::string svg = RenderSvg(FigureSource{genes, layout, settings, nameFont, options});
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FamilySvg)->Arg(500)->Arg(20000)->Unit(benchmark::kMillisecond);

// The HMMER table reader on about 100 MB.
void BM_DomtbloutRead(benchmark::State& state) {
    // 100,000 genes with 5 domains are 500,000 rows of about 200 bytes, held in memory so that no
    // disk access is timed.
    const std::string table = BenchDomtblout(100000, 5);
    for (auto _ : state) {
        const family::FeatureTable read = family::ReadHmmerDomains(table);
        benchmark::DoNotOptimize(read.hits.data());
    }
    // Multiplied in 64 bits: at about 100 MB a pass, some 22 iterations would already exceed a
    // 32-bit int.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(table.size()));
    state.counters["MB"] = static_cast<double>(table.size()) / 1e6;
}
BENCHMARK(BM_DomtbloutRead)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qv

// The arguments also reach the benchmark library, so --benchmark_filter=DomtbloutRead runs the
// reader alone.
int main(int argc, char** argv) {
    return qv::RunBenchmarks<QGuiApplication>(argc, argv);
}
