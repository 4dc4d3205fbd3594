#include "cli/familyinput.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "family/newickreader.h"

namespace qv {

namespace {

// The whole file, or nothing with the reason in `reason`.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        // Not seekable (a pipe): read on to the end.
        in.clear();
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) {
        reason = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

void Report(FileMessageSink& messages, const std::string& file, std::size_t line,
            const std::string& text) {
    messages.ShowFor(line > 0 ? file + ":" + std::to_string(line) : file, text);
}

}  // namespace

FamilyLoad LoadFamily(const FamilyRequest& request, GeneArray& genes, FileMessageSink& messages) {
    FamilyLoad load;
    std::string reason;
    std::optional<family::Tree> tree;
    if (!request.treePath.empty()) {
        const std::optional<std::string> text = ReadWholeFile(request.treePath, reason);
        if (!text) {
            Report(messages, request.treePath, 0, "cannot be read: " + reason);
            load.status = 2;
            return load;
        }
        family::NewickResult result = family::ReadNewick(*text);
        if (!result.tree) {
            // FILE:LINE:COLUMN, as compilers place a fault.
            Report(messages,
                   request.treePath + ":" + std::to_string(result.error->line) + ":" +
                       std::to_string(result.error->column),
                   0, family::NewickErrorText(*result.error));
            load.status = 1;
            return load;
        }
        if (result.treeCount > 1) {
            Report(messages, request.treePath, 0,
                   "holds " + std::to_string(result.treeCount) + " trees: the first is drawn");
        }
        tree = std::move(result.tree);
    }
    std::vector<family::NamedFeatureTable> tables;
    for (const std::string& path : request.featurePaths) {
        const std::optional<std::string> text = ReadWholeFile(path, reason);
        if (!text) {
            Report(messages, path, 0, "cannot be read: " + reason);
            load.status = 2;
            return load;
        }
        tables.push_back({path, family::ReadFeatures(*text)});
    }
    std::string idMap;
    if (!request.idMapPath.empty()) {
        const std::optional<std::string> text = ReadWholeFile(request.idMapPath, reason);
        if (!text) {
            Report(messages, request.idMapPath, 0, "cannot be read: " + reason);
            load.status = 2;
            return load;
        }
        idMap = *text;
    }
    std::vector<family::FamilyMessage> findings;
    load.panel =
        family::BuildFamilyPanel(genes, std::move(tree), request.treePath, std::move(tables), idMap,
                                 request.idMapPath, request.options, findings);
    for (const family::FamilyMessage& finding : findings) {
        Report(messages, finding.file, finding.line, finding.text);
    }
    return load;
}

}  // namespace qv
