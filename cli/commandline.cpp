#include "cli/commandline.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "cli/cliarguments.h"
#include "cli/exportcommand.h"
#include "cli/filemessagesink.h"
#include "cli/importcommand.h"
#include "cli/progressline.h"
#include "cli/summarycommand.h"
#include "cli/summarytarget.h"
#include "parse/summarywriter.h"

namespace qv {

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  quorvel [FILE]               open FILE (or a new document) in the window\n"
    "  quorvel --summary FILE...    parse each FILE's gene records and write its\n"
    "                               summary beside it (FILE's name with _sum before\n"
    "                               the extension)\n"
    "  quorvel --export OUT [--export OUT...] FILE\n"
    "                               parse FILE once and save its diagram as each OUT,\n"
    "                               in the format of OUT's extension; and the summary\n"
    "  quorvel --format LIST FILE...\n"
    "                               save each FILE's diagram in each format of LIST\n"
    "                               (comma-separated), named as FILE without its\n"
    "                               extension, beside FILE or in --outdir\n"
    "  quorvel --help | --version\n"
    "\n"
    "FILE '-' is standard input; its summary goes to standard output unless -o or\n"
    "--outdir say where.\n"
    "\n"
    "Options:\n"
    "  -o, --output PATH            write the summary of the one FILE to PATH; '-' is\n"
    "                               standard output\n"
    "      --outdir DIR             write every summary and picture into DIR\n"
    "      --zoom PERCENT           draw the diagram at PERCENT (10 to 1000, default\n"
    "                               100)\n"
    "      --dpi N | --scale K      a smooth bitmap at N dots an inch (72 to 2400)\n"
    "                               or K times the pixels (0.5 to 25)\n"
    "      --legend                 add a legend of the colours\n"
    "      --strand                 add strand arrows\n"
    "      --fit-names              a name column that fits the longest name\n"
    "      --align HOW              line the rows up: row (each from its own start,\n"
    "                               a gene's transcripts on their gene's axis), start\n"
    "                               or stop (the start or stop codons in one column),\n"
    "                               genome (one axis of coordinates, for records on\n"
    "                               one sequence)\n"
    "      --exon-numbers WHICH     number the exons above their boxes, in\n"
    "                               transcription order: cds (the coding exons) or\n"
    "                               all (every exon of the transcript)\n"
    "      --colors FILE            exon colours per gene from lines NAME<TAB>#rrggbb\n"
    "                               (NAME* a prefix; @exon, @intron, @utr and\n"
    "                               @utr-intron colour those elements of every gene)\n"
    "  -q, --quiet                  no progress line, and no message but the one that\n"
    "                               says why a FILE failed\n"
    "  -h, --help                   show this text\n"
    "      --version                show the version\n"
    "\n"
    "Picture formats: png, jpg, jpeg, bmp, tif, tiff, svg, pdf, emf.\n"
    "Messages, on standard error: 'quorvel: FILE:LINE: text', 'quorvel: FILE: text'.\n"
    "Exit status, the worst over the FILEs: 0 done, 1 the records or an output file\n"
    "failed, 2 a usage error or an unreadable file.\n";

// The usage text with the --import lines among the commands.
void PrintUsage() {
    const std::string_view usage = kUsage;
    const std::size_t at = usage.find("  quorvel --help | --version\n");
    std::fwrite(usage.data(), 1, at, stdout);
    std::fputs(kImportUsage, stdout);
    std::fputs(kUsage + at, stdout);
}

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "quorvel: %s\nTry 'quorvel --help'.\n", problem.c_str());
    return 2;
}

// --outdir DIR, made when missing. False, with the reason on standard error, when it
// cannot be.
bool MakeOutputDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "quorvel: %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Two inputs whose outputs in one folder would bear the same name (a/genes.txt and
// b/genes.txt into --outdir): named, so nothing is overwritten unseen.
std::optional<std::string> OutputClash(const CliArguments& args) {
    std::map<std::string, std::string> inputByOutput;
    for (const std::string& input : args.inputs) {
        std::vector<std::string> outputs;
        if (args.command == CliCommand::Export) {
            outputs = ExportPathsFor(args, input);
        }
        if (!args.outputDir.empty()) {
            const std::filesystem::path summary = SummaryWriter::SummaryPathFor(FileNameOf(input));
            outputs.push_back((std::filesystem::path(args.outputDir) / summary).string());
        }
        for (const std::string& output : outputs) {
            const auto [it, added] = inputByOutput.emplace(output, input);
            if (!added && it->second != input) {
                std::string clash = it->second;
                clash += " and ";
                clash += input;
                clash += " would write the same ";
                clash += output;
                return clash;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

bool IsCommandLineRequest(int argc, char** argv) {
    // Our options, and any other long option, which the command line reports as a usage
    // error rather than the window opening on a file of that name. Other single-dash
    // options stay the window's (Qt's own, such as -platform).
    for (int i = 1; i < argc; ++i) {
        if (IsCommandLineOption(argv[i])) {
            return true;
        }
    }
    return false;
}

int RunCommandLine(int& argc, char** argv) {
    // --import keeps options of its own (its --format names an annotation format).
    if (argc >= 2 && std::string_view(argv[1]) == "--import") {
        return RunImportCommand(argc - 2, argv + 2);
    }
    const std::variant<CliArguments, UsageProblem> parsed = ParseCliArguments(argc, argv);
    if (const auto* problem = std::get_if<UsageProblem>(&parsed)) {
        return UsageError(problem->text);
    }
    const CliArguments& args = std::get<CliArguments>(parsed);
    switch (args.command) {
        case CliCommand::Help:
            PrintUsage();
            return 0;
        case CliCommand::Version:
            std::printf("Quorvel %s\n", QUORVEL_VERSION);
            return 0;
        case CliCommand::Summary:
        case CliCommand::Export:
            break;
    }
    if (const std::optional<std::string> clash = OutputClash(args)) {
        return UsageError(*clash);
    }
    if (!args.outputDir.empty() && !MakeOutputDir(args.outputDir)) {
        return 1;
    }

    std::optional<ExportCommand> exporter;
    if (args.command == CliCommand::Export) {
        exporter.emplace(argc, argv);
    }
    ProgressLine progress(stderr, !args.quiet && ProgressLine::StderrIsTerminal(), "");
    const std::size_t count = args.inputs.size();
    int worst = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& input = args.inputs[i];
        // "genes.txt", or in a run of several "[3/120] genes.txt".
        std::string step = input;
        if (count > 1) {
            step = "[" + std::to_string(i + 1) + "/" + std::to_string(count) + "] " + input;
        }
        progress.Update(step);
        FileMessageSink messages(input, args.quiet, progress);
        const SummaryTarget summary = SummaryTarget::For(args, input);
        int status = 0;
        if (exporter) {
            status =
                exporter->Run(ExportRequest::For(args, input), summary, messages, progress, step);
        } else {
            status = RunSummaryCommand(input, summary, messages);
        }
        if (status != 0) {
            messages.ReportFailure();
        }
        worst = std::max(worst, status);
    }
    return worst;
}

}  // namespace qv
