#include "tests/gui/legendviewfixture.h"

#include <string>

#include <QScrollBar>

#include "commands/commandids.h"

namespace qv::test {
namespace {

// Names longer than the standard column's 14 capital A, alike up to their last digits.
GeneArray LongNamedGenes(int count) {
    GeneArray genes = ManyGenes(count);
    for (int i = 0; i < count; ++i) {
        genes[static_cast<std::size_t>(i)].m_strName =
            "fgenesh1_pg.C_chr_10000" + std::to_string(10 + i);
    }
    return genes;
}

// The middle of gene row `row` in viewport pixels, over the name column.
QPoint OverName(CLegendView& view, std::size_t row) {
    const Rect band = view.GeneRowBand(row);
    return QPoint(4, (band.top + band.bottom) / 2 - view.ScrollPosition().y);
}

class NamesTest : public LegendViewTest {};

TEST_F(NamesTest, TheWholeNameShowsOverTheNameColumn) {
    Parse(LongNamedGenes(3));
    Grab();
    view->OnMouseMove(OverName(*view, 1));
    EXPECT_EQ(view->Tip().Text(), "fgenesh1_pg.C_chr_1000011");
    EXPECT_TRUE(view->Tip().IsShown());
    EXPECT_GT(view->Tip().TipWidth(), 80);  // widened to hold it
    EXPECT_EQ(host.status, "fgenesh1_pg.C_chr_1000011");
    // Back over an exon, the tip is the element's length at its own size again.
    const Rect exon = view->Boxes().Exon(1, 0);
    view->OnMouseMove(QPoint((exon.left + exon.right) / 2, (exon.top + exon.bottom) / 2));
    EXPECT_EQ(view->Tip().TipWidth(), 80);
    EXPECT_TRUE(host.status.startsWith("fgenesh1_pg.C_chr_1000011 : Exon1("));
}

TEST_F(NamesTest, FitNamesWidensTheColumnToTheLongestNameAndBack) {
    Parse(LongNamedGenes(3));
    const QImage standard = Grab();
    const int standardWidth = view->Layout().m_nNameWidth;
    EXPECT_FALSE(view->FitsNames());
    ASSERT_TRUE(CommandRouter::Execute({view}, ID_VIEW_FIT_NAMES));
    EXPECT_TRUE(view->FitsNames());
    EXPECT_GT(view->Layout().m_nNameWidth, standardWidth);
    EXPECT_EQ(view->ScrollSize().cx, ClampToInt(view->Layout().Width(1.0f)));  // wider too
    // The names' last digits, cut before, are drawn now: more ink in the column.
    const QImage fitted = Grab();
    const auto inkIn = [](const QImage& image, int left, int right) {
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = left; x < right && x < image.width(); ++x) {
                ink += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
            }
        }
        return ink;
    };
    EXPECT_GT(inkIn(fitted, 0, view->Layout().m_nNameWidth), inkIn(standard, 0, standardWidth));
    ASSERT_TRUE(CommandRouter::Execute({view}, ID_VIEW_FIT_NAMES));
    EXPECT_EQ(view->Layout().m_nNameWidth, standardWidth);
}

// Scrolled sideways the names stay at the left, scrolled down the ruler stays at the top:
// those bands show the picture's own pixels, the rest shows the scrolled diagram.
TEST_F(NamesTest, TheNameColumnAndTheRulerStayInSightWhileScrolling) {
    Parse(LongNamedGenes(40));
    host.combo->setCurrentIndex(7);  // 500%: wider and taller than the pane
    view->OnZoomSelChange();
    Grab();
    ASSERT_TRUE(view->Picture().HasBitmap());
    const QImage& picture = view->Picture().Bitmap();
    const int names = view->FrozenNameWidth();
    const int ruler = view->FrozenRulerHeight();
    ASSERT_GT(names, 0);
    ASSERT_GT(ruler, 0);
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 300);
    ASSERT_GT(view->verticalScrollBar()->maximum(), 100);

    ScrollTo(300, 100);
    const QImage shown = Grab();
    const int height = shown.height();
    const int width = shown.width();
    // Names: the picture's column at the scrolled rows.
    EXPECT_EQ(shown.copy(0, ruler + 1, names, height - ruler - 1),
              picture.copy(0, 100 + ruler + 1, names, height - ruler - 1));
    // Ruler: the picture's top band at the scrolled columns.
    EXPECT_EQ(shown.copy(names + 1, 0, width - names - 1, ruler),
              picture.copy(300 + names + 1, 0, width - names - 1, ruler));
    // Elsewhere, the diagram where it scrolled to.
    EXPECT_EQ(shown.copy(names + 1, ruler + 1, 50, 50),
              picture.copy(300 + names + 1, 100 + ruler + 1, 50, 50));

    // The frozen column reads out names; the frozen ruler covers the rows under it.
    view->OnMouseMove(OverName(*view, 5));
    EXPECT_EQ(view->Tip().Text(), "fgenesh1_pg.C_chr_1000015");
    view->OnMouseMove(QPoint(names + 40, ruler / 2));
    EXPECT_EQ(host.status, "Ready");
}

}  // namespace
}  // namespace qv::test
