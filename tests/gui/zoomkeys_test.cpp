#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include "diagramview/legendview.h"
#include "tests/support/appfixture.h"

namespace qv::test {
namespace {

// The longest gene spans 40 kb: 40 ruler units, wider than the pane at 100%.
const char* const kThreeGenes =
    ">geneA\njoin(12..80,200..311,400..452)\n>geneB\ncomplement(join(1000..1100,1300..1420))\n"
    ">geneC\njoin(1..500,39500..40000)\n";

constexpr char kRangeMessage[] = "Scale value must be integer between 10 and 1000!";

// The whole window with a parsed document, the diagram pane shown.
class ZoomKeysTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Type(QString::fromUtf8(kThreeGenes));
        ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
        ASSERT_EQ(Frame().GetActiveView(), app->m_pDiagramView);
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }

    CLegendView& Diagram() { return *app->m_pDiagramView; }
    QComboBox& Zoom() { return *Frame().ZoomCombo(); }
    float Scale() { return Diagram().Settings().m_fScale; }
    std::string ZoomText() { return Zoom().currentText().toStdString(); }
    void Key(Qt::Key key) { QTest::keyClick(&Diagram(), key, Qt::ControlModifier); }
    // One notch of the wheel over the diagram at `at`, as the window system delivers it.
    void Wheel(QPoint at, int notches, Qt::KeyboardModifiers modifiers) {
        QWidget* viewport = Diagram().viewport();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
};

TEST_F(ZoomKeysTest, CtrlPlusMinusStepThroughTheListAndCtrl0GoesBackTo100) {
    const struct {
        Qt::Key key;
        float scale;
        const char* shown;
    } steps[] = {
        {Qt::Key_Plus, 1.5f, "150%"}, {Qt::Key_Equal, 2.0f, "200%"}, {Qt::Key_Plus, 5.0f, "500%"},
        {Qt::Key_Plus, 5.0f, "500%"}, {Qt::Key_0, 1.0f, "100%"},     {Qt::Key_Minus, 0.75f, "75%"},
        {Qt::Key_Minus, 0.5f, "50%"}, {Qt::Key_Minus, 0.25f, "25%"}, {Qt::Key_Minus, 0.1f, "10%"},
        {Qt::Key_Minus, 0.1f, "10%"}, {Qt::Key_0, 1.0f, "100%"},
    };
    for (const auto& step : steps) {
        Key(step.key);
        EXPECT_EQ(Scale(), step.scale) << step.shown;
        EXPECT_EQ(ZoomText(), step.shown);
    }
    // From a typed zoom between two items, to the neighbours.
    QTest::mouseClick(Zoom().lineEdit(), Qt::LeftButton);
    QTest::keyClick(&Zoom(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&Zoom(), "120");
    QTest::keyClick(&Zoom(), Qt::Key_Return);
    ASSERT_EQ(Scale(), 1.2f);
    Key(Qt::Key_Minus);
    EXPECT_EQ(ZoomText(), "100%");
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ZoomKeysTest, CtrlWheelStepsAndKeepsThePointUnderThePointer) {
    const QPoint at(500, 40);
    const int names = Diagram().Layout().m_nNameWidth;
    ASSERT_LT(names, at.x());
    Wheel(at, 1, Qt::ControlModifier);
    EXPECT_EQ(ZoomText(), "150%");
    // 40 to 60 pixels a unit: the ruler point under the pointer moved right by half its
    // distance from the name column, and the scroll followed it.
    EXPECT_EQ(Diagram().horizontalScrollBar()->value(), (at.x() - names) / 2);
    Wheel(at, -1, Qt::ControlModifier);
    EXPECT_EQ(ZoomText(), "100%");
    EXPECT_EQ(Diagram().horizontalScrollBar()->value(), 0);

    // Without Ctrl the wheel scrolls, as it did.
    Wheel(at, -1, Qt::NoModifier);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(ZoomKeysTest, FitWidthPicksTheLargestZoomThatFitsThePane) {
    for (int width : {500, 900, 1600}) {
        Frame().resize(width, 600);
        QApplication::processEvents();
        ASSERT_TRUE(Frame().Execute(ID_VIEW_ZOOM_FIT));
        QApplication::processEvents();
        const int z = static_cast<int>(std::lround(Scale() * 100.0f));
        const int shown = Diagram().viewport()->width();
        const DiagramLayout& layout = Diagram().Layout();
        EXPECT_EQ(ZoomText(), std::to_string(z) + "%") << width;
        EXPECT_LE(layout.Width(Scale()), shown) << width;
        EXPECT_GT(layout.Width(static_cast<float>((z + 1) / 100.0)), shown) << width;
        EXPECT_FALSE(Diagram().horizontalScrollBar()->isVisible()) << width;
    }
}

struct TypedZoom {
    const char* name;
    const char* typed;
    int percent;          // the zoom taken; 0 when refused
    const char* message;  // empty when taken
};

class ZoomFieldTest : public ZoomKeysTest, public ::testing::WithParamInterface<TypedZoom> {};

// The user clicks into the field, selects what is there, types and presses Enter; the keys
// go where a real keyboard sends them, to the combo box that has the focus. Each typed
// text is the start of a listed zoom, which the field must not complete to.
TEST_P(ZoomFieldTest, TakesWhatWasTypedAsItStands) {
    const TypedZoom& c = GetParam();
    QLineEdit* field = Zoom().lineEdit();
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(Zoom().hasFocus());
    QTest::keyClick(&Zoom(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Zoom(), Qt::Key_Delete);
    QTest::keyClicks(&Zoom(), QString::fromUtf8(c.typed));
    EXPECT_EQ(field->text().toStdString(), c.typed);
    QTest::keyClick(&Zoom(), Qt::Key_Return);

    if (c.percent == 0) {
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(Scale(), 1.0f);
        EXPECT_EQ(field->text().toStdString(), c.typed);
    } else {
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_EQ(Scale(), static_cast<float>(c.percent / 100.0));
        EXPECT_EQ(field->text().toStdString(), std::to_string(c.percent) + "%");
    }
}

const TypedZoom kTypedZooms[] = {
    {"Fifteen", "15", 15, ""},
    {"Twenty", "20", 20, ""},
    {"One", "1", 0, kRangeMessage},
    {"Five", "5", 0, kRangeMessage},
};

INSTANTIATE_TEST_SUITE_P(Prefixes, ZoomFieldTest, ::testing::ValuesIn(kTypedZooms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
