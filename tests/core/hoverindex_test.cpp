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
    ElementBoxes boxes;
    StoreElementBoxes(genes, boxes, layout, 1.0f);
    HoverIndex index;
    index.Build(genes, boxes);
    ASSERT_TRUE(index.IsBuilt());

    std::vector<Point> points;
    for (std::size_t g = 0; g < genes.size(); ++g) {
        for (std::size_t j = 0; j < boxes.ExonCount(g); ++j) {
            const Rect b = boxes.Exon(g, j);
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
        const auto fast = index.Find(genes, boxes, p);
        ASSERT_EQ(fast, HoverIndex::FindLinear(genes, boxes, p)) << p.x << "," << p.y;
        hits += fast.has_value();
    }
    EXPECT_GT(hits, 1000);
}

// Boxes that do not form ordered, disjoint rows (not what a render makes) still get the walk's
// answer: the first gene in array order wins.
TEST(HoverIndexTest, FallsBackWhereRowsOverlap) {
    GeneArray genes = {MakeGene("a", {10}, {}), MakeGene("b", {10, 10}, {10})};
    ElementBoxes boxes;
    boxes.Reset(genes);
    boxes.Exon(0, 0) = {0, 50, 100, 60};
    boxes.Exon(1, 0) = {0, 0, 100, 10};
    boxes.Exon(1, 1) = {50, 55, 150, 65};
    boxes.Intron(1, 0) = {0, 56, 200, 58};
    HoverIndex index;
    index.Build(genes, boxes);
    for (Point p : {Point{60, 56}, {120, 57}, {160, 57}, {10, 5}, {10, 30}}) {
        EXPECT_EQ(index.Find(genes, boxes, p), HoverIndex::FindLinear(genes, boxes, p))
            << p.x << "," << p.y;
    }
    const auto hit = index.Find(genes, boxes, {60, 56});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gene, 0u);
    // Within one gene an exon is found before an intron over the same point.
    const auto exonFirst = index.Find(genes, boxes, {120, 57});
    ASSERT_TRUE(exonFirst);
    EXPECT_EQ(exonFirst->kind, HoverHit::Kind::Exon);
    EXPECT_EQ(exonFirst->number, 2);

    // Boxes stored for other genes (a gene's element count differs) hit nothing there.
    GeneArray changed = genes;
    changed[1].m_ExonList.pop_back();
    changed[1].m_IntronList.clear();
    EXPECT_FALSE(HoverIndex::FindLinear(changed, boxes, {10, 5}));
    EXPECT_TRUE(HoverIndex::FindLinear(changed, boxes, {60, 56}));
}
}  // namespace
}  // namespace qv::test
