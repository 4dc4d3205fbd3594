#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "family/newickreader.h"

namespace qv::family {

enum class TreeStyle {
    Phylogram,  // x by the summed branch lengths, with a scale bar
    Cladogram,  // leaves aligned, x by depth
};

// A tree laid out in the unit square: x from 0 (the root) to 1 (the furthest leaf), y in rows
// (leaf i of the drawing order at i, an internal node halfway between its first and last
// child). Pure geometry; the renderer scales it to the picture.
struct TreeLayout {
    struct Node {
        double x = 0;
        double y = 0;
    };
    // One horizontal segment per branch, from the parent's x to the node's x at the node's y.
    struct Branch {
        int node = 0;
        double x0 = 0;
        double x1 = 0;
        double y = 0;
    };
    // The vertical joining an internal node's children.
    struct Join {
        int node = 0;
        double x = 0;
        double y0 = 0;
        double y1 = 0;
    };
    std::vector<Node> nodes;
    std::vector<Branch> branches;
    std::vector<Join> joins;
    std::vector<int> leaves;  // drawing order, top to bottom
    // Which nodes are drawn (by node index); empty: all of them.
    std::vector<char> drawn;
    TreeStyle style = TreeStyle::Cladogram;
    // The scale bar of a phylogram: its length in branch-length units and as a fraction of
    // the unit width; 0 for a cladogram.
    double scaleLength = 0;
    double scaleFraction = 0;
    std::string scaleLabel;
};

// Lays out the tree; a phylogram falls back to a cladogram when the tree has no lengths or
// they sum to nothing. Missing lengths count as 0, negative ones as 0.
TreeLayout LayOutTree(const Tree& tree, TreeStyle style);

// The part of `whole` (a layout of `tree`) that a run of its rows shows: the leaves of rows
// [first, last) at y 0, 1, ..., their ancestors up to the root, each internal node halfway
// between its first and last child among them. Every node keeps its x, so pages of one tree
// share one horizontal scale. No leaves: an empty layout.
TreeLayout LayOutTreeRows(const Tree& tree, const TreeLayout& whole, std::size_t first,
                          std::size_t last);

// A round length near a fifth of `longest` (1, 2 or 5 times a power of ten).
double ScaleBarLength(double longest);

}  // namespace qv::family
