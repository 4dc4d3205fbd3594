#include "tests/gui/legendviewfixture.h"

#include <cstdlib>

namespace qv::test {
namespace {

// The whole program of this test runs on a screen of two device pixels per pixel: set before
// the application is made.
const bool kTwoToOne = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

QRgb Opaque(QRgb pixel) {
    return pixel | 0xff000000u;
}

TEST_F(LegendViewTest, AtTwiceTheDensityThePanePaintsAtTheScreensPixels) {
    ASSERT_TRUE(kTwoToOne);
    ASSERT_EQ(view->viewport()->devicePixelRatioF(), 2.0);
    Parse(ThreeGenes());
    const QPixmap grabbed = view->viewport()->grab();
    EXPECT_EQ(grabbed.devicePixelRatio(), 2.0);
    const QImage screen = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& one = view->Picture().Bitmap();
    ASSERT_FALSE(one.isNull());
    // The diagram's corner of the viewport is the sharp drawing of that part, not the
    // pane's bitmap enlarged.
    const Rect part{0, 0, std::min(one.width(), view->viewport()->width()),
                    std::min(one.height(), view->viewport()->height())};
    const QImage sharp = view->PaintedPart(part, 2.0).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen.copy(0, 0, sharp.width(), sharp.height()), sharp);
    const QImage enlarged = one.copy(0, 0, part.Width(), part.Height())
                                .scaled(sharp.size())
                                .convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(enlarged, sharp);

    // The hover box covers the exon's logical pixels, all four device pixels of each.
    const Rect exon = view->Boxes().Exon(0, 0);
    MoveTo(ToViewport(exon.left + 3, exon.top + 3));
    ASSERT_EQ(view->Highlight(), exon);
    const QImage lit = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint device :
         {QPoint(2 * exon.left, 2 * exon.top), QPoint(2 * exon.right - 1, 2 * exon.bottom - 1)}) {
        EXPECT_EQ(Opaque(lit.pixel(device)), Opaque(sharp.pixel(device)) ^ 0x00ffffffu)
            << device.x() << "," << device.y();
    }
    EXPECT_EQ(Opaque(lit.pixel(2 * exon.right, 2 * exon.top)),
              Opaque(sharp.pixel(2 * exon.right, 2 * exon.top)));
}

}  // namespace
}  // namespace qv::test
