#include "cli/commandline.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/exportcommand.h"
#include "cli/summarycommand.h"

namespace qv {

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  quorvel [FILE]                      open FILE (or a new document) in the window\n"
    "  quorvel --summary FILE              parse FILE's gene records and write the summary\n"
    "                                      beside it (FILE's name with _sum before the\n"
    "                                      extension); messages go to standard error\n"
    "  quorvel --export OUT FILE [--zoom PERCENT]\n"
    "          [--dpi N | --scale K] [--legend] [--strand] [--fit-names]\n"
    "                                      parse FILE and save its diagram as OUT (.emf,\n"
    "                                      .png, .jpg, .jpeg, .bmp, .tif, .svg or .pdf), at\n"
    "                                      PERCENT zoom (10 to 1000, default 100); a bitmap\n"
    "                                      at N dots per inch (72 to 2400) or K times the\n"
    "                                      pixels (0.5 to 25), drawn smooth; with a legend\n"
    "                                      of the colours, strand arrows, and a name column\n"
    "                                      that fits the longest name\n"
    "  quorvel --help                      show this text\n"
    "  quorvel --version                   show the version\n"
    "\n"
    "Exit status: 0 done, 1 the records or the output file failed, 2 a usage error or an\n"
    "unreadable file.\n";

constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 1000;

bool IsOurOption(std::string_view arg) {
    return arg == "--summary" || arg == "--export" || arg == "--help" || arg == "-h" ||
           arg == "--version";
}

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "quorvel: %s\nTry 'quorvel --help'.\n", problem.c_str());
    return 2;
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

// A whole number from low to high, or with `fraction` a decimal one.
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

// The figure options of --export: 1 when `arg` was one (and its value, at argv[i + 1], is
// taken: i moves past it), 0 when it is none, -1 after a usage error (already reported).
int ReadFigureOption(std::string_view arg, int& i, int argc, char** argv, ExportRequest& request,
                     int& error) {
    if (arg == "--legend" || arg == "--strand" || arg == "--fit-names") {
        (arg == "--legend"   ? request.legend
         : arg == "--strand" ? request.strand
                             : request.fitNames) = true;
        return 1;
    }
    if (arg != "--dpi" && arg != "--scale") {
        return 0;
    }
    if (request.dpi || request.scale) {
        error = UsageError("give one of --dpi and --scale");
        return -1;
    }
    const bool dpi = arg == "--dpi";
    double value = 0;
    if (i + 1 >= argc || !ReadNumber(argv[i + 1], dpi ? 72 : 0.5, dpi ? 2400 : 25, !dpi, value)) {
        error =
            UsageError(dpi ? "--dpi takes N from 72 to 2400" : "--scale takes K from 0.5 to 25");
        return -1;
    }
    (dpi ? request.dpi : request.scale) = value;
    ++i;
    return 1;
}

}  // namespace

bool IsCommandLineRequest(int argc, char** argv) {
    // Our options, and any other long option, which the command line reports as a usage
    // error rather than the window opening on a file of that name. Single-dash options
    // stay the window's (Qt's own, such as -platform).
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (IsOurOption(arg) || arg.starts_with("--")) {
            return true;
        }
    }
    return false;
}

int RunCommandLine(int& argc, char** argv) {
    if (argc < 2) {
        return UsageError("no command given");
    }
    const std::string_view command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("Quorvel %s\n", QUORVEL_VERSION);
        return 0;
    }
    if (command == "--summary") {
        if (argc != 3) {
            return UsageError("--summary takes one FILE");
        }
        return RunSummaryCommand(argv[2]);
    }
    if (command == "--export") {
        ExportRequest request;
        int positional = 0;
        for (int i = 2; i < argc; ++i) {
            const std::string_view arg = argv[i];
            int error = 0;
            if (const int figure = ReadFigureOption(arg, i, argc, argv, request, error)) {
                if (figure < 0) {
                    return error;
                }
            } else if (arg == "--zoom") {
                if (i + 1 >= argc || !ReadZoom(argv[i + 1], request.zoomPercent)) {
                    return UsageError("--zoom takes a PERCENT from 10 to 1000");
                }
                ++i;
            } else if (positional == 0) {
                request.outputPath = arg;
                ++positional;
            } else if (positional == 1) {
                request.inputPath = arg;
                ++positional;
            } else {
                return UsageError("unexpected argument '" + std::string(arg) + "'");
            }
        }
        if (positional != 2) {
            return UsageError("--export takes OUT and FILE");
        }
        return RunExportCommand(request, argc, argv);
    }
    return UsageError("unknown command '" + std::string(command) + "'");
}

}  // namespace qv
