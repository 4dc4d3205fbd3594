#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "family/featuremap.h"
#include "family/featuretable.h"
#include "family/namematch.h"
#include "family/newickreader.h"
#include "family/treelayout.h"
#include "model/genestruct.h"

namespace qv::family {

// A finding about a tree or feature file, for the user.
struct FamilyMessage {
    std::string file;
    std::size_t line = 0;  // 0: the file as a whole
    std::string text;
};

// A feature file as read, with the name it was given by.
struct NamedFeatureTable {
    std::string file;
    FeatureTable table;
    // The coordinates this file's positions are in, over the options' for all files.
    std::optional<FeatureCoords> coords = std::nullopt;
};

struct FamilyOptions {
    TreeStyle treeStyle = TreeStyle::Phylogram;
    bool supportValues = false;  // draw support values at the internal nodes
    FeatureCoords coords = FeatureCoords::Aa;
    std::optional<double> maxEvalue;  // hits above it are left out
    // Colours asked for by label, over the palette's.
    std::vector<std::pair<std::string, Rgb>> colours;
};

// One feature as drawn on one row.
struct DrawnFeature {
    std::size_t legendEntry = 0;
    std::string name;
    FeaturePlacement placement;
};

struct LegendEntry {
    std::string label;
    Rgb colour = 0;
};

// What a gene-family figure adds to the diagram: the tree beside the first rows and the
// features over each row's exons.
struct FamilyPanel {
    std::optional<Tree> tree;
    TreeLayout treeLayout;
    bool supportValues = false;
    std::vector<std::vector<DrawnFeature>> features;  // per row, in drawing order
    std::vector<LegendEntry> legend;                  // each label once, in order of first use

    bool HasTree() const { return tree.has_value() && !treeLayout.leaves.empty(); }
    bool HasFeatures() const { return !legend.empty(); }
};

// Orders the rows after the tree's leaves (a leaf without a record gets a row of its name
// alone; records without a leaf follow, in their order), then places every feature on its
// record's row. Everything left out or changed is reported in `messages`, each unmatched
// name once per file.
FamilyPanel BuildFamilyPanel(GeneArray& genes, std::optional<Tree> tree,
                             const std::string& treeFile, std::vector<NamedFeatureTable> tables,
                             const std::string& idMapText, const std::string& idMapFile,
                             const FamilyOptions& options, std::vector<FamilyMessage>& messages);

// What rows [first, last) of the panel's figure show on a page of their own: the subtree of
// their leaves (see LayOutTreeRows) and their rows' features; the legend stays whole.
FamilyPanel PanelForRows(const FamilyPanel& panel, std::size_t first, std::size_t last);

// The message for a tree that could not be read: "')' expected" and the text around it.
std::string NewickErrorText(const NewickError& error);

}  // namespace qv::family
