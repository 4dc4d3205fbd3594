/*
 * Checks a tooltip window from before its creation through showing, moving and hiding to the
 * pixels it paints. The fixture creates an 80 by 20 tip, since ShowTip() has no effect before
 * CreateTip(). The painting tests show a text, grab the widget into an image and compare single
 * pixels or count the columns that hold dark ones.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QtTest/QTest>

#include "dialogs/c_colortooltip.h"

namespace qv::test {

namespace {

using drawing::Color;
using drawing::Rgb;

// Stated here apart from the tip, so that its colour getters and its painted pixels are both held
// against fixed values.
constexpr Color kBack = Rgb(249, 249, 238);
constexpr Color kBorder = Rgb(155, 110, 53);

Color At(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return Rgb(c.red(), c.green(), c.blue());
}

bool IsDark(const QImage& image, int x, int y) {
    // The frame colour counts as dark too: qGray gives (155 * 11 + 110 * 16 + 53 * 5) / 32 = 116,
    // while the background gives 247. Callers therefore have to keep off the edges.
    return qGray(image.pixel(x, y)) < 128;
}

// Columns in [from, to) that hold at least one dark (text) pixel inside the frame.
int DarkColumns(const QImage& image, int from, int to) {
    int count = 0;
    for (int x = from; x < to; ++x) {
        // The top and bottom rows belong to the frame and would make every column dark. The caller
        // leaves out the left and right edges through from and to.
        for (int y = 1; y < image.height() - 1; ++y) {
            if (IsDark(image, x, y)) {
                ++count;
                // One dark pixel is enough; going on would count the column once for each.
                break;
            }
        }
    }
    return count;
}

class Tip : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tip.CreateTip(80, 20)); }

    QImage Picture() { return tip.grab().toImage(); }
    // Every edge pixel in the frame colour, every other pixel background or text.
    void ExpectFrame(const QImage& image) {
        // The loops below read fixed coordinates, which a smaller image would not have. A failure
        // here leaves only this helper, not the test that called it.
        ASSERT_EQ(image.size(), QSize(80, 20));
        for (int x = 0; x < 80; ++x) {
            EXPECT_EQ(At(image, x, 0), kBorder) << x;
            EXPECT_EQ(At(image, x, 19), kBorder) << x;
        }
        for (int y = 0; y < 20; ++y) {
            EXPECT_EQ(At(image, 0, y), kBorder) << y;
            EXPECT_EQ(At(image, 79, y), kBorder) << y;
        }
    }

    C_ColorToolTip tip;
};

TEST(TipWindow, WithoutAWindowHidingChangesNothing) {
    C_ColorToolTip tip;
    EXPECT_FALSE(tip.IsCreated());
    EXPECT_EQ(tip.TipWidth(), 0);
    EXPECT_EQ(tip.TipHeight(), 0);
    tip.HideTip();
    tip.ShowTip(5, 6, "12");  // only meant after CreateTip: ignored, never shown
    EXPECT_FALSE(tip.IsShown());
    EXPECT_EQ(tip.Left(), 0);
    EXPECT_EQ(tip.BackColor(), kBack);
    EXPECT_EQ(tip.TextColor(), Rgb(0, 0, 0));
    EXPECT_EQ(tip.BorderColor(), kBorder);
}

TEST_F(Tip, CreatedHiddenAtTheOriginWithAFixedSize) {
    EXPECT_TRUE(tip.IsCreated());
    EXPECT_FALSE(tip.IsShown());
    EXPECT_EQ(tip.size(), QSize(80, 20));
    EXPECT_EQ(tip.TipWidth(), 80);
    EXPECT_EQ(tip.TipHeight(), 20);
    EXPECT_EQ(tip.pos(), QPoint(0, 0));
    EXPECT_FALSE(tip.CreateTip(100, 40));  // once only
    EXPECT_EQ(tip.size(), QSize(80, 20));
}

TEST_F(Tip, FloatsOnTopWithoutFocusOrTaskbarEntry) {
    EXPECT_TRUE(tip.isWindow());
    EXPECT_EQ(tip.parentWidget(), nullptr);
    EXPECT_EQ(tip.windowType(), Qt::ToolTip);
    EXPECT_TRUE(tip.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(tip.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(tip.windowFlags() & Qt::WindowDoesNotAcceptFocus);

    // Another window has to be active first, or there would be no activation for the tip to take
    // away.
    QWidget owner;
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    tip.ShowTip(10, 10, "7");
    // A change of activation arrives as an event, so it has to be let in before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &owner);
}

TEST_F(Tip, ShowMovesWithoutResizingAndHideKeepsPositionAndText) {
    tip.ShowTip(300, 200, "1234");
    EXPECT_TRUE(tip.IsShown());
    EXPECT_EQ(tip.geometry(), QRect(300, 200, 80, 20));
    EXPECT_EQ(tip.Text(), "1234");

    // A negative position is taken as given, and the long text does not widen the window.
    tip.ShowTip(-40, 15, "a much longer text than eighty pixels can hold");
    EXPECT_EQ(tip.geometry(), QRect(-40, 15, 80, 20));

    tip.HideTip();
    EXPECT_FALSE(tip.IsShown());
    EXPECT_EQ(tip.Left(), -40);
    EXPECT_EQ(tip.Top(), 15);
    EXPECT_EQ(tip.Text(), "a much longer text than eighty pixels can hold");
    tip.HideTip();  // hiding a hidden tip
    EXPECT_FALSE(tip.IsShown());
}

TEST_F(Tip, PaintsFrameBackgroundAndCentredDarkText) {
    // Without text the whole inside must be plain background, which shows that the dark pixels
    // further down come from the text.
    tip.ShowTip(0, 0, "");
    const QImage empty = Picture();
    ExpectFrame(empty);
    for (int y = 1; y < 19; ++y) {
        for (int x = 1; x < 79; ++x) {
            // ASSERT stops at the first wrong pixel, where EXPECT could report 18 * 78 = 1404 of
            // them.
            ASSERT_EQ(At(empty, x, y), kBack) << x << "," << y;
        }
    }

    tip.ShowTip(0, 0, "88");
    const QImage text = Picture();
    ExpectFrame(text);
    EXPECT_EQ(At(text, 2, 2), kBack);
    EXPECT_EQ(At(text, 77, 17), kBack);
    // The text sits in the middle, equally far from both sides.
    EXPECT_EQ(DarkColumns(text, 1, 30), 0);
    EXPECT_EQ(DarkColumns(text, 50, 79), 0);
    EXPECT_GT(DarkColumns(text, 30, 50), 3);
    // The first and last dark columns, both inclusive; -1 until one is found.
    int first = -1, last = -1;
    for (int x = 1; x < 79; ++x) {
        if (DarkColumns(text, x, x + 1) != 0) {
            last = x;
            if (first < 0) {
                first = x;
            }
        }
    }
    // Compares the free columns on either side within the frame, which leaves 1 to 78: text from
    // 33 to 46 has 32 on both. Two pixels of difference are allowed, as glyphs need not fill their
    // advance evenly.
    EXPECT_LE(std::abs((first - 1) - (78 - last)), 2) << first << " " << last;
}

TEST_F(Tip, WideTextIsCutOffAtBothSides) {
    // Even at two pixels a digit the fifty zeros would need 100 columns, more than the 78 inside
    // the frame.
    tip.ShowTip(0, 0, "00000000000000000000000000000000000000000000000000");
    const QImage image = Picture();
    EXPECT_EQ(image.size(), QSize(80, 20));
    EXPECT_GT(DarkColumns(image, 1, 6), 0);
    EXPECT_GT(DarkColumns(image, 74, 79), 0);
}

TEST_F(Tip, ShowingTheSameTextTwiceRepaintsTheSamePicture) {
    tip.ShowTip(40, 40, "560");
    const QImage first = Picture();
    tip.ShowTip(40, 40, "560");
    EXPECT_EQ(Picture(), first);
    // With these two attributes Qt clears nothing before a paint, so the tip has to fill every
    // pixel itself.
    EXPECT_TRUE(tip.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(tip.testAttribute(Qt::WA_NoSystemBackground));
}

}  // namespace

}  // namespace qv::test
