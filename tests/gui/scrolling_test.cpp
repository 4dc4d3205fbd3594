#include "tests/gui/legendviewfixture.h"

#include <QWheelEvent>

#include "diagramview/legendviewscrollbar.h"

namespace qv::test {
namespace {

int DarkPixels(const QImage& image, int top, int bottom) {
    int dark = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++dark;
            }
        }
    }
    return dark;
}

class ScrollingTest : public LegendViewTest {
protected:
    // From one gene row's top to the next.
    int Pitch() const { return (3 * view->Layout().m_nLineHeight) / 2; }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view, static_cast<Qt::Key>(key), modifiers);
        Settle();
    }
    void Wheel(QPoint angle) {
        const QPointF at(10, 10);
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
        Settle();
    }
};

// 25,000 genes make a diagram about 600,000 pixels tall; an odd line height gives every row
// half a pixel less than a height of 1.5 lines per gene would count.
TEST_F(ScrollingTest, BottomOfAVeryTallDiagramShowsTheLastRowsAndTheRuler) {
    Parse(ManyGenes(25000));
    ASSERT_GT(view->ScrollSize().cy, 600000);
    ASSERT_EQ(view->Layout().m_nLineHeight % 2, 1) << "the fault shows with an odd line height";
    Grab();
    auto* v = view->verticalScrollBar();
    v->setValue(v->maximum());
    Settle();
    const QImage bottom = Grab();
    const Rect last = view->Boxes().Exon(doc.m_GeneArray.size() - 1, 0);
    const QPoint at = ToViewport(last.left + 1, last.top + 1);
    ASSERT_GE(at.y(), 0) << "the last row is above the bottom of the scroll range";
    ASSERT_LT(at.y(), bottom.height());
    EXPECT_EQ(PixelOf(bottom, at.x(), at.y()), QColor(0, 132, 0));
    // The bottom ruler: its line and labels are the dark pixels below the last row, and the
    // diagram ends a little below them rather than in a white band.
    const int belowLastRow = at.y() + view->Layout().m_nLineHeight;
    EXPECT_GT(DarkPixels(bottom, belowLastRow, bottom.height()), 100);
    EXPECT_LT(bottom.height() - belowLastRow, 4 * view->Layout().m_nLineHeight);
}

TEST_F(ScrollingTest, KeysAndWheelStepByRowsAndViews) {
    Parse(ManyGenes(2000));
    host.combo->setCurrentIndex(7);  // 500%: wider than the view
    view->OnZoomSelChange();
    Grab();
    const int shown = view->viewport()->height();
    const int wide = view->viewport()->width();
    auto* v = view->verticalScrollBar();
    auto* h = view->horizontalScrollBar();
    ASSERT_GT(h->maximum(), wide);

    Key(Qt::Key_PageDown);
    EXPECT_EQ(v->value(), shown - Pitch());
    Key(Qt::Key_PageDown);
    EXPECT_EQ(v->value(), 2 * (shown - Pitch()));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(v->value(), shown - Pitch());
    Key(Qt::Key_Down);
    EXPECT_EQ(v->value(), shown);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(v->value(), shown - 2 * Pitch());
    // One notch: the platform's lines per notch, each one gene row.
    const int before = v->value();
    Wheel(QPoint(0, -120));
    EXPECT_EQ(v->value(), before + QApplication::wheelScrollLines() * Pitch());

    Key(Qt::Key_Right);
    EXPECT_EQ(h->value(), wide / 10);
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    EXPECT_EQ(h->value(), wide / 10);

    // The thumbs stand for the visible part.
    EXPECT_EQ(static_cast<LegendViewScrollBar*>(v)->VisibleExtent(), shown);
    EXPECT_EQ(static_cast<LegendViewScrollBar*>(h)->VisibleExtent(), wide);

    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v->value(), v->maximum());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(h->value(), 0);
}

TEST_F(ScrollingTest, ANewParseStartsAtTheTopLeft) {
    Parse(ManyGenes(2000));
    Grab();
    ScrollTo(view->horizontalScrollBar()->maximum() / 2, view->verticalScrollBar()->maximum() / 2);
    ASSERT_GT(view->ScrollPosition().y, 0);
    Parse(ManyGenes(2000));
    EXPECT_EQ(view->ScrollPosition(), (Point{0, 0}));
}

}  // namespace
}  // namespace qv::test
