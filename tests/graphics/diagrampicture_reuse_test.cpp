/*
 * Renders the same laid-out genes under different settings, handing an earlier picture to the
 * render so that its bitmap memory can be taken over, and compares the result pixel for pixel with
 * a picture rendered from nothing. The references are made first and kept apart from the pictures
 * that are moved along the chain. A last case hands over a picture when the layout leaves nothing
 * to draw.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "diagram/diagramlayout.h"
#include "picture/diagrampicture.h"
#include "drawing/emfpicture.h"
#include "qtdrawing/rastersurface.h"
#include "tests/support/diagramgenes.h"

namespace qv::test {

namespace {

struct Document {
    GeneArray genes = MakeGenes(40, 6);
    DiagramLayout layout;

    // EXPECT, not ASSERT: gtest's fatal assertions return from the function and cannot be used in
    // a constructor.
    Document() {
        drawing::RasterSurface measure({1, 1});
        EXPECT_EQ(UpdateLayout(layout, genes, true, DefaultNameFont(), measure),
                  LayoutOutcome::LaidOut);
    }
    DiagramPicture Fresh(const DiagramSettings& settings) {
        return DiagramPicture::Render(genes, layout, settings, DefaultNameFont());
    }
    DiagramPicture Over(DiagramPicture previous, const DiagramSettings& settings) {
        return DiagramPicture::Render(genes, layout, settings, DefaultNameFont(),
                                      std::move(previous));
    }
};

// Changes colours and digit alignment but not the scale, so the bitmap keeps the plain one's size
// and leftover pixels would show.
DiagramSettings Coloured() {
    DiagramSettings s;
    s.m_clrExon = drawing::Rgb(200, 0, 0);
    s.m_clrPhase1 = drawing::Rgb(0, 0, 255);
    s.m_nPhaseAlign = 2;
    return s;
}

// Nothing of the previous picture shows in its replacement, whether its memory is drawn
// over (same size) or not (another size, or still held elsewhere).
TEST(DiagramPictureReuse, ReplacementEqualsAFreshRender) {
    Document doc;
    const DiagramSettings plain;
    DiagramSettings wide;
    wide.m_fScale = 1.5f;
    const DiagramPicture expected = doc.Fresh(plain);
    const DiagramPicture expectedWide = doc.Fresh(wide);
    ASSERT_TRUE(expected.HasBitmap());

    // Same size: the coloured picture's memory is drawn over.
    DiagramPicture previous = doc.Fresh(Coloured());
    // Without this difference the comparison after the reuse would prove nothing.
    ASSERT_NE(previous.Bitmap(), expected.Bitmap());
    // Kept only to compare addresses; constBits() does not detach the image as bits() could.
    const uchar* memory = previous.Bitmap().constBits();
    DiagramPicture replaced = doc.Over(std::move(previous), plain);
    EXPECT_EQ(replaced.Bitmap(), expected.Bitmap());
    EXPECT_EQ(replaced.Bitmap().constBits(), memory);

    // Another size.
    DiagramPicture zoomed = doc.Over(std::move(replaced), wide);
    EXPECT_EQ(zoomed.Bitmap(), expectedWide.Bitmap());
    EXPECT_EQ(zoomed.Width(), expectedWide.Width());

    // Held elsewhere too: the holder keeps what it had.
    DiagramPicture held = doc.Fresh(Coloured());
    const DiagramPicture holder = held;
    // A deep copy: a plain QImage copy would share the pixels and change along with them, hiding
    // an overwrite.
    const QImage before = holder.Bitmap().copy();
    DiagramPicture again = doc.Over(std::move(held), plain);
    EXPECT_EQ(again.Bitmap(), expected.Bitmap());
    EXPECT_EQ(holder.Bitmap(), before);
}

TEST(DiagramPictureReuse, NothingToDrawReleasesThePrevious) {
    Document doc;
    DiagramPicture previous = doc.Fresh(DiagramSettings{});
    ASSERT_TRUE(previous.HasBitmap());
    DiagramLayout nothing = doc.layout;
    // The genes stay, so the zero length alone empties the picture.
    nothing.m_nMaxLength = 0;
    const DiagramPicture empty = DiagramPicture::Render(doc.genes, nothing, DiagramSettings{},
                                                        DefaultNameFont(), std::move(previous));
    EXPECT_FALSE(empty.HasBitmap());
    EXPECT_FALSE(empty.IsRendered());
    EXPECT_EQ(empty.Width(), 0);
}

}  // namespace

}  // namespace qv::test
