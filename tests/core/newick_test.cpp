#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "family/newickreader.h"
#include "family/treelayout.h"
#include "tests/support/tempdir.h"

namespace qv::test {

using family::NewickResult;
using family::ReadNewick;
using family::Tree;

namespace {

std::vector<std::string> LeafNames(const Tree& tree) {
    std::vector<std::string> names;
    for (const int leaf : tree.Leaves()) {
        names.push_back(tree.nodes[static_cast<std::size_t>(leaf)].name);
    }
    return names;
}

// The leaves with their branch lengths, "name=length" (or "name=-" without one).
std::string LeavesAndLengths(const Tree& tree) {
    std::ostringstream out;
    out.precision(12);
    for (const int leaf : tree.Leaves()) {
        const family::TreeNode& node = tree.nodes[static_cast<std::size_t>(leaf)];
        out << node.name << '=';
        if (node.length) {
            out << *node.length;
        } else {
            out << '-';
        }
        out << '\n';
    }
    return out.str();
}

}  // namespace

TEST(Newick, ReadsNamesLengthsSupportQuotesAndComments) {
    const NewickResult result = ReadNewick(
        "[a tree] ((A:0.1,'B two''s':2e-1[&&NHX:S=human])95:0.05,"
        "(C, D_d : 3 )'inner name':1,E[x]);\n");
    ASSERT_TRUE(result.tree) << result.error->text;
    const Tree& tree = *result.tree;
    EXPECT_EQ(LeafNames(tree), (std::vector<std::string>{"A", "B two's", "C", "D_d", "E"}));
    EXPECT_EQ(LeavesAndLengths(tree), "A=0.1\nB two's=0.2\nC=-\nD_d=3\nE=-\n");
    const family::TreeNode& first = tree.nodes[tree.nodes[0].children[0]];
    EXPECT_EQ(first.support, 95.0);
    EXPECT_EQ(first.name, "");
    EXPECT_EQ(first.length, 0.05);
    const family::TreeNode& second = tree.nodes[tree.nodes[0].children[1]];
    EXPECT_EQ(second.name, "inner name");  // quoted: a name even if it were a number
    EXPECT_FALSE(second.support);
    EXPECT_EQ(result.treeCount, 1u);
}

TEST(Newick, SeveralTreesReadTheFirstAndCountTheRest) {
    const NewickResult result = ReadNewick("(A,B);\n(C,D);\n[only a comment];\n('x;y',z);");
    ASSERT_TRUE(result.tree);
    EXPECT_EQ(LeafNames(*result.tree), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(result.treeCount, 3u);
}

TEST(Newick, BadTreesAreAPositionedMessageNotAHalfTree) {
    struct Case {
        const char* text;
        std::size_t line;
        std::size_t column;
        const char* message;
    };
    const Case cases[] = {
        {"((A,B),C;", 1, 9, "')' expected"},
        {"((A,B),C)", 1, 10, "';' expected"},
        {"(A,B));", 1, 6, "')' without its '('"},
        {"(A:x,B);", 1, 4, "branch length expected"},
        {"(A,'B);", 1, 4, "closing quote expected"},
        {"(A,B)[open;", 1, 6, "']' expected to end the comment"},
        {"(A,B)\n(C,D);", 2, 1, "';' expected"},
        {"(A B,C);", 1, 4, "',' or ')' expected"},
        {"   \n", 2, 1, "no tree in the file"},
        {"", 1, 1, "no tree in the file"},
        {"[only a comment]", 1, 17, "no tree in the file"},
    };
    for (const Case& c : cases) {
        const NewickResult result = ReadNewick(c.text);
        EXPECT_FALSE(result.tree) << c.text;
        ASSERT_TRUE(result.error) << c.text;
        EXPECT_EQ(result.error->text, c.message) << c.text;
        EXPECT_EQ(result.error->line, c.line) << c.text;
        EXPECT_EQ(result.error->column, c.column) << c.text;
    }
    // The text around the fault, for the message.
    const NewickResult far = ReadNewick("(" + std::string(100, 'a') + ",b:1:2);");
    ASSERT_TRUE(far.error);
    EXPECT_EQ(far.error->column, 106u);
    EXPECT_EQ(far.error->context, std::string(26, 'a') + ",b:1:2);");
}

TEST(Newick, DeepNestingNeedsNoStack) {
    const int depth = 200000;
    const std::string text = std::string(depth, '(') + "A" + std::string(depth, ')') + ";";
    const NewickResult result = ReadNewick(text);
    ASSERT_TRUE(result.tree);
    EXPECT_EQ(result.tree->nodes.size(), static_cast<std::size_t>(depth) + 1);
    const family::TreeLayout layout =
        family::LayOutTree(*result.tree, family::TreeStyle::Cladogram);
    EXPECT_EQ(layout.nodes.back().x, 1.0);
}

TEST(TreeLayout, PhylogramAndCladogramPlaceNodesOnTheRows) {
    const NewickResult result = ReadNewick("((A:1,B:3):1,C:2);");
    ASSERT_TRUE(result.tree);
    const family::TreeLayout phylogram =
        family::LayOutTree(*result.tree, family::TreeStyle::Phylogram);
    // Root 0, inner at 1, A at 2, B at 4 (the deepest), C at 2: divided by 4.
    const auto x = [&](std::size_t i) { return phylogram.nodes[i].x; };
    EXPECT_DOUBLE_EQ(x(0), 0.0);
    EXPECT_DOUBLE_EQ(x(1), 0.25);
    EXPECT_DOUBLE_EQ(x(2), 0.5);
    EXPECT_DOUBLE_EQ(x(3), 1.0);
    EXPECT_DOUBLE_EQ(x(4), 0.5);
    EXPECT_DOUBLE_EQ(phylogram.nodes[1].y, 0.5);   // between A (row 0) and B (row 1)
    EXPECT_DOUBLE_EQ(phylogram.nodes[0].y, 1.25);  // between its children at 0.5 and 2
    EXPECT_EQ(phylogram.branches.size(), 4u);
    EXPECT_EQ(phylogram.joins.size(), 2u);
    EXPECT_DOUBLE_EQ(phylogram.scaleLength, 0.5);
    EXPECT_EQ(phylogram.scaleLabel, "0.5");

    const family::TreeLayout cladogram =
        family::LayOutTree(*result.tree, family::TreeStyle::Cladogram);
    EXPECT_DOUBLE_EQ(cladogram.nodes[2].x, 1.0);  // leaves aligned
    EXPECT_DOUBLE_EQ(cladogram.nodes[4].x, 1.0);
    EXPECT_DOUBLE_EQ(cladogram.nodes[1].x, 0.5);
    EXPECT_EQ(cladogram.scaleLength, 0.0);
    // Without lengths a phylogram is drawn as a cladogram.
    EXPECT_EQ(
        family::LayOutTree(*ReadNewick("((A,B),C);").tree, family::TreeStyle::Phylogram).style,
        family::TreeStyle::Cladogram);
}

// A page's part of a tree: the leaves of its rows from y 0, their ancestors to the root at
// the whole tree's x, a node with one child left on the page on that child's line.
TEST(TreeLayout, ARunOfRowsKeepsTheSubtreeOfItsLeaves) {
    const NewickResult result = ReadNewick("((A:1,B:3):1,(C:2,(D:1,E:1):1):1);");
    ASSERT_TRUE(result.tree.has_value());
    const family::Tree& tree = *result.tree;
    const family::TreeLayout whole = family::LayOutTree(tree, family::TreeStyle::Phylogram);
    const auto node = [&tree](const std::string& name) {
        for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
            if (tree.nodes[i].name == name) {
                return i;
            }
        }
        return tree.nodes.size();
    };
    // Rows 1..3: B, C, D.
    const family::TreeLayout part = family::LayOutTreeRows(tree, whole, 1, 4);
    ASSERT_EQ(part.leaves.size(), 3u);
    EXPECT_EQ(part.leaves[0], static_cast<int>(node("B")));
    EXPECT_DOUBLE_EQ(part.nodes[node("B")].y, 0);
    EXPECT_DOUBLE_EQ(part.nodes[node("D")].y, 2);
    EXPECT_EQ(part.drawn[node("A")], 0);
    EXPECT_EQ(part.drawn[node("E")], 0);
    EXPECT_EQ(part.drawn[0], 1);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        EXPECT_DOUBLE_EQ(part.nodes[i].x, whole.nodes[i].x) << i;
    }
    // B's parent keeps one child here: on B's line, with no join; D's parent likewise.
    const std::size_t ab = static_cast<std::size_t>(tree.nodes[node("B")].parent);
    const std::size_t de = static_cast<std::size_t>(tree.nodes[node("D")].parent);
    EXPECT_DOUBLE_EQ(part.nodes[ab].y, 0);
    EXPECT_DOUBLE_EQ(part.nodes[de].y, 2);
    // Joins: the root (from B's line to C/D's parent) and C with D's parent.
    EXPECT_EQ(part.joins.size(), 2u);
    // Branches: every drawn node but the root.
    EXPECT_EQ(part.branches.size(), 6u);  // AB, B, (C,DE), C, DE, D
    EXPECT_EQ(part.scaleLabel, whole.scaleLabel);
    // Past the leaves: nothing.
    EXPECT_TRUE(family::LayOutTreeRows(tree, whole, 5, 9).leaves.empty());
    EXPECT_TRUE(family::LayOutTreeRows(tree, whole, 5, 9).branches.empty());
}

// The same leaves, order and branch lengths as Biopython's Newick reader, on a tree with
// the file features that trip readers up. (Biopython 1.80 reads the '' of a quoted label as
// the label's end, so that escape is left to the test above.)
TEST(Newick, AgreesWithBiopython) {
    // The first interpreter that has Biopython: the one on the path, else Debian's own (a
    // version manager's python3 may shadow it).
    std::string python;
    for (const char* candidate : {"python3", "/usr/bin/python3"}) {
        const std::string probe = std::string(candidate) + " -c 'import Bio.Phylo' 2>/dev/null";
        if (std::system(probe.c_str()) == 0) {
            python = candidate;
            break;
        }
    }
    if (python.empty()) {
        GTEST_SKIP() << "python3-biopython is not installed";
    }
    const std::string text =
        "((('Homo sapiens':0.0123,Pan_troglodytes:1.5e-2)0.98:0.3,'it is':0)'x y':0.25,"
        "(G1[&&NHX:D=N]:0.5,(G2:1,G3:2):0.125[c])77:1e-3,G4);\n";
    TempDir dir;
    WriteFileBytes(dir / "t.nwk", text);
    const std::string command =
        python +
        " -c \"import sys\nfrom Bio import Phylo\nt = Phylo.read(sys.argv[1], 'newick')\n"
        "for c in t.get_terminals():\n"
        "    print('%s=%s' % (c.name, '-' if c.branch_length is None else "
        "repr(float(c.branch_length))))\" " +
        (dir / "t.nwk").string();
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string theirs;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
        theirs.append(buffer, n);
    }
    const NewickResult ours = ReadNewick(text);
    ASSERT_TRUE(ours.tree);
    std::ostringstream mine;
    mine.precision(15);
    for (const int leaf : ours.tree->Leaves()) {
        const family::TreeNode& node = ours.tree->nodes[static_cast<std::size_t>(leaf)];
        mine << node.name << '=';
        if (node.length) {
            char number[64];
            std::snprintf(number, sizeof number, "%.17g", *node.length);
            // Python's repr is the shortest round trip; compare values instead of text.
            mine << std::stod(number);
        } else {
            mine << '-';
        }
        mine << '\n';
    }
    // Reformat Python's numbers the same way.
    std::istringstream lines(theirs);
    std::ostringstream normal;
    normal.precision(15);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t eq = line.rfind('=');
        ASSERT_NE(eq, std::string::npos) << theirs;
        normal << line.substr(0, eq) << '=';
        const std::string value = line.substr(eq + 1);
        if (value == "-") {
            normal << '-';
        } else {
            normal << std::stod(value);
        }
        normal << '\n';
    }
    EXPECT_EQ(mine.str(), normal.str());
    EXPECT_EQ(ours.tree->Leaves().size(), 7u);
}

}  // namespace qv::test
