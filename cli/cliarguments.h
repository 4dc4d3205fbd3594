#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qv {

// The one input name that means standard input, and the one output name that means
// standard output.
inline constexpr const char* kStandardStream = "-";

enum class CliCommand { Help, Version, Summary, Export };

// A command line read whole, before anything runs. Options may come in any order, long
// ones also as --name=VALUE; "--" ends the options.
struct CliArguments {
    CliCommand command = CliCommand::Help;
    std::vector<std::string> inputs;       // the FILEs, in order; "-" is standard input
    std::string outputPath;                // -o/--output: where the one summary goes
    std::string outputDir;                 // --outdir: where every output goes
    std::vector<std::string> exportPaths;  // --export OUT, each OUT in order
    std::vector<std::string> formats;      // --format, lower case, in order, no repeats
    int zoomPercent = 100;
    std::optional<double> dpi;    // --dpi N: a bitmap's resolution; its pixels scale with it
    std::optional<double> scale;  // --scale K: a bitmap's pixels per diagram pixel
    bool legend = false;          // --legend
    bool strand = false;          // --strand
    bool fitNames = false;        // --fit-names
    std::string align = "row";    // --align row|start|stop|genome
    int exonNumbers = 0;          // --exon-numbers: 1 cds, 2 all
    std::string colorsPath;       // --colors FILE: colours per gene and element kind
    bool quiet = false;           // -q/--quiet
};

// What is wrong with a command line, in a sentence for "quorvel: ..." on standard error.
struct UsageProblem {
    std::string text;
};

// The picture formats --format takes, by their file extension.
const std::vector<std::string>& ExportFormats();

// Reads argv[1..argc-1]. Help or version anywhere wins over everything else.
std::variant<CliArguments, UsageProblem> ParseCliArguments(int argc, char** argv);

// True for an argument that only the command line takes (a window takes none of these).
bool IsCommandLineOption(const std::string& arg);

}  // namespace qv
