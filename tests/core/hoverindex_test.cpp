#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "diagram/diagramlayout.h"
#include "diagram/diagramrenderer.h"
#include "diagram/hoverindex.h"
#include "tests/support/diagramgenes.h"

namespace qv::test {
namespace {

// The row index gives the linear walk's answer everywhere, edges included.
TEST(HoverIndexTest, AgreesWithTheLinearWalk) {
    GeneArray genes = ManyGenes(300);
    DiagramLayout layout;
    layout.m_nLineHeight = 16;
    layout.m_nNameWidth = 128;
    layout.m_nMaxLength = 1500;
    layout.m_nUnit = 100;
    StoreElementBoxes(genes, layout, 1.0f);
    HoverIndex index;
    index.Build(genes);
    ASSERT_TRUE(index.IsBuilt());

    std::vector<Point> points;
    for (const GeneStruct& gene : genes) {
        for (const Exon& exon : gene.m_ExonList) {
            const Rect b = exon.m_rcBox;
            for (int dx : {-1, 0, 1}) {
                for (int dy : {-1, 0, 1}) {
                    points.push_back({b.left + dx, b.top + dy});
                    points.push_back({b.right + dx, b.bottom + dy});
                }
            }
        }
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(-10, 900);
    std::uniform_int_distribution<int> y(-10, 7500);
    for (int i = 0; i < 20000; ++i) {
        points.push_back({x(random), y(random)});
    }
    int hits = 0;
    for (Point p : points) {
        const auto fast = index.Find(genes, p);
        ASSERT_EQ(fast, HoverIndex::FindLinear(genes, p)) << p.x << "," << p.y;
        hits += fast.has_value();
    }
    EXPECT_GT(hits, 1000);
}

// Boxes that do not form ordered, disjoint rows (not what a render makes) still get the walk's
// answer: the first gene in array order wins.
TEST(HoverIndexTest, FallsBackWhereRowsOverlap) {
    GeneArray genes = {MakeGene("a", {10}, {}), MakeGene("b", {10, 10}, {10})};
    genes[0].m_ExonList[0].m_rcBox = {0, 50, 100, 60};
    genes[1].m_ExonList[0].m_rcBox = {0, 0, 100, 10};
    genes[1].m_ExonList[1].m_rcBox = {50, 55, 150, 65};
    genes[1].m_IntronList[0].m_rcBox = {0, 56, 200, 58};
    HoverIndex index;
    index.Build(genes);
    for (Point p : {Point{60, 56}, {120, 57}, {160, 57}, {10, 5}, {10, 30}}) {
        EXPECT_EQ(index.Find(genes, p), HoverIndex::FindLinear(genes, p)) << p.x << "," << p.y;
    }
    const auto hit = index.Find(genes, {60, 56});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gene, 0u);
    // Within one gene an exon is found before an intron over the same point.
    const auto exonFirst = index.Find(genes, {120, 57});
    ASSERT_TRUE(exonFirst);
    EXPECT_EQ(exonFirst->kind, HoverHit::Kind::Exon);
    EXPECT_EQ(exonFirst->number, 2);
}
}  // namespace
}  // namespace qv::test
