#include "cli/summarycommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "cli/stderrmessagesink.h"
#include "model/quorveldoc.h"
#include "parse/linesource.h"
#include "parse/parsecommand.h"

namespace qv {

namespace {

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder";
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    char chunk[1 << 16];
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "read error";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

int RunSummaryCommand(const std::string& inputPath) {
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(inputPath, error);
    if (!text) {
        std::fprintf(stderr, "quorvel: cannot read %s: %s\n", inputPath.c_str(), error.c_str());
        return 2;
    }
    CQuorvelDoc doc;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(inputPath, ec);
    doc.SetPathName(ec ? inputPath : absolute.string());

    const BufferLineSource lines(*text);
    StderrMessageSink messages;
    switch (RunParse(doc, lines, messages)) {
        case ParseOutcome::Completed:
        case ParseOutcome::AlreadyParsed:
            return 0;
        case ParseOutcome::Stopped:
        case ParseOutcome::SummaryFailed:
            break;
    }
    return 1;
}

}  // namespace qv
