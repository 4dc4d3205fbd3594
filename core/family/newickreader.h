#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::family {

// One node of a tree; the root has no parent (-1).
struct TreeNode {
    std::string name;
    std::optional<double> length;   // branch length to the parent, when the file gives one
    std::optional<double> support;  // an internal node's numeric label
    int parent = -1;
    std::vector<int> children;

    bool IsLeaf() const { return children.empty(); }
};

// A rooted tree as read; nodes[0] is the root.
struct Tree {
    std::vector<TreeNode> nodes;

    // The leaves in the file's order, top to bottom.
    std::vector<int> Leaves() const;
    bool HasLengths() const;
};

// Where a tree could not be read: the 1-based line and column of the character, what was
// expected there and the text around it.
struct NewickError {
    std::size_t line = 1;
    std::size_t column = 1;
    std::string text;     // "')' expected"
    std::string context;  // the characters around it, on one line
};

struct NewickResult {
    std::optional<Tree> tree;  // set when the first tree was read whole
    std::optional<NewickError> error;
    std::size_t treeCount = 0;  // trees in the text (only the first is read)
};

// Reads the first tree of a Newick text: nested groups, leaf and internal names (quoted
// ones with '' for a quote, and any character but the quote), branch lengths, numeric
// internal labels as support values, and [comments] anywhere between the tokens (NHX
// annotations among them), kept out of the names. Nesting depth is limited only by memory.
NewickResult ReadNewick(std::string_view text);

}  // namespace qv::family
