#include "cli/cliarguments.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace qv {

namespace {

constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 1000;

enum class Option {
    Summary,
    Export,
    Format,
    Output,
    OutputDir,
    Zoom,
    Dpi,
    Scale,
    Legend,
    Strand,
    FitNames,
    Align,
    ExonNumbers,
    Colors,
    Quiet,
    Help,
    Version,
};

struct OptionName {
    std::string_view name;
    Option option;
    bool takesValue;
};

constexpr OptionName kOptions[] = {
    {"--summary", Option::Summary, false}, {"--export", Option::Export, true},
    {"--format", Option::Format, true},    {"-o", Option::Output, true},
    {"--output", Option::Output, true},    {"--outdir", Option::OutputDir, true},
    {"--zoom", Option::Zoom, true},        {"--dpi", Option::Dpi, true},
    {"--scale", Option::Scale, true},      {"--legend", Option::Legend, false},
    {"--strand", Option::Strand, false},   {"--fit-names", Option::FitNames, false},
    {"--align", Option::Align, true},      {"--exon-numbers", Option::ExonNumbers, true},
    {"--colors", Option::Colors, true},    {"-q", Option::Quiet, false},
    {"--quiet", Option::Quiet, false},     {"-h", Option::Help, false},
    {"--help", Option::Help, false},       {"--version", Option::Version, false},
};

const OptionName* FindOption(std::string_view name) {
    for (const OptionName& option : kOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// "150" or "150%".
bool ReadZoom(std::string_view text, int& percent) {
    if (text.ends_with('%')) {
        text.remove_suffix(1);
    }
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, percent);
    return result.ec == std::errc() && result.ptr == end && percent >= kMinZoom &&
           percent <= kMaxZoom;
}

// A whole number from low to high, or with fraction a decimal one.
bool ReadNumber(std::string_view text, double low, double high, bool fraction, double& value) {
    const char* end = text.data() + text.size();
    if (fraction) {
        const auto result = std::from_chars(text.data(), end, value);
        return result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
    }
    int whole = 0;
    const auto result = std::from_chars(text.data(), end, whole);
    value = whole;
    return result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::string FormatList() {
    std::string list;
    for (const std::string& format : ExportFormats()) {
        list += list.empty() ? "" : ", ";
        list += format;
    }
    return list;
}

// "png,svg": appended to formats, each once.
std::optional<UsageProblem> ReadFormats(std::string_view text, std::vector<std::string>& formats) {
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string format = Lower(text.substr(0, comma));
        const auto& known = ExportFormats();
        if (std::find(known.begin(), known.end(), format) == known.end()) {
            return UsageProblem{"unknown picture format '" + format + "' (--format takes " +
                                FormatList() + ")"};
        }
        if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
            formats.push_back(format);
        }
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        text.remove_prefix(comma + 1);
    }
}

// The checks that need the whole command line.
std::optional<UsageProblem> CheckCombination(const CliArguments& args, bool summary,
                                             bool drawingGiven) {
    const bool exporting = !args.exportPaths.empty() || !args.formats.empty();
    if (summary && exporting) {
        return UsageProblem{
            "--summary and --export are separate commands (--export writes the "
            "summary too)"};
    }
    if (!summary && !exporting) {
        return UsageProblem{"no command given"};
    }
    if (summary && drawingGiven) {
        return UsageProblem{
            "--zoom, --dpi, --scale, --legend, --strand, --fit-names, --align, "
            "--exon-numbers and --colors go with --export"};
    }
    if (args.inputs.empty()) {
        return UsageProblem{summary ? "--summary takes one or more FILEs"
                                    : "--export takes OUT and FILE"};
    }
    if (std::count(args.inputs.begin(), args.inputs.end(), kStandardStream) > 1) {
        return UsageProblem{"standard input ('-') can be read only once"};
    }
    if (!args.outputPath.empty() && args.inputs.size() > 1) {
        return UsageProblem{"-o names the summary of one FILE; for several, use --outdir"};
    }
    if (!args.outputPath.empty() && !args.outputDir.empty()) {
        return UsageProblem{"-o and --outdir do not go together"};
    }
    if (!args.exportPaths.empty()) {
        if (!args.formats.empty()) {
            return UsageProblem{"--export OUT and --format do not go together"};
        }
        if (args.inputs.size() > 1) {
            return UsageProblem{"--export OUT takes one FILE; for several, use --format"};
        }
        if (!args.outputDir.empty()) {
            return UsageProblem{"--outdir goes with --format, not with --export OUT"};
        }
    }
    return std::nullopt;
}

}  // namespace

const std::vector<std::string>& ExportFormats() {
    static const std::vector<std::string> formats = {"png",  "jpg", "jpeg", "bmp", "tif",
                                                     "tiff", "svg", "pdf",  "emf"};
    return formats;
}

bool IsCommandLineOption(const std::string& arg) {
    return arg.starts_with("--") || FindOption(arg) != nullptr;
}

std::variant<CliArguments, UsageProblem> ParseCliArguments(int argc, char** argv) {
    CliArguments args;
    bool help = false;
    bool version = false;
    bool summary = false;
    bool drawingGiven = false;  // an option of the picture
    bool optionsEnded = false;
    // Read once the command is known: --format names the pictures' formats of an export.
    std::vector<std::string_view> formatLists;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || arg == kStandardStream || !arg.starts_with('-')) {
            args.inputs.emplace_back(arg);
            continue;
        }
        // --name=VALUE, or the name alone.
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const OptionName* option = FindOption(name);
        if (option == nullptr) {
            return UsageProblem{"unknown option '" + std::string(arg) + "'"};
        }
        if (!option->takesValue && value) {
            return UsageProblem{std::string(name) + " takes no value"};
        }
        if (option->takesValue && !value) {
            if (i + 1 >= argc) {
                return UsageProblem{std::string(name) + " takes a value"};
            }
            value = argv[++i];
        }
        switch (option->option) {
            case Option::Summary:
                summary = true;
                break;
            case Option::Export:
                if (value->empty()) {
                    return UsageProblem{"--export takes OUT and FILE"};
                }
                args.exportPaths.emplace_back(*value);
                break;
            case Option::Format:
                formatLists.push_back(*value);
                break;
            case Option::Output:
                if (value->empty() || !args.outputPath.empty()) {
                    return UsageProblem{"-o takes one PATH"};
                }
                args.outputPath = *value;
                break;
            case Option::OutputDir:
                if (value->empty() || !args.outputDir.empty()) {
                    return UsageProblem{"--outdir takes one DIR"};
                }
                args.outputDir = *value;
                break;
            case Option::Zoom:
                if (!ReadZoom(*value, args.zoomPercent)) {
                    return UsageProblem{"--zoom takes a PERCENT from 10 to 1000"};
                }
                drawingGiven = true;
                break;
            case Option::Dpi:
            case Option::Scale: {
                if (args.dpi || args.scale) {
                    return UsageProblem{"give one of --dpi and --scale"};
                }
                const bool dpi = option->option == Option::Dpi;
                double number = 0;
                if (!ReadNumber(*value, dpi ? 72 : 0.5, dpi ? 2400 : 25, !dpi, number)) {
                    return UsageProblem{dpi ? "--dpi takes N from 72 to 2400"
                                            : "--scale takes K from 0.5 to 25"};
                }
                (dpi ? args.dpi : args.scale) = number;
                drawingGiven = true;
                break;
            }
            case Option::Legend:
                args.legend = drawingGiven = true;
                break;
            case Option::Strand:
                args.strand = drawingGiven = true;
                break;
            case Option::FitNames:
                args.fitNames = drawingGiven = true;
                break;
            case Option::Align:
                if (*value != "row" && *value != "start" && *value != "stop" &&
                    *value != "genome") {
                    return UsageProblem{"--align takes row, start, stop or genome"};
                }
                args.align = std::string(*value);
                drawingGiven = true;
                break;
            case Option::Colors:
                if (value->empty()) {
                    return UsageProblem{"--colors takes a FILE"};
                }
                args.colorsPath = *value;
                drawingGiven = true;
                break;
            case Option::ExonNumbers:
                if (*value != "cds" && *value != "all") {
                    return UsageProblem{"--exon-numbers takes cds or all"};
                }
                args.exonNumbers = *value == "cds" ? 1 : 2;
                drawingGiven = true;
                break;
            case Option::Quiet:
                args.quiet = true;
                break;
            case Option::Help:
                help = true;
                break;
            case Option::Version:
                version = true;
                break;
        }
    }
    if (help || version) {
        args.command = help ? CliCommand::Help : CliCommand::Version;
        return args;
    }
    for (const std::string_view list : formatLists) {
        if (auto problem = ReadFormats(list, args.formats)) {
            return *problem;
        }
    }
    if (auto problem = CheckCombination(args, summary, drawingGiven)) {
        return *problem;
    }
    args.command = summary ? CliCommand::Summary : CliCommand::Export;
    return args;
}

}  // namespace qv
