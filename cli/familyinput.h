#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/filemessagesink.h"
#include "family/familypanel.h"
#include "model/genestruct.h"

namespace qv {

// The files of a gene-family figure, as the command line names them.
struct FamilyRequest {
    std::string treePath;
    std::vector<std::string> featurePaths;
    std::string idMapPath;
    family::FamilyOptions options;

    bool Any() const { return !treePath.empty() || !featurePaths.empty(); }
};

// What loading the family files came to: the panel, or the exit status of a file that could
// not be read (2) or a tree that could not be (1).
struct FamilyLoad {
    std::optional<family::FamilyPanel> panel;
    int status = 0;
};

// Reads the tree, feature and id-map files, orders `genes` after the tree and places the
// features; every finding is written to `messages` under the file it is about.
FamilyLoad LoadFamily(const FamilyRequest& request, GeneArray& genes, FileMessageSink& messages);

}  // namespace qv
