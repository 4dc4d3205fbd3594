#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "tests/support/figuresample.h"
#include "tests/support/runquorvel.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;

// The KIN family of the fixture folder: records imported from Biopython's GenBank file, a
// FastTree tree of their MAFFT alignment and HMMER's domain tables (see its README).
class FamilyFigure : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"kin.txt", "kin.tree", "kin.hmmscan.domtbl", "kin.hmmsearch.domtbl"}) {
            fs::copy_file(DataDir() / "family" / name, m_dir / name);
        }
    }

    std::vector<std::string> All(const std::string& text, const std::string& pattern) const {
        std::vector<std::string> found;
        const std::regex re(pattern);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re);
             it != std::sregex_iterator(); ++it) {
            found.push_back((*it)[1].str());
        }
        return found;
    }

    // The text of the group with that id, up to its end.
    static std::string Group(const std::string& svg, const std::string& id) {
        const std::size_t start = svg.find("<g id=\"" + id + "\"");
        if (start == std::string::npos) {
            return {};
        }
        return svg.substr(start, svg.find("</g>", start) - start);
    }

    TempDir m_dir;
};

}  // namespace

TEST_F(FamilyFigure, TreeRowsAndDomainsFromRealTools) {
    const ProcessResult run = RunExport({"kin.svg", "kin.txt", "--tree", "kin.tree", "--features",
                                         "kin.hmmscan.domtbl", "--support"},
                                        m_dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");  // every leaf has its record, every sequence its row
    const std::string svg = ReadFileBytes(m_dir / "kin.svg");

    // Rows in the tree's leaf order, not the records' file order.
    EXPECT_EQ(All(svg, "<g id=\"([^\"]+)\" class=\"gene\""),
              (std::vector<std::string>{"kin", "BN28a", "kin1", "csp14", "cor6.6", "kin2"}));
    // The tree: nine branches of ten nodes, four joins, the leaf labels as text and the
    // support values FastTree wrote at the inner nodes.
    const std::string tree = Group(svg, "tree");
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(All(tree, "<line class=\"(branch)\"").size(), 9u);
    EXPECT_EQ(All(tree, "<line class=\"(join)\"").size(), 4u);
    for (const char* label : {">kin<", ">BN28a<", ">kin2<", ">0.957<", ">1<"}) {
        EXPECT_NE(tree.find(label), std::string::npos) << label;
    }
    // The leaves' branches end on the rows' centres: the same y as a feature's middle.
    const std::vector<std::string> branchY =
        All(tree, "class=\"branch\" data-node=\"9\"[^>]* y1=\"([0-9.]+)\"");
    ASSERT_EQ(branchY.size(), 1u);  // kin2, the last node, on the last row

    // The KIN domain of kin2 (aa 1-67, hand-mapped onto join(104..160,320..390,504..579): the
    // first 201 CDS bases) in three pieces, one per exon, inside kin2's group.
    const std::string kin2 = Group(svg, "kin2");
    const std::vector<std::string> spans =
        All(kin2,
            "class=\"feature\" data-name=\"KIN\" data-aa-start=\"1\" data-aa-end=\"67\" "
            "(data-start=\"[0-9]+\" data-end=\"[0-9]+\")");
    EXPECT_EQ(spans, (std::vector<std::string>{"data-start=\"104\" data-end=\"160\"",
                                               "data-start=\"320\" data-end=\"390\"",
                                               "data-start=\"504\" data-end=\"576\""}));
    EXPECT_EQ(All(svg, "class=\"(feature)\"").size(), 11u);  // 1 + 3 + 1 + 2 + 1 + 3 exons
    // The key lists the one label once.
    EXPECT_EQ(All(Group(svg, "feature-legend"), ">(KIN)<").size(), 1u);
    const int centre = static_cast<int>(std::stod(branchY[0]));
    const std::regex box("class=\"feature\"[^>]* y=\"([0-9]+)\"[^>]* height=\"([0-9]+)\"");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(kin2, match, box));
    EXPECT_NEAR(std::stoi(match[1]) + std::stoi(match[2]) / 2.0, centre, 1.0);
}

// A support value ends left of its node; the root's child is near the column's left edge,
// and its value is still drawn whole (it was cut to its last digit there).
TEST_F(FamilyFigure, SupportValuesNearTheRootAreDrawnWhole) {
    const ProcessResult run =
        RunExport({"kin.png", "kin.txt", "--tree", "kin.tree", "--support"}, m_dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ProcessResult svgRun =
        RunExport({"kin.svg", "kin.txt", "--tree", "kin.tree", "--support"}, m_dir.Path());
    ASSERT_EQ(svgRun.exitCode, 0) << svgRun.err;
    const std::vector<std::string> ends =
        All(Group(ReadFileBytes(m_dir / "kin.svg"), "tree"),
            "<text [^>]*x=\"([0-9]+)\" y=\"[0-9]+\" text-anchor=\"end\"[^>]*>0.86<");
    ASSERT_EQ(ends.size(), 1u);
    const std::vector<std::string> baselines =
        All(Group(ReadFileBytes(m_dir / "kin.svg"), "tree"),
            "<text [^>]*y=\"([0-9]+)\" text-anchor=\"end\"[^>]*>0.86<");
    const int right = std::stoi(ends[0]);
    const int baseline = std::stoi(baselines[0]);
    const QImage png(QString::fromStdString((m_dir / "kin.png").string()));
    ASSERT_FALSE(png.isNull());
    // The label's ink, in the band above its baseline and left of its end.
    int left = right;
    for (int y = std::max(0, baseline - 12); y < baseline; ++y) {
        for (int x = 0; x < right; ++x) {
            if (qGray(png.pixel(x, y)) < 128) {
                left = std::min(left, x);
            }
        }
    }
    EXPECT_GT(left, 0);           // nothing runs into the picture's edge
    EXPECT_GE(right - left, 14);  // four characters, not one
}

TEST_F(FamilyFigure, HmmsearchTableSwapsItsColumnsToTheSameFeatures) {
    for (const char* table : {"kin.hmmscan.domtbl", "kin.hmmsearch.domtbl"}) {
        const std::string out = std::string(table) + ".svg";
        const ProcessResult run = RunExport({out, "kin.txt", "--features", table}, m_dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    const std::string scan = ReadFileBytes(m_dir / "kin.hmmscan.domtbl.svg");
    const std::string search = ReadFileBytes(m_dir / "kin.hmmsearch.domtbl.svg");
    const std::string feature = "(<rect class=\"feature\"[^>]*>)";
    EXPECT_EQ(All(scan, feature), All(search, feature));
    EXPECT_EQ(All(scan, feature).size(), 11u);
    // Without a tree the rows keep the records' order.
    EXPECT_EQ(All(scan, "<g id=\"([^\"]+)\" class=\"gene\"").front(), "cor6.6");
}

TEST_F(FamilyFigure, EveryPictureFormatAndTheFindingsOnStandardError) {
    WriteFileBytes(m_dir / "few.tree", "((kin,ghost:1):1,kin2:2);\n(a,b);\n");
    WriteFileBytes(m_dir / "extra.tsv", "kin2\t60\t80\ttail & \"end\"\nnobody 1 5 tail\n");
    const ProcessResult run =
        RunExport({"k.png", "--export", "k.pdf", "--export", "k.emf", "--export", "k.svg",
                   "kin.txt", "--tree", "few.tree", "--features", "kin.hmmscan.domtbl",
                   "--features", "extra.tsv", "--cladogram"},
                  m_dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* expected :
         {"quorvel: few.tree: holds 2 trees: the first is drawn\n",
          "quorvel: few.tree: 1 leaf has no record, drawn as rows without a gene: ghost\n",
          "quorvel: few.tree: 4 records are not in the tree, drawn after its rows: cor6.6, kin1, "
          "csp14, BN28a\n",
          "quorvel: extra.tsv:1: tail & \"end\" on kin2 runs past the CDS end: cut at aa 68\n",
          "quorvel: extra.tsv: 1 sequence matches no record: nobody\n"}) {
        EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\nin:\n" << run.err;
    }
    const QImage png(QString::fromStdString((m_dir / "k.png").string()));
    ASSERT_FALSE(png.isNull());
    for (const char* file : {"k.pdf", "k.emf", "k.svg"}) {
        EXPECT_GT(fs::file_size(m_dir / file), 1000u) << file;
    }
    const std::string svg = ReadFileBytes(m_dir / "k.svg");
    EXPECT_NE(svg.find("<g id=\"ghost\" class=\"gene\""), std::string::npos);
    EXPECT_EQ(All(svg, ">(tail &amp; &quot;end&quot;)<").size(), 1u);  // in the key once
    // Escaped in the attributes, and the pointer's tip names the amino acids drawn.
    EXPECT_NE(svg.find("data-name=\"tail &amp; &quot;end&quot;\" data-aa-start=\"60\" "
                       "data-aa-end=\"68\""),
              std::string::npos);
    EXPECT_NE(svg.find("<title>tail &amp; &quot;end&quot;, aa 60-68</title>"), std::string::npos);
}

TEST_F(FamilyFigure, AtPaperSizeTheTreeColumnFitsInTheWidth) {
    const ProcessResult run = RunExport({"k.svg", "kin.txt", "--tree", "kin.tree", "--features",
                                         "kin.hmmscan.domtbl", "--width", "85mm"},
                                        m_dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string svg = ReadFileBytes(m_dir / "k.svg");
    EXPECT_NE(svg.find("width=\"85.000mm\""), std::string::npos);
    const std::vector<std::string> viewBox = All(svg, "viewBox=\"0 0 ([0-9]+) ");
    ASSERT_EQ(viewBox.size(), 1u);
    const int width = std::stoi(viewBox[0]);
    const auto most = [this](const std::string& text, const std::string& pattern) {
        int found = -1;
        for (const std::string& value : All(text, pattern)) {
            found = std::max(found, std::stoi(value));
        }
        return found;
    };
    const std::string tree = Group(svg, "tree");
    // The leaf labels start where the tree's column ends, at most a quarter of the width, and
    // every branch ends before them.
    const int labels = most(tree, "<text class=\"f[0-9]+\" x=\"([0-9]+)\"");
    ASSERT_GT(labels, 0);
    EXPECT_LE(labels, width / 4);
    EXPECT_LT(most(tree, " x2=\"([0-9]+)\""), labels);
    // Every row's boxes, the features among them, start right of the names and end inside.
    for (const char* gene : {"kin", "BN28a", "kin1", "csp14", "cor6.6", "kin2"}) {
        const std::string row = Group(svg, gene);
        ASSERT_FALSE(row.empty()) << gene;
        const std::regex box("<rect[^>]* x=\"([0-9]+)\" y=\"[0-9]+\" width=\"([0-9]+)\"");
        int boxes = 0;
        for (auto it = std::sregex_iterator(row.begin(), row.end(), box);
             it != std::sregex_iterator(); ++it, ++boxes) {
            EXPECT_GT(std::stoi((*it)[1]), labels) << gene;
            EXPECT_LE(std::stoi((*it)[1]) + std::stoi((*it)[2]), width) << gene;
        }
        EXPECT_GT(boxes, 0) << gene;
    }
}

// Pages of a family figure: each page draws the subtree of its rows' leaves at the tree's one
// scale and its rows' features; every leaf label is on exactly one page. (Rows of 60 points
// put the six genes on two A4 pages; their names fitted smaller are whole words.)
TEST_F(FamilyFigure, PagesShareTheTreeAndFeaturesOutByRows) {
    const ProcessResult run =
        RunExport({"p.pdf", "kin.txt", "--tree", "kin.tree", "--features", "kin.hmmscan.domtbl",
                   "--page", "a4", "--font-size", "60pt", "--long-names", "fit"},
                  m_dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string failure;
    const QString pdf = QString::fromStdString((m_dir / "p.pdf").string());
    const std::string info = RunProgram(QStringLiteral("pdfinfo"), {pdf}, failure);
    ASSERT_EQ(failure, "");
    const std::vector<std::string> count = All(info, "Pages: +([0-9]+)");
    ASSERT_EQ(count.size(), 1u);
    const int pages = std::stoi(count[0]);
    EXPECT_GE(pages, 2);
    std::map<std::string, int> seen;
    for (int page = 1; page <= pages; ++page) {
        const QString n = QString::number(page);
        const std::string text = RunProgram(
            QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")}, failure);
        ASSERT_EQ(failure, "");
        for (const std::string& word : All(text, "([^\\s]+)")) {
            ++seen[word];
        }
        // The features' key on every page.
        EXPECT_NE(text.find("KIN"), std::string::npos) << "page " << page;
    }
    for (const char* leaf : {"kin", "BN28a", "kin1", "csp14", "cor6.6", "kin2"}) {
        EXPECT_EQ(seen[leaf], 1) << leaf;
    }
}

TEST_F(FamilyFigure, FittedNamesLeaveTheTreeItsRoomInEveryFormat) {
    // A name longer than the column's 16 A: fitted, the column takes it after the tree's room.
    const std::string name = "a_very_long_gene_name_indeed_for_the_column";
    WriteFileBytes(m_dir / "long.txt",
                   ReadFileBytes(m_dir / "kin.txt") + ">" + name + "\n1..300\n");
    const ProcessResult run =
        RunExport({"k.svg", "--export", "k.png", "long.txt", "--tree", "kin.tree", "--fit-names"},
                  m_dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage png(QString::fromStdString((m_dir / "k.png").string()));
    ASSERT_FALSE(png.isNull());
    const std::string svg = ReadFileBytes(m_dir / "k.svg");
    EXPECT_EQ(All(svg, "<svg [^>]*width=\"([0-9]+)\""),
              (std::vector<std::string>{std::to_string(png.width())}));
}

TEST_F(FamilyFigure, ABadTreeIsAPositionedMessageAndNoPicture) {
    WriteFileBytes(m_dir / "bad.nwk", "((kin:1,kin2:1);\n");
    const ProcessResult run = RunExport({"k.svg", "kin.txt", "--tree", "bad.nwk"}, m_dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("quorvel: bad.nwk:1:16: ')' expected, at: ((kin:1,kin2:1);"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(m_dir / "k.svg"));
    const ProcessResult missing =
        RunExport({"k.svg", "kin.txt", "--features", "none.tsv"}, m_dir.Path());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("quorvel: none.tsv: cannot be read"), std::string::npos);
    const ProcessResult usage =
        RunQuorvel({"--summary", "kin.txt", "--tree", "kin.tree"}, m_dir.Path());
    EXPECT_EQ(usage.exitCode, 2);
}

}  // namespace qv::test
