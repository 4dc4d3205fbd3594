#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QImage>

#include "qtdrawing/rastersurface.h"

namespace qv::test {

namespace {

using drawing::BkMode;
using drawing::Color;
using drawing::Font;
using drawing::RasterSurface;
using drawing::Rgb;

// One text call of the fixture: where, what, in which font and colours, clipped or not.
struct TextCall {
    Point at;
    const char* text;
    int font;  // index into Fonts()
    unsigned align;
    Color textColor;
    Color bkColor;
    bool clipped = false;
    Rect clip{};
};

std::vector<Font> Fonts() {
    return {Font::FromPointSize("Arial Black", 65), Font::FromPointSize("Arial", 75),
            Font::FromPointSize("Fixedsys", 120), Font{"Arial", 40, 700, true, true, true}};
}

// Opaque text on a background of its own background colour must come out as transparent text
// painted on that background: the opaque cells are copied from the ones painted earlier,
// the transparent text is painted afresh every time. Repeats, cuts by the image edges and
// by clip boxes, and changes of colour and font are what a copy could get wrong.
TEST(RasterTextCells, RepeatedOpaqueTextMatchesTextPaintedAfresh) {
    const Color white = Rgb(255, 255, 255);
    const Color yellow = Rgb(255, 255, 0);
    const Color red = Rgb(220, 0, 0);
    const Color black = Rgb(0, 0, 0);
    const unsigned bottomCentre = drawing::TA_BOTTOM | drawing::TA_CENTER;
    const unsigned topLeft = drawing::TA_TOP | drawing::TA_LEFT;
    std::vector<TextCall> calls;
    calls.reserve(16);
    for (int i = 0; i < 6; ++i) {
        // The same digits over and over, as the diagram's phase labels.
        calls.push_back({{20 + 25 * i, 30}, i % 2 ? "1" : "2", 0, bottomCentre, black, white});
    }
    calls.push_back({{20, 60}, "1", 0, bottomCentre, red, white});     // other text colour
    calls.push_back({{50, 60}, "1", 0, bottomCentre, black, yellow});  // other background
    calls.push_back({{80, 60}, "1", 1, bottomCentre, black, white});   // other font
    calls.push_back({{-4, 70}, "12.5", 1, topLeft, black, white});     // cut by the left edge
    calls.push_back({{295, 70}, "12.5", 1, topLeft, black, white});    // and the right edge
    calls.push_back({{100, -6}, "12.5", 1, topLeft, black, white});    // and the top
    calls.push_back({{100, 195}, "12.5", 1, topLeft, black, white});   // and the bottom
    calls.push_back({{150, 70}, "gjq", 2, topLeft, red, yellow});
    calls.push_back({{150, 100}, "gjq", 2, topLeft, red, yellow, true, {153, 104, 170, 112}});
    calls.push_back({{200, 120}, "Wj", 3, topLeft, black, white});
    calls.push_back({{200, 150}, "Wj", 3, topLeft, black, white, true, {190, 155, 206, 170}});
    calls.push_back({{10, 150}, "caf\xc3\xa9 \xe9", 1, topLeft, black, white});
    calls.push_back({{10, 170}, "caf\xc3\xa9 \xe9", 1, topLeft, black, white});

    const std::vector<Font> fonts = Fonts();
    const auto draw = [&](RasterSurface& s, BkMode mode) {
        s.FillSolidRect({0, 0, 300, 200}, white);
        s.SetBkMode(mode);
        for (const TextCall& c : calls) {
            s.SelectFont(fonts[static_cast<std::size_t>(c.font)]);
            s.SetTextAlign(c.align);
            s.SetTextColor(c.textColor);
            // The cell's own box filled with the background colour first, the same for both:
            // the transparent text lands on it, the opaque cell covers it.
            const Size cell = s.GetTextExtent(c.text);
            int left = c.at.x;
            if ((c.align & drawing::TA_CENTER) == drawing::TA_CENTER) {
                left -= cell.cx / 2;
            }
            const int top =
                (c.align & drawing::TA_BOTTOM) == drawing::TA_BOTTOM ? c.at.y - cell.cy : c.at.y;
            s.FillSolidRect({left, top, left + cell.cx, top + cell.cy}, c.bkColor);
            if (c.clipped) {
                s.ExtTextOutClipped(c.at, c.clip, c.text);
            } else {
                s.TextOut(c.at, c.text);
            }
        }
    };
    RasterSurface opaque({300, 200});
    draw(opaque, BkMode::Opaque);
    RasterSurface fresh({300, 200});
    draw(fresh, BkMode::Transparent);
    ASSERT_EQ(opaque.Image().size(), fresh.Image().size());
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            differing += opaque.Image().pixel(x, y) != fresh.Image().pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// A large image (its own huge-page block) handed out keeps its pixels: drawing on after a
// copy was taken leaves the copy alone, and the taken image outlives the surface.
TEST(RasterTextCells, LargeImageHandedOutKeepsItsPixels) {
    QImage taken;
    {
        RasterSurface s({1200, 4000});
        ASSERT_TRUE(s.IsValid());
        s.FillSolidRect({0, 0, 1200, 4000}, Rgb(0, 0, 200));
        s.TextOut({10, 3990}, "1");
        const QImage shown = s.Image();
        const QImage before = shown.copy();
        s.FillSolidRect({0, 0, 1200, 4000}, Rgb(200, 0, 0));
        s.SelectPen(drawing::Pen::Solid(Rgb(0, 200, 0)));
        s.MoveTo({0, 5});
        s.LineTo({1000, 5});
        s.TextOut({10, 10}, "1");
        EXPECT_EQ(shown, before);
        taken = s.TakeImage();
    }
    ASSERT_EQ(taken.size(), QSize(1200, 4000));
    EXPECT_EQ(taken.format(), QImage::Format_RGB32);
    EXPECT_EQ(taken.pixel(1199, 3999), qRgb(200, 0, 0));
    EXPECT_EQ(taken.pixel(500, 5), qRgb(0, 200, 0));
    EXPECT_EQ(taken.dotsPerMeterX(), 3780);
}

}  // namespace

}  // namespace qv::test
