/*
 * Takes the process arguments through to an exit code for the work that needs no window.
 * RunCommandLine parses them once, answers help and version on the spot, hands an import over
 * whole, and sends summary and draw through one loop over the inputs. Clashing output names and an
 * output folder that cannot be made are settled before that loop, so they end the run before an
 * input is read. Inside the loop a failed input does not stop the next one.
 */
#include "cli/commandline.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
#include "common/messagetext.h"
#include "parse/summarywriter.h"

namespace qv {

namespace {

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "quorvel: %s\nTry 'quorvel --help'.\n", EscapedLine(problem).c_str());
    return 2;
}

// --outdir DIR, made when missing. False, with the reason on standard error, when it
// cannot be.
bool MakeOutputDir(const std::string& dir) {
    // The error_code form reports a failure here instead of throwing, and a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "quorvel: %s: %s\n", EscapedLine(dir).c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Two inputs whose outputs in one folder would bear the same name (a/genes.txt and
// b/genes.txt into --outdir): named, so nothing is overwritten unseen.
std::optional<std::string> OutputClash(const CliArguments& args) {
    // Each output path is kept with the first input that would write it, so the message can name
    // both inputs.
    std::map<std::string, std::string> inputByOutput;
    for (const std::string& input : args.inputs) {
        std::vector<std::string> outputs;
        // With --export the same paths come back for each input, so two different inputs clash on
        // the first path. With --format a clash needs no --outdir: a/genes.txt and a/genes.gff as
        // svg both give a/genes.svg.
        if (args.command == CliCommand::Draw) {
            outputs = ExportPathsFor(args, input);
        }
        if (!args.outputDir.empty()) {
            const std::filesystem::path summary = SummaryWriter::SummaryPathFor(FileNameOf(input));
            outputs.push_back((std::filesystem::path(args.outputDir) / summary).string());
        }
        for (const std::string& output : outputs) {
            const auto [it, added] = inputByOutput.emplace(output, input);
            // The same input given twice meets its own entry and is let through; only a different
            // input counts as a clash.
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
    for (int i = 1; i < argc; ++i) {
        if (IsCommandLineArgument(argv[i], i == 1)) {
            return true;
        }
    }
    return false;
}

bool HasDisplay() {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as not set.
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
#else
    return true;
#endif
}

int NoDisplay() {
    std::fputs(
        "quorvel: no display; use quorvel draw / summary / import for the command line "
        "(quorvel --help)\n",
        stderr);
    return 2;
}

int RunCommandLine(int& argc, char** argv) {
    if (!IsCommandLineRequest(argc, argv)) {
        // The window's arguments (none, or a FILE) where there is no window.
        return NoDisplay();
    }
    // Parsing comes before ExportCommand is made, because QGuiApplication takes the options it
    // knows out of argc and argv.
    const std::variant<CliArguments, UsageProblem> parsed = ParseCliArguments(argc, argv);
    if (const auto* problem = std::get_if<UsageProblem>(&parsed)) {
        return UsageError(problem->text);
    }
    const CliArguments& args = std::get<CliArguments>(parsed);
    switch (args.command) {
        case CliCommand::Help: {
            const std::string usage = UsageText(args.helpTopic);
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            return 0;
        }
        case CliCommand::Version:
            std::printf("Quorvel %s\n", QUORVEL_VERSION);
            return 0;
        case CliCommand::Summary:
        case CliCommand::Draw:
        case CliCommand::Import:
            break;
    }
    for (const std::string& notice : args.notices) {
        std::fprintf(stderr, "quorvel: %s\n", notice.c_str());
    }
    if (args.command == CliCommand::Import) {
        return RunImportCommand(args);
    }
    // Checked before the folder is made, so a refused run leaves no new folder behind.
    if (const std::optional<std::string> clash = OutputClash(args)) {
        return UsageError(*clash);
    }
    if (!args.outputDir.empty() && !MakeOutputDir(args.outputDir)) {
        return 1;
    }

    // Made once, outside the loop, since a process can have only one Qt application at a time. A
    // summary run leaves it empty, and the loop picks its branch by that.
    std::optional<ExportCommand> exporter;
    if (args.command == CliCommand::Draw) {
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
            status = RunSummaryCommand(input, summary, messages, args.threads);
        }
        if (status != 0) {
            messages.ReportFailure();
        }
        // The larger status wins: inputs ending in 0, 2 and 1 give 2, whatever their order.
        worst = std::max(worst, status);
    }
    return worst;
}

}  // namespace qv
