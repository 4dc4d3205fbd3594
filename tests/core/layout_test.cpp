/*
 * Checks the sizing arithmetic of a gene diagram, from rounding a float to whole pixels up to
 * total width and height. Some tests set the layout's fields by hand and compare sizes with worked
 * numbers. Others run UpdateLayout on small gene lists with a call-logging surface in place of a
 * real one, so text measures are fixed and the calls made can be inspected. The last test pins
 * default settings, name font and layout values.
 */
#include <gtest/gtest.h>

#include "diagram/diagramlayout.h"
#include "diagram/diagramsettings.h"
#include "tests/support/calllogsurface.h"
#include "tests/support/diagramgenes.h"

namespace qv::test {

namespace {

// The 2.5 to 3 row rules out rounding halves to even, which would give 2. The zero row shows that
// the minimum of one pixel holds even for an empty size.
TEST(RoundToPixels, RoundsHalfUpWithAMinimumOfOne) {
    const struct {
        float in;
        int out;
    } cases[] = {{0.2f, 1},     {1.49f, 1},       {1.5f, 2},      {2.5f, 3},
                 {0.0f, 1},     {0.04f, 1},       {39.5f, 40},    {40.0f, 40},
                 {400.0f, 400}, {0.49999997f, 1}, {2.4999998f, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToPixels(c.in), c.out) << c.in;
    }
    // Converting an out-of-range float to int is undefined in C++, so the result has to be capped
    // at the largest int.
    EXPECT_EQ(RoundToPixels(1e12f), 2147483647);
}

TEST(DiagramLayout, UnitPixelsFollowTheScale) {
    EXPECT_EQ(DiagramLayout::UnitPixels(1.0f), 40);
    EXPECT_EQ(DiagramLayout::UnitPixels(0.1f), 4);
    EXPECT_EQ(DiagramLayout::UnitPixels(10.0f), 400);
    EXPECT_EQ(DiagramLayout::UnitPixels(0.75f), 30);
    EXPECT_EQ(DiagramLayout::UnitPixels(0.333f), 13);  // 13.32
}

TEST(DiagramLayout, WorkedExampleAndWholeUnitsPlusTwo) {
    DiagramLayout layout;
    layout.m_nLineHeight = 16;
    layout.m_nNameWidth = 128;
    layout.m_nMaxLength = 3500;
    layout.m_nUnit = 100;
    // 3500 / 100 gives 35 units, plus 2 is 37; 37 * 40 pixels + 128 for the names = 1608.
    EXPECT_EQ(layout.Width(1.0f), 1608);
    // Three rows are added to the gene count: (10 + 3) * 24 = 312, where 24 is 16 * 3 / 2.
    EXPECT_EQ(layout.Height(10), 312);
    // 3599 bp still counts 35 whole units; the ruler needs 36, one is left over.
    layout.m_nMaxLength = 3599;
    EXPECT_EQ(layout.Width(1.0f), 1608);
    // The scale shrinks the units but not the name column, which stays at 128.
    EXPECT_EQ(layout.Width(0.1f), 4 * 37 + 128);
    // An odd line height: whole rows of the render's pitch, (3 * 15) / 2 = 22, per gene, so a
    // tall diagram ends at its bottom ruler (1.5 lines per gene would add 0.5 px per gene).
    layout.m_nLineHeight = 15;
    EXPECT_EQ(layout.Height(1), 88);
    EXPECT_EQ(layout.Height(2), 110);
    EXPECT_EQ(layout.Height(600000), std::int64_t{600003} * 22);
}

TEST(DiagramLayout, SizesDoNotWrapAt32Bits) {
    DiagramLayout layout;
    layout.m_nLineHeight = 16;
    layout.m_nNameWidth = 128;
    layout.m_nMaxLength = 2147483647;
    layout.m_nUnit = 1000;
    EXPECT_EQ(layout.Width(10.0f), std::int64_t{400} * (2147483 + 2) + 128);
    // The total is 4800000072, beyond a 32-bit int, so the expected product is also computed in 64
    // bits.
    EXPECT_EQ(layout.Height(200000000), std::int64_t{200000003} * 24);
}

TEST(UpdateLayout, PicksTheUnitAndMeasuresTheNameFont) {
    const struct {
        int longest;
        int unit;
    } cases[] = {{1, 100}, {3500, 100}, {4000, 100}, {4001, 1000}, {12000, 1000}};
    for (const auto& c : cases) {
        // The longest gene sits in the middle, so taking just the first or last length would fail.
        // The cases 4000 and 4001 fix the boundary: 4000 still uses the unit of 100.
        GeneArray genes{MakeGene("short", {1}, {}), MakeGene("long", {c.longest}, {}),
                        MakeGene("mid", {1}, {})};
        DiagramLayout layout;
        CallLogSurface measure(8, 15, 1);
        ASSERT_EQ(UpdateLayout(layout, genes, true, DefaultNameFont(), measure),
                  LayoutOutcome::LaidOut);
        EXPECT_EQ(layout.m_nMaxLength, c.longest);
        EXPECT_EQ(layout.m_nUnit, c.unit) << c.longest;
        EXPECT_EQ(layout.m_nLineHeight, 16);     // height + external leading
        EXPECT_EQ(layout.m_nNameWidth, 16 * 8);  // 16 capital A
        // Measured in the name font.
        ASSERT_FALSE(measure.CallsOf(CallLogSurface::Kind::SelectFont).empty());
        EXPECT_EQ(measure.CallsOf(CallLogSurface::Kind::SelectFont).back().font, DefaultNameFont());
    }
}

TEST(UpdateLayout, NothingToDrawBranches) {
    DiagramLayout laidOut;
    laidOut.m_nLineHeight = 16;
    laidOut.m_nNameWidth = 128;
    laidOut.m_nMaxLength = 5000;
    laidOut.m_nUnit = 1000;
    CallLogSurface measure;
    const GeneArray genes{MakeGene("a", {100, 200}, {50})};

    // Each case starts from a fresh copy of the filled layout, so a length of 0 must come from the
    // call under test and not from the case before.
    DiagramLayout layout = laidOut;
    // The false flag alone gives NoGenes, even though the list holds a gene.
    EXPECT_EQ(UpdateLayout(layout, genes, false, DefaultNameFont(), measure),
              LayoutOutcome::NoGenes);
    EXPECT_EQ(layout.m_nMaxLength, 0);
    EXPECT_FALSE(layout.HasDrawing());

    layout = laidOut;
    EXPECT_EQ(UpdateLayout(layout, GeneArray{}, true, DefaultNameFont(), measure),
              LayoutOutcome::NoGenes);
    EXPECT_EQ(layout.m_nMaxLength, 0);

    // All full lengths 0: the earlier unit and measures stay, nothing is measured.
    GeneStruct empty;
    empty.m_strName = "empty";
    layout = laidOut;
    EXPECT_EQ(UpdateLayout(layout, GeneArray{empty, empty}, true, DefaultNameFont(), measure),
              LayoutOutcome::AllLengthsZero);
    EXPECT_EQ(layout.m_nMaxLength, 0);
    EXPECT_EQ(layout.m_nUnit, 1000);
    EXPECT_EQ(layout.m_nLineHeight, 16);
    EXPECT_EQ(layout.m_nNameWidth, 128);
    // The surface is shared by all three cases, so an empty log proves that none of them measured
    // anything.
    EXPECT_TRUE(measure.Calls().empty());
}

TEST(DiagramDefaults, SettingsAndNameFont) {
    const DiagramSettings settings;
    EXPECT_TRUE(settings.m_bShowPhase);
    EXPECT_EQ(settings.m_nPhaseAlign, 0);
    EXPECT_EQ(settings.m_clrPhase0, drawing::Rgb(160, 160, 160));
    EXPECT_EQ(settings.m_clrPhase1, drawing::Rgb(160, 160, 160));
    EXPECT_EQ(settings.m_clrPhase2, drawing::Rgb(160, 160, 160));
    EXPECT_EQ(settings.m_clrIntron, drawing::Rgb(160, 160, 160));
    EXPECT_EQ(settings.m_clrExon, drawing::Rgb(0, 132, 0));
    EXPECT_EQ(settings.m_fScale, 1.0f);
    EXPECT_EQ(DefaultNameFont().face, "Fixedsys");
    EXPECT_EQ(DefaultNameFont().TenthsOfPoint(96), 120);
    // A layout that was never updated has a unit of 1000 but a length of 0.
    const DiagramLayout layout;
    EXPECT_EQ(layout.m_nUnit, 1000);
    EXPECT_EQ(layout.m_nMaxLength, 0);
    EXPECT_EQ(DiagramLayout::kDefaultWidth, 800);
    EXPECT_EQ(DiagramLayout::kDefaultHeight, 600);
}

}  // namespace

}  // namespace qv::test
