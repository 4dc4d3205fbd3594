#include <gtest/gtest.h>

#include <array>

#include "diagram/diagramrenderer.h"
#include "diagram/zoomsteps.h"
#include "tests/support/diagramgenes.h"

namespace qv::test {
namespace {

using qv::AnchoredScrollX;
using qv::FitWidthPercent;
using qv::NextZoomStep;

constexpr std::array kList = {10, 25, 50, 75, 100, 150, 200, 500};

// 3500 bp at 100 bp per unit: 37 units of ruler beside a 128-pixel name column.
DiagramLayout Layout() {
    DiagramLayout layout;
    layout.m_nLineHeight = 16;
    layout.m_nNameWidth = 128;
    layout.m_nMaxLength = 3500;
    layout.m_nUnit = 100;
    return layout;
}

TEST(ZoomSteps, StepFromAnyScaleToTheNeighbouringListedZoom) {
    const struct {
        float scale;
        bool up;
        std::optional<int> percent;
    } cases[] = {
        {1.0f, true, 150}, {1.0f, false, 75},   {1.2f, true, 150},   {1.2f, false, 100},
        {0.1f, true, 25},  {0.1f, false, {}},   {0.12f, false, 10},  {5.0f, true, {}},
        {10.0f, true, {}}, {10.0f, false, 500}, {0.333f, false, 25}, {0.75f, true, 100},
    };
    for (const auto& c : cases) {
        const std::optional<std::size_t> step = NextZoomStep(kList, c.scale, c.up);
        ASSERT_EQ(step.has_value(), c.percent.has_value()) << c.scale << (c.up ? " up" : " down");
        if (step) {
            EXPECT_EQ(kList[*step], *c.percent) << c.scale << (c.up ? " up" : " down");
        }
    }
}

TEST(ZoomSteps, FitWidthIsTheLargestZoomThatFits) {
    const DiagramLayout layout = Layout();
    // 600 pixels leave 472 for 37 units: 31% draws 12.4 pixels a unit (459 for 37), 32% 12.8.
    EXPECT_EQ(FitWidthPercent(layout, 600), 31);
    EXPECT_EQ(layout.Width(0.31f), 459 + 128);
    EXPECT_GT(layout.Width(0.32f), 600);
    // 1608 is the width at 100% exactly; 101% draws 40.4 pixels a unit and no longer fits.
    EXPECT_EQ(FitWidthPercent(layout, 1608), 100);
    EXPECT_GT(layout.Width(1.01f), 1608);
    // The ends of the range.
    EXPECT_EQ(FitWidthPercent(layout, 100), 10);
    EXPECT_EQ(FitWidthPercent(layout, 1000000), 1000);
    // A row whose rounded elements reach past the ruler: 199 elements of 2 or 3 bp in 498 bp,
    // each at least a pixel wide.
    const GeneArray genes{MakeGene("many", std::vector<int>(100, 3), std::vector<int>(99, 2))};
    DiagramLayout wide = layout;
    wide.m_nMaxLength = genes[0].m_nFullLength;
    const int fit = FitWidthPercent(wide, genes, 600);
    EXPECT_LE(DiagramWidth(genes, wide, static_cast<float>(fit / 100.0)), 600);
    EXPECT_LT(fit, FitWidthPercent(wide, 600));
}

TEST(ZoomSteps, TheRulerPointUnderThePointerStaysThere) {
    const DiagramLayout layout = Layout();
    // 10 units into the ruler (400 pixels) at 100%, pointer 300 pixels into the pane.
    const int scroll = 128 + 400 - 300;
    EXPECT_EQ(AnchoredScrollX(layout, 300, scroll, 1.0f, 2.0f), 128 + 800 - 300);
    EXPECT_EQ(AnchoredScrollX(layout, 300, scroll, 1.0f, 0.5f), 28);  // 128 + 200 - 300
    // Over the name column nothing moves; a point that would go left of the start holds at 0.
    EXPECT_EQ(AnchoredScrollX(layout, 100, 0, 1.0f, 5.0f), 0);
    EXPECT_EQ(AnchoredScrollX(layout, 500, 0, 1.0f, 0.1f), 0);
}

}  // namespace
}  // namespace qv::test
