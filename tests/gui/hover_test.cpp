#include "tests/gui/legendviewfixture.h"

#include <random>

#include <QPaintEvent>

#include "diagram/diagramrenderer.h"
#include "diagram/hoverindex.h"

namespace qv::test {
namespace {

// A mouse position, where it lies on the diagram, and what the status bar then reads.
struct EdgeCase {
    const char* name;
    std::function<Point(const ElementBoxes&)> at;
    const char* status;  // "Ready" over nothing
};

const Rect& ExonBox(const ElementBoxes& b, int gene, int exon) {
    return b.Exon(static_cast<std::size_t>(gene), static_cast<std::size_t>(exon));
}
const Rect& IntronBox(const ElementBoxes& b, int gene, int intron) {
    return b.Intron(static_cast<std::size_t>(gene), static_cast<std::size_t>(intron));
}

const EdgeCase kEdgeCases[] = {
    {"ExonTopLeft",
     [](const ElementBoxes& g) {
         auto b = ExonBox(g, 0, 0);
         return Point{b.left, b.top};
     },
     "alpha : Exon1(300)"},
    {"ExonLastColumnAndRow",
     [](const ElementBoxes& g) {
         auto b = ExonBox(g, 0, 0);
         return Point{b.right - 1, b.bottom - 1};
     },
     "alpha : Exon1(300)"},
    {"IntronStartsWhereExonEnds",
     [](const ElementBoxes& g) {
         auto b = IntronBox(g, 0, 0);
         return Point{ExonBox(g, 0, 0).right, b.top};
     },
     "alpha : Intron1(1000)"},
    {"SecondIntronLastColumn",
     [](const ElementBoxes& g) {
         auto b = IntronBox(g, 0, 1);
         return Point{b.right - 1, b.bottom - 1};
     },
     "alpha : Intron2(1600)"},
    {"SecondGeneSecondExon",
     [](const ElementBoxes& g) {
         auto b = ExonBox(g, 1, 1);
         return Point{b.left + 3, b.top + 2};
     },
     "beta : Exon2(150)"},
    {"NameColumn",
     [](const ElementBoxes& g) {
         auto b = ExonBox(g, 0, 0);
         return Point{b.left - 1, b.top + 2};
     },
     "alpha"},
    {"BelowExonBottomEdge",
     [](const ElementBoxes& g) {
         auto b = ExonBox(g, 0, 0);
         return Point{b.left + 2, b.bottom};
     },
     "Ready"},
    {"AboveIntronBar",
     [](const ElementBoxes& g) {
         auto b = IntronBox(g, 0, 0);
         return Point{b.left + 5, b.top - 1};
     },
     "Ready"},
    {"BelowIntronBar",
     [](const ElementBoxes& g) {
         auto b = IntronBox(g, 0, 0);
         return Point{b.left + 5, b.bottom};
     },
     "Ready"},
    {"PastTheLastExon",
     [](const ElementBoxes& g) {
         auto b = ExonBox(g, 2, 0);
         return Point{b.right, b.top + 2};
     },
     "Ready"},
    {"Ruler",
     [](const ElementBoxes& g) {
         auto b = ExonBox(g, 0, 0);
         return Point{b.left + 50, 2};
     },
     "Ready"},
};

class HoverEdges : public LegendViewTest,
                   public ::testing::WithParamInterface<std::tuple<EdgeCase, bool>> {};

TEST_P(HoverEdges, ReadsOutTheElementUnderThePointer) {
    const auto& [edge, scrolled] = GetParam();
    // Small enough to scroll both ways; wide enough to show every case unscrolled.
    window->resize(scrolled ? 420 : 1800, scrolled ? 150 : 300);
    Settle();
    Parse(ThreeGenes());
    Grab();
    const Point at = edge.at(view->Boxes());
    if (scrolled) {
        // The point clear of the bands that stay in sight (the name column and the ruler),
        // but a point of the name column under the frozen column.
        const bool overName = std::string(edge.status).find(':') == std::string::npos &&
                              std::string(edge.status) != "Ready";
        ScrollTo(at.x - 60 - (overName ? 0 : view->FrozenNameWidth()),
                 at.y - 20 - view->FrozenRulerHeight());
        if (view->ScrollPosition() == Point{0, 0}) {
            GTEST_SKIP() << "scrolled either way, the point lies under a band that stays in sight";
        }
    }
    const QPoint client = ToViewport(at.x, at.y);
    ASSERT_TRUE(view->viewport()->rect().contains(client));

    // Come from somewhere else first, so that the move under test decides everything.
    MoveTo(ToViewport(0, 0));
    MoveTo(client);

    EXPECT_EQ(host.status, edge.status);
    const bool ready = std::string(edge.status) == "Ready";
    EXPECT_EQ(view->Tip().IsShown(), !ready);
    if (ready) {
        EXPECT_TRUE(view->Highlight().IsNull());
        return;
    }
    // Over the name column: the gene's whole name, and no element marked.
    if (std::string(edge.status).find(':') == std::string::npos) {
        EXPECT_EQ(view->Tip().Text(), edge.status);
        EXPECT_TRUE(view->Highlight().IsNull());
        return;
    }
    const auto hit = HoverIndex::FindLinear(doc.m_GeneArray, view->Boxes(), at);
    ASSERT_TRUE(hit);
    EXPECT_EQ(view->Highlight(), hit->box);
    EXPECT_EQ(view->Tip().Text(), std::to_string(hit->length));
    const QPoint screen = view->viewport()->mapToGlobal(client);
    EXPECT_EQ(view->Tip().Left(), screen.x() + 5);
    EXPECT_EQ(view->Tip().Top(), screen.y() + 25);
    EXPECT_EQ(view->Tip().pos(), QPoint(screen.x() + 5, screen.y() + 25));
}

INSTANTIATE_TEST_SUITE_P(Boxes, HoverEdges,
                         ::testing::Combine(::testing::ValuesIn(kEdgeCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Scrolled" : "");
                         });

// An untranslated part says what it is; the exon beside it reads out as ever.
TEST_F(LegendViewTest, ReadsOutAnUntranslatedPart) {
    window->resize(1800, 300);
    Settle();
    GeneArray genes(1);
    GeneStruct& gene = genes.front();
    gene.m_strName = "geneA";
    gene.m_ExonList = {Exon(100, 150, 51), Exon(200, 260, 61)};
    gene.m_IntronList = {Intron(151, 199, 49, 0)};
    gene.m_nExonCount = 2;
    gene.m_nFullLength = 161;
    gene.m_TranscriptExons = {Exon(21, 150, 130), Exon(200, 500, 301)};
    Parse(std::move(genes));
    Grab();
    const Rect exon = view->Boxes().Exon(0, 0);
    MoveTo(ToViewport(0, 0));
    MoveTo(ToViewport(exon.left - 2, (exon.top + exon.bottom) / 2));
    EXPECT_EQ(host.status, "geneA : 5' UTR (79)");
    EXPECT_EQ(view->Tip().Text(), "79");
    MoveTo(ToViewport(exon.left + 1, (exon.top + exon.bottom) / 2));
    EXPECT_EQ(host.status, "geneA : Exon1(51)");
}

// Records the regions the pane's viewport repaints.
class PaintRecorder : public QObject {
public:
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
};

TEST_F(LegendViewTest, InvertsOnTheWindowOnlyAndRepaintsJustTheTwoBoxes) {
    Parse(ThreeGenes());
    Grab();
    Settle();
    const Rect exon = ExonBox(view->Boxes(), 0, 0);
    const Rect intron = IntronBox(view->Boxes(), 0, 0);
    const QImage& bitmap = view->Picture().Bitmap();
    const QColor exonColour = PixelOf(bitmap, exon.left + 2, exon.top + 2);
    const QColor intronColour = PixelOf(bitmap, intron.left + 2, intron.top);

    PaintRecorder paints;
    view->viewport()->installEventFilter(&paints);
    MoveTo(ToViewport(exon.left + 2, exon.top + 2));
    QImage shown = Grab();
    EXPECT_EQ(PixelOf(shown, exon.left + 2, exon.top + 2), Inverted(exonColour));
    EXPECT_EQ(PixelOf(shown, exon.right - 1, exon.bottom - 1), Inverted(exonColour));
    EXPECT_EQ(PixelOf(shown, exon.right, exon.top + 2), PixelOf(bitmap, exon.right, exon.top + 2));
    EXPECT_EQ(PixelOf(bitmap, exon.left + 2, exon.top + 2), exonColour);  // not in the picture

    // Moving within the box draws nothing.
    paints.regions.clear();
    MoveTo(ToViewport(exon.left + 5, exon.top + 3));
    EXPECT_TRUE(paints.regions.empty());

    // Onto the intron: the exon is restored and the intron inverted, and only those repaint.
    MoveTo(ToViewport(intron.left + 1, intron.top));
    ASSERT_EQ(paints.regions.size(), 1u);
    const QRegion expected =
        QRegion(QRect(exon.left, exon.top, exon.Width(), exon.Height()))
            .united(QRect(intron.left, intron.top, intron.Width(), intron.Height()))
            .intersected(view->viewport()->rect());
    EXPECT_EQ(paints.regions[0], expected);
    shown = Grab();
    EXPECT_EQ(PixelOf(shown, exon.left + 2, exon.top + 2), exonColour);
    EXPECT_EQ(PixelOf(shown, intron.left + 2, intron.top), Inverted(intronColour));

    // Off every element: restored, "Ready", tip hidden.
    MoveTo(ToViewport(intron.left + 2, intron.bottom + 1));
    shown = Grab();
    EXPECT_EQ(PixelOf(shown, intron.left + 2, intron.top), intronColour);
    EXPECT_TRUE(view->Highlight().IsNull());
    EXPECT_EQ(host.status, "Ready");
    EXPECT_FALSE(view->Tip().IsShown());
    view->viewport()->removeEventFilter(&paints);
}

// The recorded box is what the screen shows inverted: a repaint from the picture inverts it
// again, a fresh render or a new document empties it.
TEST_F(LegendViewTest, HighlightRecordFollowsRepaintRenderAndNewDocument) {
    Parse(ThreeGenes());
    Grab();
    const Rect exon = ExonBox(view->Boxes(), 1, 0);
    const QColor exonColour = PixelOf(view->Picture().Bitmap(), exon.left + 1, exon.top + 1);
    MoveTo(ToViewport(exon.left + 1, exon.top + 1));
    ASSERT_EQ(view->Highlight(), exon);

    view->viewport()->update();
    Settle();
    EXPECT_EQ(view->Highlight(), exon);
    EXPECT_EQ(PixelOf(Grab(), exon.left + 1, exon.top + 1), Inverted(exonColour));

    // A zoom re-renders: the new picture shows no inversion, and the record says so.
    host.combo->setCurrentIndex(6);
    view->OnZoomSelChange();
    const QImage zoomed = Grab();
    EXPECT_TRUE(view->Highlight().IsNull());
    const Rect moved = ExonBox(view->Boxes(), 1, 0);
    EXPECT_EQ(PixelOf(zoomed, moved.left + 1, moved.top + 1), exonColour);
    // The next move over the same element inverts it afresh (the pointer comes from elsewhere:
    // a move to where it already is would not be a move).
    MoveTo(ToViewport(0, 0));
    MoveTo(ToViewport(moved.left + 1, moved.top + 1));
    EXPECT_EQ(view->Highlight(), moved);
    EXPECT_EQ(PixelOf(Grab(), moved.left + 1, moved.top + 1), Inverted(exonColour));

    doc.ResetForNewContent();
    view->OnInitialUpdate();
    EXPECT_TRUE(view->Highlight().IsNull());
}

// Before the first render every box is zero, so no point is over an element.
TEST_F(LegendViewTest, MovesBeforeTheFirstRenderHitNothing) {
    doc.m_GeneArray = ThreeGenes();
    doc.m_bParsed = true;
    view->OnUpdate(nullptr);
    view->OnMouseMove(QPoint(0, 0));
    view->OnMouseMove(QPoint(200, 30));
    EXPECT_EQ(host.status, "Ready");
    EXPECT_TRUE(view->Highlight().IsNull());
    EXPECT_FALSE(view->Tip().IsShown());
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Leaving the pane with the pointer keeps the read-out; putting the pane away hides the tip.
TEST_F(LegendViewTest, TipStaysOnLeavingAndGoesWithThePane) {
    Parse(ThreeGenes());
    Grab();
    const Rect exon = ExonBox(view->Boxes(), 1, 0);
    MoveTo(ToViewport(exon.left + 1, exon.top + 1));
    ASSERT_TRUE(view->Tip().IsShown());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->viewport(), &leave);
    EXPECT_TRUE(view->Tip().IsShown());
    EXPECT_EQ(view->Highlight(), exon);
    view->hide();
    EXPECT_FALSE(view->Tip().IsShown());
}

}  // namespace
}  // namespace qv::test
