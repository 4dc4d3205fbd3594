/*
 * Draws on small in-memory surfaces and checks the result pixel by pixel: which columns and rows a
 * rectangle, line, text cell or fill covers, and which it leaves alone. Most tests paint in a
 * colour that differs from the background and then compare the bounding box of the changed pixels
 * with a half-open rectangle. The last ones cover a shifted origin, surfaces without an image, the
 * initial drawing state and extreme coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QImage>

#include "qtdrawing/rastersurface.h"

namespace qv::test {

namespace {

using drawing::BkMode;
using drawing::Brush;
using drawing::Color;
using drawing::Font;
using drawing::MixMode;
using drawing::Pen;
using drawing::RasterSurface;
using drawing::Rgb;

constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);
constexpr Color kGreen = Rgb(0, 200, 0);

// Converts a QRgb to the Color type through its channels, because the two may not be compared as
// raw numbers; alpha is dropped on the way.
Color At(const RasterSurface& surface, int x, int y) {
    const QRgb p = surface.Image().pixel(x, y);
    return Rgb(qRed(p), qGreen(p), qBlue(p));
}

// The smallest box (right and bottom exclusive) holding every pixel that is not `background`.
Rect Changed(const QImage& image, Color background) {
    const QRgb bg =
        qRgb(drawing::RedOf(background), drawing::GreenOf(background), drawing::BlueOf(background));
    // Starts inside out, with left and top at the image size and right and bottom at 0, so the
    // first differing pixel sets all four edges.
    Rect box{image.width(), image.height(), 0, 0};
    bool any = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask removes the alpha byte, so only the colour decides whether a pixel counts
            // as changed.
            if ((image.pixel(x, y) & 0xffffff) != (bg & 0xffffff)) {
                any = true;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // The + 1 makes the edge exclusive: a single pixel at x = 4 gives left 4 and right
                // 5, the same convention as the rectangles passed to the drawing calls.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    // Without a changed pixel the box is still inside out, so an empty Rect is returned instead.
    return any ? box : Rect{};
}

TEST(RasterRectangle, OnePixelPenCoversLeftToRightMinusOne) {
    RasterSurface s({20, 20});
    s.SelectPen(Pen::Solid(kRed));
    s.SelectBrush(Brush::Solid(kBlue));
    s.Rectangle({2, 3, 8, 10});
    // Outline on the first and last covered column and row, brush inside.
    EXPECT_EQ(At(s, 2, 3), kRed);
    EXPECT_EQ(At(s, 7, 9), kRed);
    EXPECT_EQ(At(s, 7, 5), kRed);
    EXPECT_EQ(At(s, 4, 9), kRed);
    EXPECT_EQ(At(s, 3, 4), kBlue);
    EXPECT_EQ(At(s, 6, 8), kBlue);
    // The first column and row past the box stay untouched.
    EXPECT_EQ(At(s, 8, 5), kWhite);
    EXPECT_EQ(At(s, 5, 10), kWhite);
    EXPECT_EQ(At(s, 1, 5), kWhite);
    EXPECT_EQ(At(s, 5, 2), kWhite);
    // The box {2, 3, 8, 10} covers columns 2 to 7 and rows 3 to 9, so the changed area equals the
    // rectangle that was passed in.
    EXPECT_EQ(Changed(s.Image(), kWhite), (Rect{2, 3, 8, 10}));
}

TEST(RasterRectangle, SolidBlockOfOneColourAndOnePixelWide) {
    // What the diagram draws: outline and fill the same colour; an element 1 pixel wide.
    RasterSurface s({20, 20});
    s.SelectPen(Pen::Solid(kGreen));
    s.SelectBrush(Brush::Solid(kGreen));
    // Column 4 is both the first and the last column, so the outline alone covers the shape and no
    // room is left for the brush.
    s.Rectangle({4, 2, 5, 14});
    EXPECT_EQ(Changed(s.Image(), kWhite), (Rect{4, 2, 5, 14}));
    EXPECT_EQ(At(s, 4, 8), kGreen);
}

TEST(RasterRectangle, NullPenFillsOnePixelLessOnRightAndBottom) {
    RasterSurface s({20, 20});
    s.SelectPen(Pen::Null());
    s.SelectBrush(Brush::Solid(kBlue));
    s.Rectangle({2, 3, 8, 10});
    // Without an outline the brush stops one pixel short: columns 2 to 6 and rows 3 to 8. Code
    // that fills an exact area with a null pen has to pass a box one pixel larger.
    EXPECT_EQ(Changed(s.Image(), kWhite), (Rect{2, 3, 7, 9}));
    EXPECT_EQ(At(s, 6, 8), kBlue);
}

TEST(RasterRectangle, NullBrushLeavesTheInside) {
    RasterSurface s({20, 20});
    s.FillSolidRect({0, 0, 20, 20}, kGreen);
    s.SelectPen(Pen::Solid(kRed));
    s.SelectBrush(Brush::Null());
    s.Rectangle({2, 3, 8, 10});
    EXPECT_EQ(At(s, 2, 3), kRed);
    EXPECT_EQ(At(s, 4, 6), kGreen);
}

TEST(RasterRectangle, InversionOfWholeBoxTwiceRestores) {
    RasterSurface s({30, 20});
    s.SelectPen(Pen::Solid(kRed));
    s.SelectBrush(Brush::Solid(kBlue));
    s.Rectangle({0, 0, 30, 20});
    s.SelectPen(Pen::Solid(kGreen));
    s.Rectangle({5, 5, 12, 9});
    // QImage shares its pixels between copies, so copy() is used to get a separate buffer that
    // later drawing cannot touch.
    const QImage before = s.Image().copy();

    // Whatever pen and brush: every pixel of left .. right - 1, top .. bottom - 1 inverts.
    s.SelectPen(Pen::Null());
    s.SelectBrush(Brush::Null());
    EXPECT_EQ(s.SetMixMode(MixMode::Not), MixMode::CopyPen);
    // In Not mode the null pen does not shorten the box as it does in copy mode: columns 3 to 14
    // and rows 4 to 10 are inverted in full.
    const Rect box{3, 4, 15, 11};
    s.Rectangle(box);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            const QRgb was = before.pixel(x, y) & 0xffffff;
            const QRgb now = s.Image().pixel(x, y) & 0xffffff;
            // ASSERT stops at the first wrong pixel, where EXPECT could report up to 600 of them.
            ASSERT_EQ(now, box.Contains({x, y}) ? (~was & 0xffffff) : was) << x << "," << y;
        }
    }
    // Inverting twice gives the old value back, so the same call both draws and removes a
    // highlight without a saved background.
    s.Rectangle(box);
    EXPECT_EQ(s.Image(), before);
}

TEST(RasterLines, GeometricTwoPixelPenIsTwoThickAndReachesBothEnds) {
    RasterSurface s({40, 30});
    s.SelectPen(Pen::Geometric(2, kRed));
    s.MoveTo({5, 10});
    s.LineTo({30, 10});  // a ruler line
    s.MoveTo({12, 25});
    s.LineTo({12, 18});  // a tick, drawn upward
    for (int x = 5; x <= 30; ++x) {
        int thick = 0;
        // Stops at row 15, so that the tick, which starts at row 18, is not counted in column 12.
        for (int y = 0; y < 15; ++y) {
            thick += At(s, x, y) == kRed ? 1 : 0;
        }
        EXPECT_EQ(thick, 2) << "column " << x;
        EXPECT_EQ(At(s, x, 10) == kRed || At(s, x, 9) == kRed, true);
    }
    EXPECT_EQ(At(s, 5, 10), kRed);
    EXPECT_EQ(At(s, 30, 10), kRed);
    // The pen may reach a little past the end point, as column 30 itself must be covered, but
    // three pixels further on must be clear.
    EXPECT_EQ(At(s, 33, 10), kWhite);
    for (int y = 18; y <= 25; ++y) {
        int thick = 0;
        // Columns 8 to 15 are enough to see the whole thickness of the tick at column 12.
        for (int x = 8; x < 16; ++x) {
            thick += At(s, x, y) == kRed ? 1 : 0;
        }
        EXPECT_EQ(thick, 2) << "row " << y;
    }
    EXPECT_EQ(At(s, 12, 18), kRed);
    EXPECT_EQ(At(s, 12, 25), kRed);
    EXPECT_EQ(At(s, 12, 28), kWhite);
}

TEST(RasterLines, OnePixelLineLeavesOutItsEndPoint) {
    RasterSurface s({20, 20});
    s.SelectPen(Pen::Solid(kBlue));
    s.MoveTo({2, 5});
    s.LineTo({10, 5});
    EXPECT_EQ(Changed(s.Image(), kWhite), (Rect{2, 5, 10, 6}));
    s.LineTo({10, 12});  // continues from the current position
    // Pixel (10, 5), left out by the first line, is painted as the start of the second. The second
    // ends before row 12, hence the box edges 11 and 12. Joined lines therefore have no gap and no
    // pixel drawn twice at the corner.
    EXPECT_EQ(Changed(s.Image(), kWhite), (Rect{2, 5, 11, 12}));
    EXPECT_EQ(At(s, 10, 11), kBlue);
    EXPECT_EQ(At(s, 10, 12), kWhite);
}

TEST(RasterLines, SlantedOnePixelLineHasOnePixelPerStep) {
    RasterSurface s({20, 20});
    s.SelectPen(Pen::Solid(kBlue));
    s.MoveTo({1, 2});
    s.LineTo({13, 6});
    // One pixel per column from the start up to (not including) the end, each on the row
    // nearest to the exact line (x = 12 is at y = 5.67, so row 6).
    for (int x = 1; x < 13; ++x) {
        int count = 0;
        for (int y = 0; y < 20; ++y) {
            count += At(s, x, y) == kBlue ? 1 : 0;
        }
        EXPECT_EQ(count, 1) << "column " << x;
    }
    EXPECT_EQ(At(s, 1, 2), kBlue);
    EXPECT_EQ(At(s, 12, 6), kBlue);
    EXPECT_EQ(At(s, 4, 3), kBlue);  // y = 3.0 exactly
    // The last column drawn is 12 and the lowest row is 6, so the exclusive edges are 13 and 7.
    EXPECT_EQ(Changed(s.Image(), kWhite), (Rect{1, 2, 13, 7}));
}

TEST(RasterLines, NullPenDrawsNothingButMoves) {
    RasterSurface s({20, 20});
    s.SelectPen(Pen::Null());
    s.MoveTo({1, 1});
    s.LineTo({15, 1});
    s.SelectPen(Pen::Solid(kRed));
    s.LineTo({15, 8});
    // The undrawn line still moved the position to (15, 1). The red line runs from there down to
    // row 7, and nothing of row 1 left of column 15 is painted.
    EXPECT_EQ(Changed(s.Image(), kWhite), (Rect{15, 1, 16, 8}));
}

// Where the text cell lands for each alignment, relative to the reference point.
struct AlignCase {
    unsigned align;
    const char* name;
};

class RasterTextAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(RasterTextAlign, CellAtTheAlignedPosition) {
    RasterSurface s({200, 80});
    s.FillSolidRect({0, 0, 200, 80}, kGreen);
    // The order matters: FillSolidRect leaves its own colour as the text background, so white must
    // be set after the green fill or the cell would be invisible to Changed.
    s.SetBkColor(kWhite);
    s.SelectFont(Font::FromPointSize("Arial", 100));
    s.SetTextAlign(GetParam().align);
    const Point at{100, 40};
    s.TextOut(at, "HHxH");
    const Size extent = s.GetTextExtent("HHxH");
    const drawing::TextMetrics tm = s.GetTextMetrics();
    int left = at.x;
    // The centre constant doubles as the mask for the horizontal bits, and the bits for right lie
    // within it. The masked value is therefore compared as a whole; a plain non-zero test would
    // take right for centre. The baseline constant plays the same part for the vertical bits.
    if ((GetParam().align & drawing::TA_CENTER) == drawing::TA_CENTER) {
        // Integer division rounds down, so a cell 31 pixels wide starts 15 pixels left of the
        // reference point.
        left -= extent.cx / 2;
    } else if ((GetParam().align & drawing::TA_CENTER) == drawing::TA_RIGHT) {
        left -= extent.cx;
    }
    int top = at.y;
    if ((GetParam().align & drawing::TA_BASELINE) == drawing::TA_BASELINE) {
        top -= tm.ascent;
    } else if ((GetParam().align & drawing::TA_BASELINE) == drawing::TA_BOTTOM) {
        top -= tm.height;
    }
    // The opaque white cell is exactly the extent box; no glyph pixel leaves it.
    EXPECT_EQ(Changed(s.Image(), kGreen), (Rect{left, top, left + extent.cx, top + extent.cy}));
    EXPECT_EQ(extent.cy, tm.height);
    // Black text inside: some pixel of the cell is dark.
    bool dark = false;
    for (int y = top; y < top + extent.cy && !dark; ++y) {
        for (int x = left; x < left + extent.cx && !dark; ++x) {
            // A threshold is used instead of pure black, because smoothed glyph edges blend the
            // text with the white cell.
            dark = qGray(s.Image().pixel(x, y)) < 64;
        }
    }
    EXPECT_TRUE(dark);
}

// The lambda turns the name field into the test's suffix, so names must be unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Alignments, RasterTextAlign,
    ::testing::Values(AlignCase{drawing::TA_TOP | drawing::TA_LEFT, "TopLeft"},
                      AlignCase{drawing::TA_TOP | drawing::TA_CENTER, "TopCenter"},
                      AlignCase{drawing::TA_TOP | drawing::TA_RIGHT, "TopRight"},
                      AlignCase{drawing::TA_BOTTOM | drawing::TA_LEFT, "BottomLeft"},
                      AlignCase{drawing::TA_BOTTOM | drawing::TA_CENTER, "BottomCenter"},
                      AlignCase{drawing::TA_BOTTOM | drawing::TA_RIGHT, "BottomRight"},
                      AlignCase{drawing::TA_BASELINE | drawing::TA_LEFT, "BaselineLeft"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RasterText, TransparentModeKeepsTheBackground) {
    RasterSurface s({120, 40});
    s.FillSolidRect({0, 0, 120, 40}, kGreen);
    s.SetBkColor(kWhite);
    EXPECT_EQ(s.SetBkMode(BkMode::Transparent), BkMode::Opaque);
    s.SelectFont(Font::FromPointSize("Arial", 120));
    s.TextOut({5, 5}, "HxH");
    // Two flags are needed: the absence of white shows that no cell was painted, and a dark pixel
    // shows that the text was drawn at all.
    bool white = false, dark = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const QRgb p = s.Image().pixel(x, y);
            white = white || (p & 0xffffff) == 0xffffff;
            dark = dark || qGray(p) < 40;
        }
    }
    EXPECT_FALSE(white);
    EXPECT_TRUE(dark);
}

TEST(RasterText, FillSolidRectLeavesItsColourAsTheCellColour) {
    RasterSurface s({120, 40});
    s.FillSolidRect({0, 0, 120, 40}, kGreen);
    s.FillSolidRect({0, 0, 0, 0}, kRed);  // an empty box changes only the colour
    // SetBkColor returns the colour it replaces, so getting red here proves that the empty fill
    // above changed the state without painting.
    EXPECT_EQ(s.SetBkColor(kRed), kRed);
    s.FillSolidRect({0, 0, 120, 40}, kGreen);
    s.TextOut({4, 4}, "H");
    EXPECT_EQ(At(s, 4, 4), kGreen);  // the cell corner, background: the fill's green
    s.SetBkColor(kBlue);
    s.TextOut({40, 4}, "H");
    EXPECT_EQ(At(s, 40, 4), kBlue);
}

TEST(RasterText, ClippedTextStaysInsideTheClipBox) {
    RasterSurface s({300, 40});
    s.FillSolidRect({0, 0, 300, 40}, kGreen);
    s.SetBkColor(kWhite);
    s.SelectFont(Font::FromPointSize("Fixedsys", 120));
    const std::string name = "a_name_much_longer_than_its_box";
    const Size full = s.GetTextExtent(name);
    const Rect clip{0, 10, 60, 10 + full.cy};
    // The name must be much wider than the 60-pixel box, or the cell would not fill it and the
    // comparison below would test nothing.
    ASSERT_GT(full.cx, 120);
    s.ExtTextOutClipped({0, 10}, clip, name);
    // The opaque cell fills the clip box exactly: nothing outside it changes.
    EXPECT_EQ(Changed(s.Image(), kGreen), clip);

    // A clip box that cuts the cell vertically, too.
    RasterSurface t({300, 40});
    t.FillSolidRect({0, 0, 300, 40}, kGreen);
    t.SetBkColor(kWhite);
    t.SelectFont(Font::FromPointSize("Fixedsys", 120));
    // The cell starts at (10, 10), left of and above the clip, so the clip cuts it on all sides;
    // five rows, 15 to 19, remain.
    t.ExtTextOutClipped({10, 10}, {20, 15, 80, 20}, name);
    EXPECT_EQ(Changed(t.Image(), kGreen), (Rect{20, 15, 80, 20}));
}

TEST(RasterOrigin, PartRenderedWithAnOriginMatchesTheSameAreaOfTheWhole) {
    const auto draw = [](RasterSurface& s) {
        s.FillSolidRect({0, 0, 200, 100}, kWhite);
        s.SelectPen(Pen::Geometric(2, Rgb(0, 0, 0)));
        s.MoveTo({20, 30});
        s.LineTo({180, 30});
        s.SelectPen(Pen::Solid(kRed));
        s.SelectBrush(Brush::Solid(kBlue));
        s.Rectangle({40, 40, 120, 70});
        s.SelectFont(Font::FromPointSize("Arial", 75));
        s.SetTextAlign(drawing::TA_TOP | drawing::TA_CENTER);
        s.TextOut({80, 50}, "0.5");
        s.ExtTextOutClipped({30, 75}, {30, 75, 70, 95}, "clipped name");
    };
    RasterSurface whole({200, 100});
    draw(whole);
    // Image pixel (0, 0) of the part shows drawing point (37, 28), so it covers columns 37 to 126
    // and rows 28 to 77. Its edges cut the line, the rectangle and the clipped name, where a
    // shifted rounding or clip would show.
    const Point origin{37, 28};
    RasterSurface part({90, 50}, origin);
    draw(part);
    EXPECT_EQ(part.Image(), whole.Image().copy(origin.x, origin.y, 90, 50));
}

TEST(RasterSurfaceState, InvalidSurfaceStillMeasures) {
    // A width of 0 gives a surface without pixels. Drawing on it must do nothing, while fonts can
    // still be selected and measured.
    RasterSurface empty({0, 10});
    EXPECT_FALSE(empty.IsValid());
    empty.SelectFont(Font::FromPointSize("Arial", 120));
    empty.FillSolidRect({0, 0, 10, 10}, kRed);
    empty.TextOut({0, 0}, "x");
    EXPECT_GT(empty.GetTextExtent("AAAA").cx, 0);
    EXPECT_GT(empty.GetTextMetrics().height, 0);

    RasterSurface s({10, 10});
    EXPECT_TRUE(s.IsValid());
    // Taking the image ends the surface's use for drawing, which is why IsValid turns false
    // afterwards.
    const QImage image = s.TakeImage();
    EXPECT_EQ(image.size(), QSize(10, 10));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_FALSE(s.IsValid());
}

TEST(RasterSurfaceState, FreshSurfaceDefaultsAndSelectionsReturnWhatTheyReplace) {
    RasterSurface s({10, 10});
    EXPECT_EQ(s.SelectPen(Pen::Solid(kRed)), Pen::Solid(Rgb(0, 0, 0)));
    EXPECT_EQ(s.SelectPen(Pen::Null()), Pen::Solid(kRed));
    EXPECT_EQ(s.SelectBrush(Brush::Null()), Brush::Solid(kWhite));
    EXPECT_EQ(s.SelectFont(Font::FromPointSize("Arial", 75)), Font::System());
    EXPECT_EQ(s.SetTextAlign(drawing::TA_BOTTOM), drawing::TA_TOP | drawing::TA_LEFT);
    EXPECT_EQ(s.SetTextColor(kRed), Rgb(0, 0, 0));
    EXPECT_EQ(s.SetBkColor(kRed), kWhite);
    EXPECT_EQ(s.PixelsPerInchY(), 96);
}

TEST(RasterSurfaceState, FarAwayCoordinatesAreClippedSafely) {
    RasterSurface s({10, 10}, {-5, -5});
    s.SelectPen(Pen::Solid(kRed));
    // The width of this box does not fit in 32 bits, since INT32_MAX - INT32_MIN overflows an int.
    // The same goes for the line below and for adding a text width to a position near INT32_MAX.
    s.Rectangle({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    s.MoveTo({INT32_MIN, 0});
    s.LineTo({INT32_MAX, 0});
    s.TextOut({INT32_MAX - 2, INT32_MAX - 2}, "far");
    // Drawn after the line, but it covers just drawing row -3, so the red line on row 0 must
    // survive it.
    s.FillSolidRect({INT32_MIN, -3, INT32_MAX, -2}, kBlue);
    // Drawing coordinate 0 is image row 5; -3 is image row 2.
    EXPECT_EQ(At(s, 3, 5), kRed);
    EXPECT_EQ(At(s, 3, 2), kBlue);
}

}  // namespace

}  // namespace qv::test
