#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/familypanel.h"
#include "family/featuretable.h"
#include "family/newickreader.h"
#include "model/genestruct.h"

namespace qv::family {

// One file of a gene-family figure as text, with the name the messages give it.
struct FamilyText {
    std::string file;
    std::string text;
};

// A feature file, read in the format it names or, without one, in the format its first
// lines show.
struct FeatureText {
    std::string file;
    std::string text;
    std::optional<FeatureFormat> format;
};

// What a gene-family figure is made from, whoever read the files: the command line, the
// Python module or the web page.
struct FamilyTexts {
    std::optional<FamilyText> tree;
    std::vector<FeatureText> features;
    std::optional<FamilyText> idMap;
    FamilyOptions options;

    bool Any() const { return tree.has_value() || !features.empty(); }
};

// The panel, or the fault of a tree that could not be read (then no panel), and every
// finding about the files, in the order they were made.
struct FamilyRead {
    std::optional<FamilyPanel> panel;
    std::optional<NewickError> treeError;
    std::vector<FamilyMessage> messages;
};

// Reads the tree and the feature files, orders `genes` after the tree's leaves and places
// the features on them (as BuildFamilyPanel does); a file of several trees draws the first
// and says so.
FamilyRead ReadFamily(const FamilyTexts& texts, GeneArray& genes);

// Where a tree's fault is and what it is, as compilers place one: "FILE:LINE:COLUMN" and
// "')' expected, at: ...".
std::string TreeErrorPlace(const std::string& file, const NewickError& error);

// A feature format by the name a user gives it (hmmer, interproscan, meme, tsv), or none.
std::optional<FeatureFormat> FeatureFormatFromName(std::string_view name);

}  // namespace qv::family
