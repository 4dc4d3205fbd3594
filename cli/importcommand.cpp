#include "cli/importcommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "import/genelist.h"
#include "import/importer.h"

namespace qv {

const char* const kImportUsage =
    "  quorvel --import FILE [--genes LIST] [--transcripts longest|all] [--exons]\n"
    "          [--format F] [-o OUT]\n"
    "                               write the genes of an annotation file (GFF3, GTF,\n"
    "                               GFF2, GenBank, EMBL, BED; gzipped or not; '-' is\n"
    "                               standard input) as records to standard output or\n"
    "                               OUT: each gene's longest CDS, or every coding\n"
    "                               transcript as GENE|TRANSCRIPT (all); only the\n"
    "                               genes LIST names, in its order; F is gff3, gtf,\n"
    "                               gff2, genbank, embl or bed (default: told from\n"
    "                               the content); the report on standard error;\n"
    "                               --exons adds each transcript's exons, UTRs\n"
    "                               included, as an mRNA line after its CDS\n";

namespace {

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "quorvel: %s\nTry 'quorvel --help'.\n", problem.c_str());
    return 2;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    std::error_code ec;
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
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
           std::fflush(file) == 0;
}

// Writes bytes to a new file beside path and renames it over path, so that a failed
// write never leaves a cut file under the name asked for.
bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& error) {
    const std::filesystem::path target(path);
    std::random_device seed;
    std::string name = target.filename().string();
    name += ".tmp";
    name += std::to_string(seed() % 1000000);
    const std::filesystem::path temporary = target.parent_path() / name;
    std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(file, bytes);
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!written || !closed) {
        error = "write error";
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        error = ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

int RunImportCommand(int argc, char** args) {
    std::optional<std::string> inputPath;
    std::optional<std::string> genesPath;
    std::string outputPath = "-";
    import::ImportOptions options;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--genes") {
            if (!hasValue) {
                return UsageError("--genes takes a LIST file");
            }
            genesPath = args[++i];
        } else if (arg == "--transcripts") {
            const std::string_view value = hasValue ? args[i + 1] : "";
            if (value == "longest") {
                options.transcripts = import::TranscriptChoice::Longest;
            } else if (value == "all") {
                options.transcripts = import::TranscriptChoice::All;
            } else {
                return UsageError("--transcripts takes longest or all");
            }
            ++i;
        } else if (arg == "--exons") {
            options.exons = true;
        } else if (arg == "--format") {
            options.format = hasValue ? import::FormatFromName(args[i + 1]) : std::nullopt;
            if (!options.format) {
                return UsageError("--format takes gff3, gtf, gff2, genbank, embl or bed");
            }
            ++i;
        } else if (arg == "-o" || arg == "--output") {
            if (!hasValue) {
                return UsageError("-o takes an OUT file");
            }
            outputPath = args[++i];
        } else if (!inputPath && (arg == "-" || !arg.starts_with('-'))) {
            inputPath = std::string(arg);
        } else {
            return UsageError("unexpected argument '" + std::string(arg) + "'");
        }
    }
    if (!inputPath) {
        return UsageError("--import takes a FILE");
    }
    import::GeneList genes;
    if (genesPath) {
        std::string text;
        std::string error;
        if (!ReadWholeFile(*genesPath, text, error)) {
            std::fprintf(stderr, "quorvel: %s: %s\n", genesPath->c_str(), error.c_str());
            return 2;
        }
        genes = import::GeneList::FromText(text);
        options.genes = &genes;
    }

    const import::ImportResult result = import::ImportFile(*inputPath, options);
    if (result.status != import::ImportResult::Status::Done) {
        std::fprintf(stderr, "quorvel: %s: %s\n", inputPath->c_str(), result.error.c_str());
        return 2;
    }
    const std::string inputName = *inputPath == "-" ? "standard input" : *inputPath;
    // As the other commands write their messages: "quorvel: FILE:LINE: text".
    for (const import::ReportLine& line : result.report.Lines()) {
        const std::string& where =
            line.source == import::ReportLine::Source::GeneList ? *genesPath : inputName;
        if (line.line > 0) {
            std::fprintf(stderr, "quorvel: %s:%zu: %s\n", where.c_str(), line.line,
                         line.text.c_str());
        } else {
            std::fprintf(stderr, "quorvel: %s: %s\n", where.c_str(), line.text.c_str());
        }
    }
    std::fprintf(stderr, "quorvel: %s: %s\n", inputName.c_str(),
                 result.report.ClosingLine().c_str());

    if (result.report.genesWritten == 0) {
        return 1;  // nothing importable: no output file is made
    }
    if (outputPath == "-") {
        if (!WriteAll(stdout, result.records)) {
            std::fprintf(stderr, "quorvel: standard output: write error\n");
            return 1;
        }
    } else {
        std::string error;
        if (!WriteFileSafely(outputPath, result.records, error)) {
            std::fprintf(stderr, "quorvel: %s: %s\n", outputPath.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace qv
