#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "diagram/diagramlayout.h"
#include "diagram/diagramrenderer.h"
#include "diagram/hoverindex.h"
#include "diagram/hoverrows.h"
#include "tests/support/diagramgenes.h"

namespace qv::test {
namespace {

struct Case {
    const char* name;
    int lineHeight;
    float scale;
    int maxLength;
};

// Genes of every shape a row can have: several exons, one, none, more introns than a row shows,
// and one hundreds of megabases long whose boxes run past the int range at a high zoom.
GeneArray Shapes() {
    GeneArray genes = ManyGenes(40);
    genes.push_back(MakeGene("single", {500}, {}));
    GeneStruct none;
    none.m_strName = "none";
    genes.push_back(none);
    GeneStruct extra = MakeGene("extra", {30, 40}, {20});
    extra.m_IntronList.push_back(extra.m_IntronList.front());
    genes.push_back(extra);
    genes.push_back(MakeGene("huge", {100, 300000000, 100}, {300000000, 50}));
    for (GeneStruct& gene : ManyGenes(20)) {
        genes.push_back(std::move(gene));
    }
    return genes;
}

// The rows' hit test gives what the linear walk over the stored boxes gives, at every box's
// corners and edges and at random points, for pitches odd, even, of one pixel and of none.
TEST(HoverRowsTest, AgreesWithTheWalkOverTheStoredBoxes) {
    const GeneArray genes = Shapes();
    const std::vector<Case> cases = {
        {"usual", 16, 1.0f, 1500},
        {"odd line", 17, 1.0f, 1500},
        {"zoomed out", 16, 0.1f, 1500},
        {"one pixel", 1, 1.0f, 1500},
        {"no height", 0, 1.0f, 1500},
        {"past int", 20, 10.0f, 1500},
        {"rows past int", 200000000, 1.0f, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiagramLayout layout;
        layout.m_nLineHeight = c.lineHeight;
        layout.m_nNameWidth = 128;
        layout.m_nMaxLength = c.maxLength;
        layout.m_nUnit = 100;
        ElementBoxes boxes;
        StoreElementBoxes(genes, boxes, layout, c.scale);
        HoverRows rows;
        rows.Set(layout, c.scale, genes.size());
        ElementBoxes stored;
        rows.StoreBoxes(genes, stored);

        std::vector<Point> points;
        // Points a pixel either side of a box's corners and of its bottom edge's middle, held
        // to the int range (boxes past it are clamped to its ends).
        const auto at = [&](std::int64_t x, std::int64_t y) {
            points.push_back({ClampToInt(x), ClampToInt(y)});
        };
        const auto around = [&](const Rect& b) {
            for (std::int64_t dx : {-1, 0, 1}) {
                for (std::int64_t dy : {-1, 0, 1}) {
                    at(b.left + dx, b.top + dy);
                    at(b.right + dx, b.bottom + dy);
                    at((std::int64_t{b.left} + b.right) / 2 + dx, std::int64_t{b.bottom} - 1 + dy);
                }
            }
        };
        for (std::size_t g = 0; g < genes.size(); ++g) {
            for (std::size_t j = 0; j < boxes.ExonCount(g); ++j) {
                around(boxes.Exon(g, j));
                ASSERT_EQ(stored.Exon(g, j), boxes.Exon(g, j));
            }
            for (std::size_t j = 0; j < boxes.IntronCount(g); ++j) {
                around(boxes.Intron(g, j));
                ASSERT_EQ(stored.Intron(g, j), boxes.Intron(g, j));
            }
        }
        std::mt19937 random(11);
        std::uniform_int_distribution<int> x(-10, 1200);
        std::uniform_int_distribution<int> y(-30, 2200);
        for (int i = 0; i < 5000; ++i) {
            points.push_back({x(random), y(random)});
        }
        points.push_back({INT_MAX, INT_MAX});
        points.push_back({INT_MIN, INT_MIN});
        int hits = 0;
        for (Point p : points) {
            const auto hit = rows.Find(genes, p);
            ASSERT_EQ(hit, HoverIndex::FindLinear(genes, boxes, p)) << p.x << "," << p.y;
            hits += hit.has_value();
        }
        if (c.lineHeight > 1) {
            EXPECT_GT(hits, 100);
        }
    }
}

// Nothing is hit before the first render, after Clear, for other genes than the render's, or
// for a render with nothing to draw (whose boxes are all zero).
TEST(HoverRowsTest, HitsNothingWithoutARenderOfTheseGenes) {
    const GeneArray genes = ManyGenes(5);
    DiagramLayout layout;
    layout.m_nLineHeight = 16;
    layout.m_nNameWidth = 128;
    layout.m_nMaxLength = 1500;
    layout.m_nUnit = 100;
    ElementBoxes boxes;
    StoreElementBoxes(genes, boxes, layout, 1.0f);
    const Rect exon = boxes.Exon(2, 1);
    const Point inside{exon.left, exon.top};

    HoverRows rows;
    EXPECT_FALSE(rows.Find(genes, inside));
    rows.Set(layout, 1.0f, genes.size());
    const auto hit = rows.Find(genes, inside);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gene, 2u);
    EXPECT_EQ(hit->number, 2);
    EXPECT_EQ(hit->box, exon);
    EXPECT_FALSE(rows.Find(ManyGenes(6), inside));
    ElementBoxes others;
    rows.StoreBoxes(ManyGenes(6), others);
    EXPECT_EQ(others.GeneCount(), 0u);

    rows.Clear();
    EXPECT_FALSE(rows.Find(genes, inside));
    ElementBoxes none;
    rows.StoreBoxes(genes, none);
    EXPECT_EQ(none.GeneCount(), 0u);

    layout.m_nMaxLength = 0;
    rows.Set(layout, 1.0f, genes.size());
    EXPECT_FALSE(rows.Find(genes, inside));
    ElementBoxes zero;
    rows.StoreBoxes(genes, zero);
    ASSERT_EQ(zero.GeneCount(), genes.size());
    EXPECT_EQ(zero.Exon(2, 1), Rect{});
}

}  // namespace
}  // namespace qv::test
