#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "diagramview/legendview.h"
#include "tests/support/appfixture.h"

namespace qv::test {
namespace {

const char* const kThreeGenes =
    ">geneA\njoin(12..80,200..311,400..452)\n>geneB\ncomplement(join(1000..1100,1300..1420))\n"
    ">geneC\n500..860\n";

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
};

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
