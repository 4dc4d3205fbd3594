/*
 * Loads the side files of a gene-family figure and turns them into a panel or an exit status.
 * LoadFamily reads each named file whole into one FamilyTexts, and only when they are all in
 * memory passes them with the genes to ReadFamily. An empty panel is the sign of failure, and the
 * status then says which kind.
 */
#include "cli/familyinput.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "family/familytexts.h"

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
    // A pipe reports -1 and an empty file 0; both take the other branch, which simply finds
    // nothing in the empty file.
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        // Cut back to what really arrived, in case the file became shorter after it was measured.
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
    family::FamilyTexts texts;
    texts.options = request.options;
    // Each file whole, or the reason it cannot be read.
    const auto read = [&](const std::string& path) {
        std::optional<std::string> text = ReadWholeFile(path, reason);
        if (!text) {
            Report(messages, path, 0, "cannot be read: " + reason);
            load.status = 2;
        }
        return text;
    };
    if (!request.treePath.empty()) {
        std::optional<std::string> text = read(request.treePath);
        if (!text) {
            return load;
        }
        texts.tree = family::FamilyText{request.treePath, std::move(*text)};
    }
    for (const std::string& path : request.featurePaths) {
        std::optional<std::string> text = read(path);
        if (!text) {
            return load;
        }
        texts.features.push_back({path, std::move(*text), std::nullopt});
    }
    if (!request.idMapPath.empty()) {
        std::optional<std::string> text = read(request.idMapPath);
        if (!text) {
            return load;
        }
        texts.idMap = family::FamilyText{request.idMapPath, std::move(*text)};
    }
    family::FamilyRead family = family::ReadFamily(texts, genes);
    // Shown before the tree error is looked at, so the findings are not lost when the tree fails.
    for (const family::FamilyMessage& finding : family.messages) {
        Report(messages, finding.file, finding.line, finding.text);
    }
    if (family.treeError) {
        Report(messages, family::TreeErrorPlace(request.treePath, *family.treeError), 0,
               family::NewickErrorText(*family.treeError));
        load.status = 1;
        return load;
    }
    // The status is still 0 here, since each failure has returned earlier.
    load.panel = std::move(family.panel);
    return load;
}

}  // namespace qv
