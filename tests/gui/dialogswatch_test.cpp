/*
 * Checks a colour button both through its reported state and through the pixels it paints. The
 * fixture gives the idle, focus and hover backgrounds clearly different colours; a test then moves
 * the focus or the pointer, or holds the mouse button down, and grabs the widget to see which
 * colour and border were drawn. The slot table is tested separately on a button that is never
 * shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

#include "dialogs/swatchbutton.h"

namespace qv::test {

namespace {

using drawing::Color;
using drawing::Rgb;

// Each call renders the widget anew, so the pixel reflects its state at the time of the call.
// Alpha is dropped, which lets the result be compared directly with an Rgb() value.
Color PixelAt(QWidget* widget, int x, int y) {
    const QImage image = widget->grab().toImage();
    const QColor c = image.pixelColor(x, y);
    return Rgb(c.red(), c.green(), c.blue());
}

Color FromQColor(const QColor& c) {
    return Rgb(c.red(), c.green(), c.blue());
}

// A swatch beside an ordinary button in an active window, the pointer elsewhere.
class Swatch : public ::testing::Test {
protected:
    // The order matters: a widget gets keyboard focus only in an active window, so the wait comes
    // before setFocus. Focus then goes to the other button so that the swatch starts out idle. The
    // fixed 60 by 30 size puts its corner pixels at (0, 0) and (59, 29).
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        other = new QPushButton(QStringLiteral("other"), &window);
        swatch = new SwatchButton(QStringLiteral("Exon"), &window);
        swatch->setFixedSize(60, 30);
        layout->addWidget(other);
        layout->addWidget(swatch);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        swatch->SetSlotColor(SwatchButton::kBackIdle, kIdle, true);
        swatch->SetSlotColor(SwatchButton::kBackFocus, kFocus, true);
        swatch->SetSlotColor(SwatchButton::kBackHover, kHover, true);
    }

    static constexpr Color kIdle = Rgb(200, 0, 0);
    static constexpr Color kFocus = Rgb(0, 200, 0);
    static constexpr Color kHover = Rgb(0, 0, 200);
    // The window is the parent of both buttons and deletes them, so the raw pointers below own
    // nothing.
    QWidget window;
    QPushButton* other = nullptr;
    SwatchButton* swatch = nullptr;
};

// Even slots hold backgrounds and odd slots hold text colours.
TEST(SwatchSlots, SixSlotsDefaultToThePalettesButtonColours) {
    SwatchButton button(QStringLiteral("0"));
    const Color face = FromQColor(button.palette().color(QPalette::Button));
    const Color text = FromQColor(button.palette().color(QPalette::ButtonText));
    for (int slot = 0; slot < SwatchButton::kSlotCount; ++slot) {
        EXPECT_EQ(button.SlotColor(slot), slot % 2 == 0 ? face : text) << "slot " << slot;
    }
    for (int slot = 0; slot < SwatchButton::kSlotCount; ++slot) {
        // Each slot gets a colour of its own, such as Rgb(3, 0, 0) for slot 3, so a write that
        // landed in a neighbour would show in the last loop.
        EXPECT_TRUE(button.SetSlotColor(slot, Rgb(slot, 0, 0), false));
        EXPECT_EQ(button.SlotColor(slot), Rgb(slot, 0, 0));
    }
    // 6 is the first index past the end and -1 lies before the start. Both writing and reading
    // must refuse them.
    for (int bad : {6, 7, -1}) {
        EXPECT_FALSE(button.SetSlotColor(bad, Rgb(9, 9, 9), true)) << bad;
        EXPECT_FALSE(button.SlotColor(bad).has_value());
    }
    for (int slot = 0; slot < SwatchButton::kSlotCount; ++slot) {
        EXPECT_EQ(button.SlotColor(slot), Rgb(slot, 0, 0)) << "a refused slot changed " << slot;
    }
}

TEST_F(Swatch, IdleFaceIsFlatInTheIdleColour) {
    EXPECT_EQ(swatch->CurrentBackColor(), kIdle);
    EXPECT_EQ(PixelAt(swatch, 0, 0), kIdle);  // no border
    EXPECT_EQ(PixelAt(swatch, 59, 29), kIdle);
    EXPECT_EQ(PixelAt(swatch, 2, 2), kIdle);
}

// A border or focus frame drawn at the edge or just inside it would change one of the two sampled
// pixels.
TEST_F(Swatch, FocusShowsTheFocusColourWithoutAFocusFrame) {
    swatch->setFocus();
    EXPECT_EQ(swatch->CurrentBackColor(), kFocus);
    EXPECT_EQ(PixelAt(swatch, 0, 0), kFocus);
    EXPECT_EQ(PixelAt(swatch, 2, 2), kFocus);
}

// A raised face has the light colour at its top left and the dark one at its bottom right.
TEST_F(Swatch, PointerOverRaisesTheFaceAndLeavingRestoresIt) {
    QTest::mouseMove(swatch, QPoint(30, 15));
    ASSERT_TRUE(swatch->IsPointerOver());
    EXPECT_EQ(swatch->CurrentBackColor(), kHover);
    EXPECT_EQ(PixelAt(swatch, 2, 2), kHover);
    const Color light = FromQColor(swatch->palette().color(QPalette::Light));
    const Color dark = FromQColor(swatch->palette().color(QPalette::Dark));
    EXPECT_EQ(PixelAt(swatch, 0, 0), light);
    EXPECT_EQ(PixelAt(swatch, 59, 29), dark);

    // Moving onto another widget is what makes the pointer leave the swatch.
    QTest::mouseMove(other, QPoint(5, 5));
    EXPECT_FALSE(swatch->IsPointerOver());
    EXPECT_EQ(PixelAt(swatch, 0, 0), kIdle);
}

TEST_F(Swatch, PressedSinksTheFaceAndClickTakesTheFocusFirst) {
    QTest::mouseMove(swatch, QPoint(30, 15));
    QTest::mousePress(swatch, Qt::LeftButton, {}, QPoint(30, 15));
    const Color light = FromQColor(swatch->palette().color(QPalette::Light));
    const Color dark = FromQColor(swatch->palette().color(QPalette::Dark));
    // Pressed, the two border colours change places compared with the raised face.
    EXPECT_EQ(PixelAt(swatch, 0, 0), dark);
    EXPECT_EQ(PixelAt(swatch, 59, 29), light);

    bool focusedWhenClicked = false;
    // The signal is emitted during the release, so connecting after the press is early enough, and
    // the flag is set by the time mouseRelease returns.
    QObject::connect(swatch, &SwatchButton::clicked,
                     [&] { focusedWhenClicked = swatch->hasFocus(); });
    QTest::mouseRelease(swatch, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_TRUE(focusedWhenClicked);
}

TEST_F(Swatch, CaptionMovesOnePixelWhilePressed) {
    // Black text on a plain white face makes the caption the only thing that can differ inside the
    // border.
    swatch->SetSlotColor(SwatchButton::kBackHover, Rgb(255, 255, 255), false);
    swatch->SetSlotColor(SwatchButton::kTextHover, Rgb(0, 0, 0), false);
    QTest::mouseMove(swatch, QPoint(30, 15));
    // Compare the inside only: the border changes between the two states.
    const QRect inside(2, 2, 56, 26);
    const QImage raised = swatch->grab().toImage().copy(inside);
    QTest::mousePress(swatch, Qt::LeftButton, {}, QPoint(30, 15));
    const QImage pressed = swatch->grab().toImage().copy(inside);
    QTest::mouseRelease(swatch, Qt::LeftButton, {}, QPoint(30, 15));
    // Without this check a face with no visible caption would pass the shifted comparison too.
    ASSERT_NE(raised, pressed);
    // Raised pixel (x, y) must equal pressed pixel (x + 1, y + 1). A shift of one leaves 55 by 25
    // of the 56 by 26 area common to both images.
    EXPECT_EQ(raised.copy(0, 0, 55, 25), pressed.copy(1, 1, 55, 25));
}

}  // namespace

}  // namespace qv::test
