/*
 * Runs one import: reads the optional gene list, has the importer build the records in memory,
 * reports on standard error, and only then writes the records out. A failure before that last step
 * returns without the output having been opened here. ReadWholeFile and WriteAll handle the
 * streams and hand failures back to RunImportCommand, which words them through Report and picks
 * the exit code.
 */
#include "cli/importcommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "common/messagetext.h"
#include "fileio/savefile.h"
#include "import/annotationformat.h"
#include "import/genelist.h"
#include "import/importer.h"
#include "parse/inputlimit.h"

namespace qv {

namespace {

// "quorvel: WHERE[:LINE]: text" on standard error, one line: names and report texts can
// carry control characters (percent-decoded from the file), shown escaped.
void Report(const std::string& where, std::size_t line, const std::string& text) {
    std::string out = "quorvel: " + EscapedLine(where);
    if (line > 0) {
        out += ':';
        out += std::to_string(line);
    }
    out += ": ";
    out += EscapedLine(text);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
}

// Appends to bytes, so the caller passes an empty string; after a read error the part already read
// stays in it. The path "-" reads standard input to its end.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    std::error_code ec;
    // On some systems fopen opens a folder and only the first read fails, so folders are caught
    // here. With ec set the test gives false, and fopen then supplies the reason.
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder";
        return false;
    }
    std::FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        bytes.append(chunk, n);
    }
    // fread returns 0 both at the end and on an error, so ferror tells them apart; it has to be
    // asked before fclose ends the stream.
    const bool failed = std::ferror(file) != 0;
    if (file != stdin) {
        std::fclose(file);
    }
    if (failed) {
        error = "read error";
    }
    return !failed;
}

bool WriteAll(std::FILE* file, const std::string& bytes) {
    // fwrite may only fill the buffer, so a full disk can show up as late as the flush.
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
           std::fflush(file) == 0;
}

}  // namespace

int RunImportCommand(const CliArguments& args) {
    // Needs at least one input, as front() of an empty list is undefined.
    const std::optional<std::string> inputPath = args.inputs.front();
    const std::optional<std::string> genesPath =
        args.genesPath.empty() ? std::nullopt : std::optional<std::string>(args.genesPath);
    const std::string outputPath = args.outputPath.empty() ? kStandardStream : args.outputPath;
    import::ImportOptions options;
    if (args.transcripts == "all") {
        options.transcripts = import::TranscriptChoice::All;
    }
    options.exons = args.exons;
    options.nonCoding = args.nonCoding;
    if (!args.inputFormat.empty()) {
        options.format = import::FormatFromName(args.inputFormat);
    }
    import::GeneList genes;
    if (genesPath) {
        std::string text;
        std::string error;
        if (!ReadWholeFile(*genesPath, text, error)) {
            Report(*genesPath, 0, error);
            return 2;
        }
        genes = import::GeneList::FromText(text);
        // options keeps the address, so genes is declared outside this block to live until the
        // import is done.
        options.genes = &genes;
    }

    options.memoryLimit = InputLimit(kImportBytesPerKeptByte);
    options.leaveForExit = true;
    const import::ImportResult result = import::ImportFile(*inputPath, options);
    if (result.status != import::ImportResult::Status::Done) {
        Report(*inputPath, 0, result.error);
        return 2;
    }
    const std::string inputName = *inputPath == "-" ? "standard input" : *inputPath;
    // As the other commands write their messages: "quorvel: FILE:LINE: text".
    for (const import::ReportLine& line : result.report.Lines()) {
        if (args.quiet) {
            break;
        }
        // A line about the gene list dereferences genesPath, so it may only occur when a list was
        // given.
        const std::string& where =
            line.source == import::ReportLine::Source::GeneList ? *genesPath : inputName;
        Report(where, line.line, line.text);
    }
    // Even when quiet, the closing line is written if no gene was, to explain exit code 1.
    if (!args.quiet || result.report.genesWritten == 0) {
        Report(inputName, 0, result.report.ClosingLine());
    }

    if (result.report.genesWritten == 0) {
        return 1;  // nothing importable: no output file is made
    }
    if (outputPath == "-") {
        if (!WriteAll(stdout, result.records)) {
            Report("standard output", 0, "write error");
            return 1;
        }
    } else {
        std::string error;
        if (!SaveBytes(outputPath, result.records, error)) {
            Report(outputPath, 0, error);
            return 1;
        }
    }
    return 0;
}

}  // namespace qv
