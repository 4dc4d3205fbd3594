/*
 * Turns a tree into plain coordinates for drawing: nodes, horizontal branches, vertical joins and
 * a scale bar. LayOutTree places the whole tree in a few passes over the node vector, forward
 * where a node needs its parent and backward where it needs its children. LayOutTreeRows then
 * takes that result and the same tree and places a run of rows again, keeping every x. Both depend
 * on parents having lower indices than their children.
 */
#include "family/treelayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv::family {

double ScaleBarLength(double longest) {
    // Written as a negation so that NaN is caught along with 0 and negatives.
    if (!(longest > 0) || !std::isfinite(longest)) {
        return 0;
    }
    const double target = longest / 5;
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    // The largest step that fits wins. For a longest of 0.37 the target is 0.074 and the power
    // 0.01, so 5 * 0.01 = 0.05 is returned.
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= target) {
            return step * power;
        }
    }
    // Reached only when rounding in log10 or pow leaves the power just above the target.
    return power;
}

TreeLayout LayOutTree(const Tree& tree, TreeStyle style) {
    TreeLayout layout;
    const std::size_t count = tree.nodes.size();
    layout.nodes.resize(count);
    layout.leaves = tree.Leaves();
    if (count == 0) {
        return layout;
    }
    if (style == TreeStyle::Phylogram && !tree.HasLengths()) {
        style = TreeStyle::Cladogram;
    }
    // Parents come before their children in the node order, so one pass forward gives each
    // node's distance from the root and one backward its height above its leaves.
    std::vector<double> depth(count, 0);
    for (std::size_t i = 1; i < count; ++i) {
        const TreeNode& node = tree.nodes[i];
        // Holding negative lengths at 0 keeps a child from landing left of its parent, and means
        // that no internal node lies deeper than the deepest leaf, so x stays within 1.
        const double step =
            style == TreeStyle::Phylogram ? std::max(0.0, node.length.value_or(0.0)) : 1.0;
        depth[i] = depth[static_cast<std::size_t>(node.parent)] + step;
    }
    double deepest = 0;
    for (const int leaf : layout.leaves) {
        deepest = std::max(deepest, depth[static_cast<std::size_t>(leaf)]);
    }
    // All lengths are 0 here, and deepest is a divisor below. The second call cannot come back to
    // this point, as it asks for a cladogram.
    if (style == TreeStyle::Phylogram && !(deepest > 0)) {
        return LayOutTree(tree, TreeStyle::Cladogram);
    }
    layout.style = style;
    std::vector<double> height(count, 0);  // edges down to the furthest leaf
    // Runs from the last node down to 1; the root has no parent to update.
    for (std::size_t i = count; i-- > 1;) {
        const std::size_t parent = static_cast<std::size_t>(tree.nodes[i].parent);
        height[parent] = std::max(height[parent], height[i] + 1);
    }
    // A lone root has height 0; at least one level avoids dividing by zero. In ((a,b),c) the
    // heights are 2 for the root, 1 for the inner group and 0 for leaves, giving x 0, 0.5 and 1.
    const double levels = std::max(1.0, height[0]);
    for (std::size_t i = 0; i < count; ++i) {
        layout.nodes[i].x =
            style == TreeStyle::Phylogram ? depth[i] / deepest : (levels - height[i]) / levels;
    }
    for (std::size_t row = 0; row < layout.leaves.size(); ++row) {
        layout.nodes[static_cast<std::size_t>(layout.leaves[row])].y = static_cast<double>(row);
    }
    // Backwards, so the children's y is set before it is used. In ((a,b),c) the inner group gets
    // 0.5 and the root (0.5 + 2) / 2 = 1.25.
    for (std::size_t i = count; i-- > 0;) {
        const TreeNode& node = tree.nodes[i];
        if (node.IsLeaf()) {
            continue;
        }
        const double first = layout.nodes[static_cast<std::size_t>(node.children.front())].y;
        const double last = layout.nodes[static_cast<std::size_t>(node.children.back())].y;
        layout.nodes[i].y = (first + last) / 2;
        // A single child lies at its parent's own y, so there is nothing to join.
        if (node.children.size() > 1) {
            layout.joins.push_back({static_cast<int>(i), layout.nodes[i].x, first, last});
        }
    }
    // The backward pass collected the joins last node first; this puts them in node order, like
    // the branches.
    std::reverse(layout.joins.begin(), layout.joins.end());
    for (std::size_t i = 1; i < count; ++i) {
        const std::size_t parent = static_cast<std::size_t>(tree.nodes[i].parent);
        layout.branches.push_back(
            {static_cast<int>(i), layout.nodes[parent].x, layout.nodes[i].x, layout.nodes[i].y});
    }
    if (style == TreeStyle::Phylogram) {
        layout.scaleLength = ScaleBarLength(deepest);
        layout.scaleFraction = layout.scaleLength / deepest;
        char text[32];
        std::snprintf(text, sizeof text, "%g", layout.scaleLength);
        layout.scaleLabel = text;
    }
    return layout;
}

TreeLayout LayOutTreeRows(const Tree& tree, const TreeLayout& whole, std::size_t first,
                          std::size_t last) {
    TreeLayout part;
    part.style = whole.style;
    part.scaleLength = whole.scaleLength;
    part.scaleFraction = whole.scaleFraction;
    part.scaleLabel = whole.scaleLabel;
    last = std::min(last, whole.leaves.size());
    const std::size_t count = tree.nodes.size();
    // The second test turns away a layout whose node count differs from the tree's, as its indices
    // would not fit. The scale is filled in even then.
    if (first >= last || whole.nodes.size() != count) {
        return part;
    }
    // All nodes are copied, so indices still match the tree; nodes not marked in drawn keep their
    // old y, which means nothing on this page.
    part.nodes = whole.nodes;
    part.drawn.assign(count, 0);
    for (std::size_t row = first; row < last; ++row) {
        const int leaf = whole.leaves[row];
        part.leaves.push_back(leaf);
        part.nodes[static_cast<std::size_t>(leaf)].y = static_cast<double>(row - first);
        // Climbing stops at the first node already marked, because its ancestors were marked on an
        // earlier climb.
        for (int node = leaf; node >= 0 && part.drawn[static_cast<std::size_t>(node)] == 0;
             node = tree.nodes[static_cast<std::size_t>(node)].parent) {
            part.drawn[static_cast<std::size_t>(node)] = 1;
        }
    }
    // Children come after their parents: backwards, every child is placed before its parent.
    for (std::size_t i = count; i-- > 0;) {
        const TreeNode& node = tree.nodes[i];
        if (part.drawn[i] == 0 || node.IsLeaf()) {
            continue;
        }
        double low = 0;
        double high = 0;
        std::size_t kept = 0;
        // At least one child is drawn, since marks come up from the leaves. Rows [1, 3) of
        // ((a,b),c) put b at 0 and c at 1; the inner group, with only b, gets 0 and no join, and
        // the root gets 0.5.
        for (const int child : node.children) {
            if (part.drawn[static_cast<std::size_t>(child)] != 0) {
                const double y = part.nodes[static_cast<std::size_t>(child)].y;
                low = kept == 0 ? y : std::min(low, y);
                high = kept == 0 ? y : std::max(high, y);
                ++kept;
            }
        }
        part.nodes[i].y = (low + high) / 2;
        if (kept > 1) {
            part.joins.push_back({static_cast<int>(i), part.nodes[i].x, low, high});
        }
    }
    std::reverse(part.joins.begin(), part.joins.end());
    for (std::size_t i = 1; i < count; ++i) {
        if (part.drawn[i] != 0) {
            // The parent of a drawn node is drawn too, so every branch starts at a node of this
            // page.
            const std::size_t parent = static_cast<std::size_t>(tree.nodes[i].parent);
            part.branches.push_back(
                {static_cast<int>(i), part.nodes[parent].x, part.nodes[i].x, part.nodes[i].y});
        }
    }
    return part;
}

}  // namespace qv::family
