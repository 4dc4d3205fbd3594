#include "tests/gui/legendviewfixture.h"

#include <QPaintEvent>

#include "diagram/diagramrenderer.h"
#include "diagramview/legendviewscrollbar.h"
#include "drawing/rastersurface.h"

namespace qv::test {
namespace {

// L and W for the default name font, measured as the pane measures them.
std::pair<int, int> DefaultFontMeasures() {
    drawing::RasterSurface screen(Size{1, 1});
    screen.SelectFont(DefaultNameFont());
    const drawing::TextMetrics metrics = screen.GetTextMetrics();
    return {metrics.height + metrics.externalLeading, screen.GetTextExtent("AAAAAAAAAAAAAAAA").cx};
}

TEST_F(LegendViewTest, StartsEmptyWithTheDefaultSizeAndFont) {
    EXPECT_EQ(view->ScrollSize(), (Size{800, 600}));
    EXPECT_EQ(view->Settings(), DiagramSettings{});
    ASSERT_TRUE(view->NameFont().has_value());
    EXPECT_EQ(*view->NameFont(), DefaultNameFont());
    EXPECT_FALSE(doc.m_bNewDocument);
    EXPECT_FALSE(view->Picture().IsRendered());
    EXPECT_TRUE(view->Tip().IsCreated());
    EXPECT_EQ(view->Tip().TipWidth(), 80);
    EXPECT_EQ(view->Tip().TipHeight(), 20);
    // With no rows to step by, a line is a tenth of the view each way and a page the view
    // less one line.
    const int shownX =
        static_cast<LegendViewScrollBar*>(view->horizontalScrollBar())->VisibleExtent();
    const int shownY =
        static_cast<LegendViewScrollBar*>(view->verticalScrollBar())->VisibleExtent();
    EXPECT_EQ(view->horizontalScrollBar()->singleStep(), shownX / 10);
    EXPECT_EQ(view->horizontalScrollBar()->pageStep(), shownX - shownX / 10);
    EXPECT_EQ(view->verticalScrollBar()->singleStep(), shownY / 10);
    EXPECT_EQ(view->verticalScrollBar()->pageStep(), shownY - shownY / 10);
}

TEST_F(LegendViewTest, LaysOutParsedGenesAndRendersOnTheNextPaint) {
    Parse(ThreeGenes());
    const auto [L, W] = DefaultFontMeasures();
    EXPECT_EQ(view->Layout().m_nMaxLength, 3500);
    EXPECT_EQ(view->Layout().m_nUnit, 100);
    EXPECT_EQ(view->Layout().m_nLineHeight, L);
    EXPECT_EQ(view->Layout().m_nNameWidth, W);
    // 40 pixels per 100 bp: 35 whole units plus two, then the name column; 3 genes + 3.
    EXPECT_EQ(view->ScrollSize(), (Size{40 * (35 + 2) + W, 6 * ((3 * L) / 2)}));
    EXPECT_FALSE(view->IsPictureValid());

    const QImage shown = Grab();
    ASSERT_TRUE(view->IsPictureValid());
    ASSERT_TRUE(view->Picture().HasBitmap());
    ASSERT_TRUE(view->Picture().IsRendered());
    EXPECT_EQ(view->Picture().Bitmap().size(), QSize(view->ScrollSize().cx, view->ScrollSize().cy));
    // Every element got its box, and the pane shows the cached bitmap at (0, 0).
    const Rect box = view->Boxes().Exon(0, 0);
    EXPECT_EQ(box.left, W);
    EXPECT_FALSE(view->Boxes().Exon(2, 0).IsNull());
    const QImage& bitmap = view->Picture().Bitmap();
    const QRect visible = QRect(QPoint(0, 0), shown.size()).intersected(bitmap.rect());
    EXPECT_EQ(shown.copy(visible), bitmap.copy(visible));
    EXPECT_EQ(PixelOf(shown, box.left + 1, box.top + 1), QColor(0, 132, 0));

    // Paging moves the view less a tenth of it across, while the thumb stands for what is
    // visible (the steps by keys and wheel are in scrolling_test).
    auto* h = static_cast<LegendViewScrollBar*>(view->horizontalScrollBar());
    const int across = view->viewport()->width();
    EXPECT_EQ(h->pageStep(), across - across / 10);
    EXPECT_EQ(h->singleStep(), across / 10);
    EXPECT_EQ(h->VisibleExtent(), across);
    EXPECT_EQ(h->maximum(), view->ScrollSize().cx - across);
    h->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view->ScrollPosition().x, std::min(h->maximum(), across - across / 10));
}

TEST_F(LegendViewTest, ScrollingAndRepaintingCopyTheCachedPicture) {
    Parse(ManyGenes(60));
    Grab();
    const qint64 rendered = view->Picture().Bitmap().cacheKey();
    const Rect box = view->Boxes().Exon(40, 1);

    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
    ScrollTo(view->horizontalScrollBar()->maximum(), box.top - 50);
    const QImage scrolled = Grab();
    window->hide();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Settle();
    const QImage uncovered = Grab();

    // The same bitmap object served every paint: nothing was rendered again.
    EXPECT_EQ(view->Picture().Bitmap().cacheKey(), rendered);
    const Point scroll = view->ScrollPosition();
    EXPECT_EQ(scroll.x, view->horizontalScrollBar()->maximum());
    EXPECT_EQ(scroll.y, box.top - 50);
    const QRect part(scroll.x, scroll.y, scrolled.width(), scrolled.height());
    const QImage& bitmap = view->Picture().Bitmap();
    // Right of the name column and under the ruler, which stay in sight (their own test).
    const QRect inside =
        part.adjusted(view->FrozenNameWidth() + 1, view->FrozenRulerHeight() + 1, 0, 0)
            .intersected(bitmap.rect());
    EXPECT_EQ(scrolled.copy(inside.translated(-scroll.x, -scroll.y)), bitmap.copy(inside));
    EXPECT_EQ(uncovered, scrolled);
}

TEST_F(LegendViewTest, NewDocumentResetsScaleZoomFontAndPicture) {
    Parse(ThreeGenes());
    Grab();
    host.prompts.fontAnswers.push_back(drawing::Font::FromPointSize("DejaVu Sans", 200));
    view->OnPlotFont();
    host.combo->setCurrentIndex(7);
    view->OnZoomSelChange();
    ASSERT_FLOAT_EQ(view->Settings().m_fScale, 5.0f);
    Grab();
    ASSERT_TRUE(view->Picture().IsRendered());

    // Open: the framework empties the document and both panes get their initial update.
    doc.ResetForNewContent();
    view->OnInitialUpdate();

    EXPECT_EQ(view->Settings().m_fScale, 1.0f);
    EXPECT_EQ(host.combo->currentIndex(), 4);
    EXPECT_EQ(host.combo->currentText(), "100%");
    EXPECT_EQ(*view->NameFont(), DefaultNameFont());
    EXPECT_FALSE(view->Picture().IsRendered());
    EXPECT_FALSE(view->Picture().HasBitmap());
    EXPECT_EQ(view->ScrollSize(), (Size{800, 600}));
    EXPECT_FALSE(doc.m_bNewDocument);
    // Nothing to draw: the pane shows only its background.
    const QImage shown = Grab();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::white));
}

// Updates that find nothing to draw keep the default size and invalidate nothing; only "no
// genes" (not parsed, or an empty array) also resets the scale and drops the picture.
struct NothingToDrawCase {
    const char* name;
    bool parsed;
    GeneArray genes;
    bool releases;
};

class LegendViewNothingToDraw : public LegendViewTest,
                                public ::testing::WithParamInterface<NothingToDrawCase> {};

TEST_P(LegendViewNothingToDraw, KeepsDefaultSizeWithoutInvalidating) {
    Parse(ThreeGenes());
    Grab();
    host.combo->setCurrentIndex(6);
    view->OnZoomSelChange();
    Grab();
    ASSERT_TRUE(view->IsPictureValid());

    doc.m_GeneArray = GetParam().genes;
    doc.m_bParsed = GetParam().parsed;
    view->OnUpdate(nullptr);

    EXPECT_EQ(view->ScrollSize(), (Size{800, 600}));
    EXPECT_EQ(view->Layout().m_nMaxLength, 0);
    EXPECT_TRUE(view->IsPictureValid());  // not invalidated
    EXPECT_EQ(view->Picture().IsRendered(), !GetParam().releases);
    EXPECT_EQ(view->Settings().m_fScale, GetParam().releases ? 1.0f : 2.0f);
    EXPECT_EQ(host.combo->currentIndex(), GetParam().releases ? 4 : 6);
    // And a paint draws nothing, not even the old picture.
    const QImage shown = Grab();
    EXPECT_EQ(shown.pixelColor(200, 20), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(shown.width() - 20, shown.height() - 20), QColor(Qt::white));
}

GeneArray ZeroLengthGenes() {
    GeneArray genes(2);
    genes[0].m_strName = "empty1";
    genes[1].m_strName = "empty2";
    return genes;
}

INSTANTIATE_TEST_SUITE_P(
    Updates, LegendViewNothingToDraw,
    ::testing::Values(NothingToDrawCase{"NotParsed", false, ThreeGenes(), true},
                      NothingToDrawCase{"NoGenes", true, GeneArray{}, true},
                      NothingToDrawCase{"AllLengthsZero", true, ZeroLengthGenes(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegendViewTest, RegistersEveryCommandOfThePane) {
    for (int id : {ID_PLOT_SCALE, ID_PLOT_COLOR, ID_PLOT_FONT, ID_PLOT_SAVE_EMF,
                   ID_PLOT_SAVE_BITMAP, ID_ZOOM_COMBO, ID_OK}) {
        EXPECT_TRUE(view->HasHandler(id)) << id;
        EXPECT_TRUE(CommandRouter::Update({view}, id).IsEnabled()) << id;
    }
    EXPECT_FALSE(view->HasHandler(ID_PLOT_PARSE));
    // Routed, the Save as command runs the pane's handler.
    ASSERT_TRUE(CommandRouter::Execute({view}, ID_PLOT_SAVE_EMF));
    EXPECT_EQ(host.messages.Messages(), std::vector<std::string>{"No image to save!"});
}

TEST_F(LegendViewTest, AttachesToTheDocumentForItsLifetime) {
    ASSERT_EQ(doc.Views(), std::vector<DocumentView*>{view});
    delete view;
    view = nullptr;
    EXPECT_TRUE(doc.Views().empty());
}

// 20,000 genes make a diagram far taller than one bitmap may be: the pane paints the part that
// shows from the same drawing, and every element still has its box.
TEST_F(LegendViewTest, LargeDocumentPaintsWithoutABitmap) {
    Parse(ManyGenes(20000));
    ASSERT_GT(view->ScrollSize().cy, DiagramPicture::kMaxBitmapSide);
    const QImage top = Grab();
    ASSERT_TRUE(view->IsPictureValid());
    EXPECT_FALSE(view->Picture().HasBitmap());
    EXPECT_TRUE(view->Picture().IsRendered());
    const Rect first = view->Boxes().Exon(0, 0);
    EXPECT_EQ(PixelOf(top, first.left + 1, first.top + 1), QColor(0, 132, 0));
    EXPECT_EQ(PixelOf(top, first.left + 1, first.top - 1), QColor(Qt::white));

    const Rect last = view->Boxes().Exon(doc.m_GeneArray.size() - 1, 2);
    ASSERT_FALSE(last.IsNull());
    ScrollTo(last.left - 100, last.top - 100);
    const QImage bottom = Grab();
    const QPoint at = ToViewport(last.left + 1, last.top + 1);
    EXPECT_EQ(PixelOf(bottom, at.x(), at.y()), QColor(0, 132, 0));
    // The band shows what a whole render shows: a render of the visible region agrees.
    const Point scroll = view->ScrollPosition();
    const QRect visible =
        QRect(scroll.x, scroll.y, bottom.width(), bottom.height())
            .adjusted(view->FrozenNameWidth() + 1, view->FrozenRulerHeight() + 1, 0, 0)
            .intersected(QRect(0, 0, view->ScrollSize().cx, view->ScrollSize().cy));
    drawing::RasterSurface region(Size{visible.width(), visible.height()},
                                  Point{visible.left(), visible.top()});
    RenderDiagram(region, doc.m_GeneArray, view->Layout(), view->Settings(), *view->NameFont());
    EXPECT_EQ(bottom.copy(visible.translated(-scroll.x, -scroll.y)), region.Image());

    MoveTo(at);
    EXPECT_EQ(host.status,
              QString::fromStdString("g19999 : Exon3(" + std::to_string(200 + 19999 % 17) + ")"));
    EXPECT_EQ(view->Highlight(), last);
}

}  // namespace
}  // namespace qv::test
