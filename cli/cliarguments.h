#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/paperlength.h"

namespace qv {

// The one input name that means standard input, and the one output name that means
// standard output.
inline constexpr const char* kStandardStream = "-";

enum class CliCommand { Help, Version, Summary, Draw, Import };

// A command line read whole, before anything runs: `quorvel summary|draw|import ...`, or
// the older spellings (--summary, --export OUT, --format LIST, --import FILE) anywhere on
// it. Options may come in any order, long ones also as --name=VALUE; "--" ends them.
struct CliArguments {
    CliCommand command = CliCommand::Help;
    // For Help: the command whose options are asked for (Help for all of them).
    CliCommand helpTopic = CliCommand::Help;
    std::vector<std::string> inputs;       // the FILEs, in order; "-" is standard input
    std::string outputPath;                // summary and import: -o/--output PATH
    std::string summaryPath;               // draw: where the one summary goes (old -o)
    std::string outputDir;                 // --outdir: where every output goes
    std::vector<std::string> exportPaths;  // draw: -o OUT or --export OUT, each in order
    std::vector<std::string> formats;      // --format, lower case, in order, no repeats
    int zoomPercent = 100;
    std::optional<double> dpi;       // --dpi N: a bitmap's resolution; its pixels scale with it
    std::optional<double> scale;     // --scale K: a bitmap's pixels per diagram pixel
    bool legend = false;             // --legend
    bool strand = false;             // --strand
    bool fitNames = false;           // --fit-names
    bool colourBlindPhases = false;  // --style colour-blind (else the default phase colours)
    // A figure at paper size: any of these lays it out so (180 mm wide unless --width).
    std::optional<PaperLength> width;   // --width LEN
    std::optional<PaperLength> height;  // --height LEN
    std::optional<PaperPage> page;      // --page a4|letter
    std::optional<double> fontSize;     // --font-size PT
    bool fitLongNames = false;          // --long-names fit (else ellipsis)
    bool longNames = false;             // --long-names given
    bool scaleBar = false;              // --scale-bar
    int shortenIntrons = 0;             // --shorten-introns [LEN], in bp; 0 off
    bool PaperSize() const {
        return width || height || page || fontSize || longNames || scaleBar || shortenIntrons > 0;
    }
    std::string align = "row";  // --align row|start|stop|genome
    int exonNumbers = 0;        // --exon-numbers: 1 cds, 2 all
    std::string colorsPath;     // --colors FILE: colours per gene and element kind
    bool exons = false;         // import: --exons
    bool nonCoding = false;     // import: --noncoding
    bool utrLengths = false;    // summary and draw: --utr-lengths
    bool quiet = false;         // -q/--quiet
    bool noSummary = false;     // --no-summary: draw without writing the summary
    unsigned threads = 0;       // --threads N; 0: the cores the process may use
    std::string genesPath;      // --genes LIST
    std::string transcripts;    // import: --transcripts longest|all (empty: longest)
    std::string inputFormat;    // import: --input-format F (empty: told from the content)
    // A gene-family figure: the tree and protein features beside and over the rows.
    std::string treePath;                   // --tree FILE
    bool cladogram = false;                 // --cladogram: leaves aligned, no branch lengths
    bool supportValues = false;             // --support
    std::vector<std::string> featurePaths;  // --features FILE, each in order
    std::string featureCoords = "aa";       // --feature-coords aa|cds|genome
    std::string idMapPath;                  // --id-map FILE
    std::optional<double> maxEvalue;        // --max-evalue X
    // Lines for standard error before the command runs (an old spelling's replacement).
    std::vector<std::string> notices;

    bool HasFamily() const { return !treePath.empty() || !featurePaths.empty(); }
};

// True for an input that is a stream rather than a file of its own: '-', /dev/stdin, or
// one of the process's descriptors by name (/dev/fd/N, /proc/self/fd/N). It is read as
// standard input is, and no output is named after it (nothing is ever made in /dev).
bool IsStreamInput(std::string_view path);

// path without a trailing ".gz" (any case): a gzipped record file's outputs are named
// after the records it holds (genes.txt.gz: genes_sum.txt, genes.png).
std::string WithoutGzipSuffix(const std::string& path);

// What is wrong with a command line, in a sentence for "quorvel: ..." on standard error.
struct UsageProblem {
    std::string text;
};

// The picture formats --format takes, by their file extension.
const std::vector<std::string>& ExportFormats();

// Reads argv[1..argc-1]. Help or version anywhere wins over everything else.
std::variant<CliArguments, UsageProblem> ParseCliArguments(int argc, char** argv);

// The help text: every command and option (topic Help), or one command's.
std::string UsageText(CliCommand topic);

// True for an argument that asks for the command line rather than the window (at position
// first: argv[1]): a command word in first place, any option of the table, any other long
// option, and any single-dash option that is not one of Qt's own (the last two are usage
// errors, never the window).
bool IsCommandLineArgument(const std::string& arg, bool first);

}  // namespace qv
