// Newick text in: either a whole tree or a positioned message, never both and never a half
// tree; the tree's links agree both ways and its layout stays in the unit square.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "family/newickreader.h"
#include "family/treelayout.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const qv::family::NewickResult result = qv::family::ReadNewick(text);
    // Comparing the two flags with != is an exclusive or: both set fails, and so does neither.
    Check(result.tree.has_value() != result.error.has_value());
    if (result.error) {
        Check(result.error->line >= 1 && result.error->column >= 1);
        Check(!result.error->text.empty());
        return 0;
    }
    const qv::family::Tree& tree = *result.tree;
    Check(!tree.nodes.empty() && tree.nodes[0].parent == -1);
    for (std::size_t i = 1; i < tree.nodes.size(); ++i) {
        const int parent = tree.nodes[i].parent;
        // A parent's index is below its child's, so following parents from any node ends at the
        // root, node 0, and cannot loop.
        Check(parent >= 0 && static_cast<std::size_t>(parent) < i);
        bool listed = false;
        // The link must also hold downwards: the parent's child list has to name this node.
        for (const int child : tree.nodes[static_cast<std::size_t>(parent)].children) {
            listed = listed || child == static_cast<int>(i);
        }
        Check(listed);
    }
    for (const auto style : {qv::family::TreeStyle::Phylogram, qv::family::TreeStyle::Cladogram}) {
        const qv::family::TreeLayout layout = qv::family::LayOutTree(tree, style);
        // Rows are counted in leaves, so y may run up to the leaf count while x stays within 0 to
        // 1.
        const double rows = static_cast<double>(layout.leaves.size());
        for (const auto& node : layout.nodes) {
            Check(node.x >= 0 && node.x <= 1);
            Check(node.y >= 0 && node.y <= rows);
        }
        // The root has no branch of its own: a tree of 5 nodes must give 4.
        Check(layout.branches.size() + 1 == tree.nodes.size());
    }
    return 0;
}
