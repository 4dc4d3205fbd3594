/*
 * Checks the diagram's geometry, colours and drawing order by rendering onto a surface that logs
 * its calls instead of painting. Rendered does the usual sequence: it lays the genes out on one
 * surface, renders on another, and keeps the call log together with the element boxes stored on
 * the way. The tests then compare logged calls with positions worked out by hand, and the boxes
 * with the rectangles drawn. Others check the measures, the element widths and the box storage
 * directly, without going through a whole render.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/diagramlayout.h"
#include "picture/diagrampicture.h"
#include "diagram/diagramrenderer.h"
#include "diagram/diagramsettings.h"
#include "tests/support/calllogsurface.h"
#include "tests/support/diagramgenes.h"

namespace qv::test {

namespace {

using drawing::Font;
using drawing::Pen;
using drawing::Rgb;
using Kind = CallLogSurface::Kind;
using Call = CallLogSurface::Call;

// The log surface measures 8 x 16 cells: L = 16, W = 128, C = 112 x 16.
struct Rendered {
    GeneArray genes;
    DiagramLayout layout;
    CallLogSurface surface;
    ElementBoxes boxes;

    Rendered(GeneArray g, DiagramSettings settings = {}, const Font& nameFont = DefaultNameFont(),
             std::optional<Rect> exposed = std::nullopt)
        : genes(std::move(g)) {
        // Measuring has a surface of its own, so the log of the render starts with the render's
        // first call and holds nothing from the layout.
        CallLogSurface measure;
        EXPECT_EQ(UpdateLayout(layout, genes, true, nameFont, measure), LayoutOutcome::LaidOut);
        RenderDiagram(surface, genes, layout, settings, nameFont, exposed, nullptr, &boxes);
    }
    // The alignment tells the kinds of text apart: ruler labels are top and centred, the caption
    // is top and right, phase digits are at the bottom. The match is exact, not by single flags.
    // Gene names do not turn up here, since they are logged as ExtTextOutClipped.
    std::vector<Call> Texts(unsigned align) const {
        std::vector<Call> found;
        for (const Call& call : surface.CallsOf(Kind::TextOut)) {
            if (call.align == align) {
                found.push_back(call);
            }
        }
        return found;
    }
};

constexpr unsigned kTopCentre = drawing::TA_TOP | drawing::TA_CENTER;

TEST(RenderMeasures, FromTheLineHeight) {
    DiagramLayout layout;
    layout.m_nLineHeight = 16;
    layout.m_nMaxLength = 3050;
    layout.m_nUnit = 100;
    // With a line height of 16, rows are 3 * 16 / 2 = 24 apart. An exon is 4 * 16 / 5 = 12 high
    // and sits (16 - 12) / 2 = 2 below the row's top. An intron is 1.6 rounded to 2 high, and
    // centred on the exon it starts at 2 + (12 - 2) / 2 = 7.
    RenderMeasures m = RenderMeasures::Of(layout, 1.0f, DefaultNameFont(), 96);
    EXPECT_EQ(m.tickHeight, 4);
    EXPECT_EQ(m.topRulerY, 8);
    EXPECT_EQ(m.firstRowY, 34);
    EXPECT_EQ(m.pitch, 24);
    EXPECT_EQ(m.exonHeight, 12);
    EXPECT_EQ(m.exonOffset, 2);
    EXPECT_EQ(m.intronHeight, 2);
    EXPECT_EQ(m.intronOffset, 7);
    // A started unit counts as a whole one: 3,050 bases in units of 100 need 31, so that the ruler
    // reaches past the end of the longest gene.
    EXPECT_EQ(m.rulerUnits, 31);
    EXPECT_EQ(m.unitPixels, 40);
    EXPECT_EQ(m.nameFontSize, 120);
    // Odd heights: E drops to even, an odd bar keeps centred (L 25: E 20 at 2, I 3 at 10).
    layout.m_nLineHeight = 25;
    m = RenderMeasures::Of(layout, 1.0f, DefaultNameFont(), 96);
    EXPECT_EQ(m.exonHeight, 20);
    EXPECT_EQ(m.intronHeight, 3);
    // The bar is centred on the exon and not on the line: 2 + (20 - 3) / 2 = 10, where centring on
    // the line of 25 would give 11.
    EXPECT_EQ(m.intronOffset, 10);
    layout.m_nLineHeight = 14;  // 4 * 14 / 5 = 11, odd -> 10; I = RoundToPixels(1.4) = 1
    m = RenderMeasures::Of(layout, 1.0f, DefaultNameFont(), 96);
    EXPECT_EQ(m.exonHeight, 10);
    EXPECT_EQ(m.exonOffset, 2);
    EXPECT_EQ(m.intronHeight, 1);
    EXPECT_EQ(m.intronOffset, 6);
}

TEST(RenderMeasures, RulerAndPhaseFontSizesFollowTheNameFont) {
    // The name size is cut to whole pixels at 96 dpi and turned back into tenths of a point. 14 pt
    // is 18.67 pixels, cut to 18, which is 13.5 pt or 135; 11.5 pt is 15.33 pixels, cut to 15,
    // which is 11.25 pt or 112. The ruler and phase sizes then go down in steps as the name font
    // shrinks.
    const struct {
        int nameTenths;
        int F, R, P;
    } cases[] = {{120, 120, 75, 65}, {140, 135, 75, 65}, {115, 112, 65, 57},
                 {110, 105, 65, 50}, {100, 97, 65, 45},  {80, 75, 65, 45}};
    DiagramLayout layout;
    layout.m_nLineHeight = 16;
    layout.m_nMaxLength = 100;
    layout.m_nUnit = 100;
    for (const auto& c : cases) {
        const Font name = Font::FromPointSize("Fixedsys", c.nameTenths);
        const RenderMeasures m = RenderMeasures::Of(layout, 1.0f, name, 96);
        EXPECT_EQ(m.nameFontSize, c.F) << c.nameTenths;
        EXPECT_EQ(m.rulerFontSize, c.R) << c.nameTenths;
        EXPECT_EQ(m.phaseFontSize, c.P) << c.nameTenths;
    }
    // And the render selects them.
    GeneArray genes{MakeGene("g", {100, 100}, {100})};
    Rendered small(genes, {}, Font::FromPointSize("Fixedsys", 100));
    std::vector<Font> fonts;
    for (const Call& call : small.surface.CallsOf(Kind::SelectFont)) {
        fonts.push_back(call.font);
    }
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), Font::FromPointSize("Arial", 65)), fonts.end());
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), Font::FromPointSize("Arial Black", 45)),
              fonts.end());
    // 75 is the ruler size that goes with the 12 pt name font; seeing it here would mean that the
    // render ignored the smaller one.
    EXPECT_EQ(std::find(fonts.begin(), fonts.end(), Font::FromPointSize("Arial", 75)), fonts.end());
}

// The width is length * 40 * scale / unit, rounded, and at least 1. With a unit of 1,000, 12 bases
// give 0.48 and are raised to 1, 13 give 0.52 and round to 1, and 38 give 1.52 and round to 2.
// 53,687,092 is the smallest length whose product with 40 passes the largest signed 32-bit value.
TEST(ElementWidth, RoundsEachElementToAtLeastOnePixel) {
    const struct {
        int length;
        float scale;
        int unit;
        int width;
    } cases[] = {
        {1, 1.0f, 1000, 1},
        {12, 1.0f, 1000, 1},
        {13, 1.0f, 1000, 1},
        {38, 1.0f, 1000, 2},
        {100, 1.0f, 100, 40},
        {245, 1.0f, 100, 98},
        {245, 0.1f, 100, 10},
        {1000, 10.0f, 1000, 400},
        {3, 1.0f, 100, 1},
        // Over 53 Mb, length * 40 no longer fits 32 bits.
        {60000000, 1.0f, 1000, 2400000},
        {53687092, 1.0f, 1000, 2147484},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ElementWidth(c.length, c.scale, c.unit), c.width) << c.length;
    }
}

TEST(RenderDiagram, WhiteFillFirstThenTopRulerWithCaption) {
    Rendered r({MakeGene("g", {1000, 1000}, {1050})});  // 3050 bp: 31 units of 100 bp
    const auto& calls = r.surface.Calls();
    ASSERT_FALSE(calls.empty());
    // The fill has to come first, as it would wipe out whatever had been drawn before it. Its
    // width is the name column of 128 plus 32 units of 40: the 31 of the ruler and one to spare.
    EXPECT_EQ(calls.front().kind, Kind::FillSolidRect);
    EXPECT_EQ(calls.front().box, (Rect{0, 0, 40 * 32 + 128, (4 * 16 * 3) / 2}));
    EXPECT_EQ(calls.front().color, Rgb(255, 255, 255));

    // The ruler line and the first tick, drawn with the 2-pixel pen.
    const auto lines = r.surface.CallsOf(Kind::LineTo);
    const auto moves = r.surface.CallsOf(Kind::MoveTo);
    // One line for the ruler itself and 32 ticks, since 31 units have a tick at both ends. The
    // ruler line comes first, which is why tick i is found at index 1 + i below.
    ASSERT_GE(lines.size(), 33u);
    EXPECT_EQ(moves[0].at, (Point{128, 8}));
    EXPECT_EQ(lines[0].at, (Point{128 + 40 * 31, 8}));
    EXPECT_EQ(lines[0].pen, Pen::Geometric(2, Rgb(0, 0, 0)));
    for (int i = 0; i <= 31; ++i) {
        EXPECT_EQ(moves[1 + i].at, (Point{128 + 40 * i, 8}));
        EXPECT_EQ(lines[1 + i].at, (Point{128 + 40 * i, 4})) << "tick reaches up by T";
    }
    const auto caption = r.Texts(drawing::TA_TOP | drawing::TA_RIGHT);
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(caption[0].text, "Unit : kb");
    EXPECT_EQ(caption[0].at, (Point{116, 10}));
    EXPECT_EQ(caption[0].font, Font::FromPointSize("Arial", 75));
}

TEST(RenderDiagram, RulerLabelsCountKilobases) {
    // The unit decides the label text: up to 4,000 bases here it is 100, so labels go up by 0.1,
    // and from 12,000 it is 1,000. The last label is the length rounded up to a unit, so 12,001
    // bases end at 13, with 14 labels counting the zero.
    const struct {
        int length;
        std::vector<std::string> firstLabels;
        std::size_t count;
        std::string last;
    } cases[] = {
        {3000, {"0", "0.1", "0.2"}, 31, "3"}, {3050, {"0", "0.1", "0.2"}, 32, "3.1"},
        {4000, {"0", "0.1"}, 41, "4"},        {12000, {"0", "1", "2"}, 13, "12"},
        {12001, {"0", "1", "2"}, 14, "13"},
    };
    for (const auto& c : cases) {
        Rendered r({MakeGene("g", {c.length}, {})});
        const auto labels = r.Texts(kTopCentre);
        // Top and bottom ruler, the same labels.
        ASSERT_EQ(labels.size(), 2 * c.count) << c.length;
        for (std::size_t i = 0; i < c.firstLabels.size(); ++i) {
            EXPECT_EQ(labels[i].text, c.firstLabels[i]);
            EXPECT_EQ(labels[c.count + i].text, c.firstLabels[i]);
        }
        EXPECT_EQ(labels[c.count - 1].text, c.last) << c.length;
        EXPECT_EQ(labels[2 * c.count - 1].text, c.last);
        // 1.1 at the eleventh tick for 100-bp units.
        if (c.length <= 4000) {
            EXPECT_EQ(labels[11].text, "1.1");
        }
        EXPECT_EQ(labels[1].at, (Point{128 + 40, 10}));
    }
}

TEST(RenderDiagram, RowsNamesElementsAndBottomRuler) {
    DiagramSettings settings;
    settings.m_clrExon = Rgb(1, 2, 3);
    settings.m_clrPhase0 = Rgb(10, 0, 0);
    settings.m_clrPhase1 = Rgb(0, 11, 0);
    settings.m_clrPhase2 = Rgb(0, 0, 12);
    // Phases: 100 % 3 = 1, 200 % 3 = 2, 300 % 3 = 0.
    Rendered r({MakeGene("alpha", {100, 100, 100, 100}, {100, 100, 100}),
                MakeGene("a-very-long-gene-name-indeed", {1000}, {})},
               settings);
    const auto names = r.surface.CallsOf(Kind::ExtTextOutClipped);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].text, "alpha");
    EXPECT_EQ(names[0].at, (Point{0, 34}));
    // A name is clipped to 14 cells of 8 pixels, which leaves 16 pixels free before the elements
    // start at 128, however long the name is.
    EXPECT_EQ(names[0].box, (Rect{0, 34, 112, 50}));  // 14 A wide
    EXPECT_EQ(names[0].font, DefaultNameFont());
    EXPECT_EQ(names[0].align, drawing::TA_TOP | drawing::TA_LEFT);
    EXPECT_EQ(names[1].text, "a-very-long-gene-name-indeed");
    EXPECT_EQ(names[1].box, (Rect{0, 58, 112, 74}));

    const auto rects = r.surface.CallsOf(Kind::Rectangle);
    ASSERT_EQ(rects.size(), 8u);
    // The longest gene has 1,000 bases, so the unit is 100 and each element of 100 bases is 40
    // pixels wide. In the first row, which starts at 34, exons run from 34 + 2 to 48 and introns
    // from 34 + 7 to 43; the second row lies 24 lower.
    const Rect expected[] = {{128, 36, 168, 48}, {168, 41, 208, 43}, {208, 36, 248, 48},
                             {248, 41, 288, 43}, {288, 36, 328, 48}, {328, 41, 368, 43},
                             {368, 36, 408, 48}, {128, 60, 528, 72}};
    // Colours follow the drawing order, exon and intron in turn. An intron's phase counts only the
    // exon bases before it: the second intron has 200 of them, hence phase 2, while counting the
    // first intron too would give 300 and phase 0.
    const drawing::Color colours[] = {Rgb(1, 2, 3), Rgb(0, 11, 0), Rgb(1, 2, 3), Rgb(0, 0, 12),
                                      Rgb(1, 2, 3), Rgb(10, 0, 0), Rgb(1, 2, 3), Rgb(1, 2, 3)};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].box, expected[i]) << i;
        EXPECT_EQ(rects[i].pen, Pen::Solid(colours[i])) << i;
        EXPECT_EQ(rects[i].brush, drawing::Brush::Solid(colours[i])) << i;
    }
    // Boxes stored for the hover read-out.
    EXPECT_EQ(r.boxes.Exon(0, 0), expected[0]);
    EXPECT_EQ(r.boxes.Intron(0, 0), expected[1]);
    EXPECT_EQ(r.boxes.Intron(0, 2), expected[5]);
    EXPECT_EQ(r.boxes.Exon(1, 0), expected[7]);

    // Bottom ruler one line below where a third row would start: 34 + 2 * 24 + 16 = 98.
    const auto lines = r.surface.CallsOf(Kind::LineTo);
    const auto moves = r.surface.CallsOf(Kind::MoveTo);
    // Both rulers make the same MoveTo calls, a line and 11 ticks each, and nothing else does, so
    // the bottom ruler starts halfway through the list.
    const std::size_t bottom = moves.size() / 2;
    EXPECT_EQ(moves[bottom].at, (Point{128, 98}));
    EXPECT_EQ(lines[bottom].at, (Point{128 + 40 * 10, 98}));
    EXPECT_EQ(lines[bottom].pen, Pen::Geometric(2, Rgb(0, 0, 0)));
    EXPECT_EQ(lines.back().at, (Point{128 + 400, 94}));
    // No caption at the bottom.
    EXPECT_EQ(r.Texts(drawing::TA_TOP | drawing::TA_RIGHT).size(), 1u);

    // Nothing of the render is left selected.
    CallLogSurface& s = r.surface;
    // Each of these calls returns what was selected before it, so setting an empty value reads the
    // state that the render left. They also change that state, so they come after the other
    // checks.
    EXPECT_EQ(s.SelectPen(Pen{}), Pen::Solid(Rgb(0, 0, 0)));
    EXPECT_EQ(s.SelectBrush(drawing::Brush{}), drawing::Brush::Solid(Rgb(255, 255, 255)));
    EXPECT_EQ(s.SetTextAlign(0), drawing::TA_TOP | drawing::TA_LEFT);
    EXPECT_EQ(s.SelectFont(Font{}), DefaultNameFont());
}

TEST(RenderDiagram, OneBasePairElementsAreOnePixelAndTheNextStartsAPixelOn) {
    Rendered r({MakeGene("g", {1, 5000}, {1})});  // 5002 bp: 1000-bp units
    ASSERT_EQ(r.layout.m_nUnit, 1000);
    // The exon of one base would be 0.04 pixels wide and is raised to 1. The intron starts at the
    // exon's right edge, not where its base would fall at scale, so the two elements do not cover
    // each other. The last exon is 5,000 * 40 / 1,000 = 200 pixels wide, from 130 to 330.
    EXPECT_EQ(r.boxes.Exon(0, 0), (Rect{128, 36, 129, 48}));
    EXPECT_EQ(r.boxes.Intron(0, 0), (Rect{129, 41, 130, 43}));
    EXPECT_EQ(r.boxes.Exon(0, 1), (Rect{130, 36, 330, 48}));
}

TEST(RenderDiagram, PhaseDigitPlacementAndDisplayOff) {
    // Intron of 100 bp (40 px) after an exon of 101 bp (40 px): phase 2.
    const struct {
        int align;
        unsigned flags;
        int x;
    } cases[] = {{0, drawing::TA_BOTTOM | drawing::TA_LEFT, 168 + 1},
                 {1, drawing::TA_BOTTOM | drawing::TA_CENTER, 168 + 20},
                 {2, drawing::TA_BOTTOM | drawing::TA_RIGHT, 168 + 40 - 1}};
    std::vector<Call> barsWithDigits;
    for (const auto& c : cases) {
        DiagramSettings settings;
        settings.m_nPhaseAlign = c.align;
        Rendered r({MakeGene("g", {101, 100}, {100})}, settings);
        const auto digits = r.Texts(c.flags);
        ASSERT_EQ(digits.size(), 1u) << c.align;
        EXPECT_EQ(digits[0].text, "2");
        EXPECT_EQ(digits[0].at, (Point{c.x, 34 + 7 - 1}));  // one pixel above the bar
        EXPECT_EQ(digits[0].font, Font::FromPointSize("Arial Black", 65));
        // Overwritten in each round, so the bars of the last alignment remain; they are compared
        // below with a render that has the digits off, which must leave the bars unchanged.
        barsWithDigits = r.surface.CallsOf(Kind::Rectangle);
    }
    DiagramSettings off;
    off.m_bShowPhase = false;
    Rendered r({MakeGene("g", {101, 100}, {100})}, off);
    for (const Call& text : r.surface.CallsOf(Kind::TextOut)) {
        // Looks at the vertical part of the alignment only, so a digit would be caught whichever
        // of the three horizontal placements it had.
        EXPECT_NE(text.align & drawing::TA_BOTTOM, drawing::TA_BOTTOM) << text.text;
        EXPECT_NE(text.font.face, "Arial Black");
    }
    const auto bars = r.surface.CallsOf(Kind::Rectangle);
    ASSERT_EQ(bars.size(), barsWithDigits.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].box, barsWithDigits[i].box);
        EXPECT_EQ(bars[i].pen, barsWithDigits[i].pen);
    }
}

TEST(RenderDiagram, NothingToDrawMakesNoCall) {
    GeneArray genes{MakeGene("g", {10}, {})};
    // UpdateLayout is not called, so the longest length stays 0. The render then draws nothing but
    // still sizes the box store to the genes, so that a lookup finds an empty box and does not run
    // out of range.
    DiagramLayout layout;  // m_nMaxLength 0
    CallLogSurface surface;
    ElementBoxes boxes;
    RenderDiagram(surface, genes, layout, {}, DefaultNameFont(), std::nullopt, nullptr, &boxes);
    EXPECT_TRUE(surface.Calls().empty());
    ASSERT_EQ(boxes.GeneCount(), 1u);
    EXPECT_TRUE(boxes.Exon(0, 0).IsNull());
}

TEST(RenderDiagram, ExposedPartDrawsOnlyWhatItTouchesButStoresEveryBox) {
    const GeneArray source = MakeGenes(200, 6);
    Rendered whole(source);
    // Rows 100..104 and a middle stretch of columns.
    const Rect band{200, 34 + 100 * 24, 450, 34 + 105 * 24};
    // The band has to end inside the picture, or the test would not show that columns to the right
    // of it are left out as well as rows.
    ASSERT_GT(whole.layout.Width(1.0f), band.right);
    Rendered part(source, {}, DefaultNameFont(), band);

    // The pointer can be over a part that was not repainted, so the stored boxes must be complete
    // even when the render covers only a band.
    for (std::size_t g = 0; g < source.size(); ++g) {
        for (std::size_t j = 0; j < source[g].m_ExonList.size(); ++j) {
            ASSERT_EQ(part.boxes.Exon(g, j), whole.boxes.Exon(g, j));
        }
        for (std::size_t j = 0; j < source[g].m_IntronList.size(); ++j) {
            ASSERT_EQ(part.boxes.Intron(g, j), whole.boxes.Intron(g, j));
        }
    }
    // Right and bottom edges are exclusive: a box that ends exactly where the band begins does not
    // touch it.
    const auto touches = [&](const Rect& box) {
        return box.left < band.right && band.left < box.right && box.top < band.bottom &&
               band.top < box.bottom;
    };
    std::size_t wholeTouching = 0;
    for (const Call& call : whole.surface.CallsOf(Kind::Rectangle)) {
        wholeTouching += touches(call.box) ? 1 : 0;
    }
    std::size_t partTouching = 0;
    const auto partRects = part.surface.CallsOf(Kind::Rectangle);
    for (const Call& call : partRects) {
        partTouching += touches(call.box) ? 1 : 0;
    }
    // Makes sure that the band crosses some elements; otherwise the equality below would hold for
    // two empty counts.
    EXPECT_GT(wholeTouching, 0u);
    EXPECT_EQ(partTouching, wholeTouching);
    // The band covers 5 of 200 rows, so a render that skips the rest stays far below a tenth of
    // all rectangles. The margin allows it to draw a little beyond the band.
    EXPECT_LT(partRects.size(), whole.surface.CallsOf(Kind::Rectangle).size() / 10);
    // The fill covers the band only; no ruler is near it.
    EXPECT_EQ(part.surface.Calls().front().box, band);
    EXPECT_TRUE(part.surface.CallsOf(Kind::LineTo).empty());
}

// The boxes the pointer is tested against are the boxes drawn: the box storage walks each row
// as the render does, elements edge to edge from the name column, at every scale.
TEST(StoreElementBoxes, StoresTheBoxesTheRenderDraws) {
    const GeneArray genes = {MakeGene("odd", {37, 1, 999, 12345}, {13, 77, 4321}),
                             MakeGene("single", {2501}, {}),
                             MakeGene("long", {3, 5, 7, 11, 13}, {17, 19, 23, 29})};
    for (float scale : {0.1f, 0.33f, 1.0f, 1.7f, 2.5f, 10.0f}) {
        SCOPED_TRACE(scale);
        DiagramSettings settings;
        settings.m_fScale = scale;
        Rendered rendered(genes, settings);
        ElementBoxes stored;
        StoreElementBoxes(genes, stored, rendered.layout, scale);

        const std::vector<Call> drawn = rendered.surface.CallsOf(Kind::Rectangle);
        // Position in the list of drawn rectangles. The loops below repeat the drawing order, gene
        // by gene with exon and intron in turn, so each box is matched with the call that drew it.
        std::size_t next = 0;
        for (std::size_t g = 0; g < genes.size(); ++g) {
            const GeneStruct& gene = rendered.genes[g];
            int x = rendered.layout.m_nNameWidth;
            for (std::size_t j = 0; j < gene.m_ExonList.size(); ++j) {
                const Rect exon = rendered.boxes.Exon(g, j);
                EXPECT_EQ(exon.left, x) << gene.m_strName << " exon " << j;
                EXPECT_EQ(stored.Exon(g, j), exon) << gene.m_strName << " exon " << j;
                ASSERT_LT(next, drawn.size());
                EXPECT_EQ(drawn[next++].box, exon);
                // The next element must start at the right edge as drawn, rounding and one-pixel
                // minimum included; a position worked out afresh from the bases could leave gaps
                // or overlaps.
                x = exon.right;
                if (j < gene.m_IntronList.size()) {
                    const Rect intron = rendered.boxes.Intron(g, j);
                    EXPECT_EQ(intron.left, x) << gene.m_strName << " intron " << j;
                    EXPECT_EQ(stored.Intron(g, j), intron) << gene.m_strName << " intron " << j;
                    ASSERT_LT(next, drawn.size());
                    EXPECT_EQ(drawn[next++].box, intron);
                    x = intron.right;
                }
            }
        }
        // Every rectangle has been matched, so the render drew none that the stored boxes do not
        // know of.
        EXPECT_EQ(next, drawn.size());
    }
}

// A gene shaped like APP: 18 exons over some 289 kb, almost all of it intron.
GeneStruct LongGene() {
    return MakeGene(
        "APP",
        {198, 168, 111, 57, 168, 225, 168, 57, 81, 195, 138, 147, 141, 183, 108, 112, 100, 132},
        {30100, 9900, 40200, 15300, 4200, 29800, 1900, 33400, 12700, 6100, 17800, 2600, 39700, 5300,
         21300, 8600, 7500});
}

TEST(RenderDiagram, RulerAndCanvasFollowTheScaleTheElementsAreDrawnAt) {
    // 11%, 13%, 17%, 33% and 66% make 40 x scale a fraction (4.4, 5.2, 6.8, 13.2, 26.4 pixels a
    // unit); 10%, 25% and 100% make it whole.
    for (const float scale : {0.11f, 0.13f, 0.17f, 0.33f, 0.66f, 0.1f, 0.25f, 1.0f}) {
        DiagramSettings settings;
        settings.m_fScale = scale;
        Rendered r({LongGene()}, settings);
        const GeneStruct& gene = r.genes[0];
        // The exact width of a unit, kept as a fraction. At 11% it is 4.4 pixels; were it cut to
        // 4, the tick at 289 units would stand some 116 pixels too far left of the elements it
        // measures.
        const double perUnit = 40.0 * static_cast<double>(scale);
        const double perBp = perUnit / r.layout.m_nUnit;
        // Every tick where its reading lies at the elements' scale, to a pixel.
        const auto moves = r.surface.CallsOf(Kind::MoveTo);
        const auto lines = r.surface.CallsOf(Kind::LineTo);
        // The gene has 288,889 bases, which makes 289 units of 1,000 with the started one counted.
        const int units = gene.m_nFullLength / 1000 + 1;
        ASSERT_GT(moves.size(), static_cast<std::size_t>(units + 1)) << scale;
        for (int i = 0; i <= units; ++i) {
            EXPECT_NEAR(moves[1 + i].at.x, 128 + i * perUnit, 0.5) << scale << " tick " << i;
            EXPECT_EQ(lines[1 + i].at.x, moves[1 + i].at.x) << scale << " tick " << i;
        }
        // The row ends where the ruler reads its length; each element is rounded on its own,
        // so by at most half a pixel each.
        const Rect last = r.boxes.Exon(0, gene.m_ExonList.size() - 1);
        // One exon more than introns: 18 and 17 make 35 elements, so the row's end may differ from
        // the exact position by 17.5 pixels.
        const double elements = static_cast<double>(2 * gene.m_ExonList.size() - 1);
        EXPECT_NEAR(last.right, 128 + gene.m_nFullLength * perBp, elements / 2) << scale;
        // The picture holds the whole row and the ruler, with a unit to spare.
        const Rect fill = r.surface.CallsOf(Kind::FillSolidRect).front().box;
        EXPECT_GE(fill.right, last.right + DiagramLayout::UnitPixels(scale)) << scale;
        EXPECT_GE(fill.right, lines[0].at.x + DiagramLayout::UnitPixels(scale)) << scale;
        const DiagramPicture picture =
            DiagramPicture::Render(r.genes, r.layout, settings, DefaultNameFont());
        // The bitmap and the white fill must have the same width: a wider bitmap would keep a
        // strip that was not filled, and a narrower one would cut off the spare unit.
        EXPECT_EQ(picture.Width(), fill.right) << scale;
    }
}

TEST(ElementBoxes, ABoxNotDrawnYetIsAllZero) {
    GeneArray genes{MakeGene("a", {10, 20}, {5}), MakeGene("b", {7}, {})};
    ElementBoxes boxes;
    // Reset gives each gene as many boxes as it has exons and introns, all of them null until a
    // render or StoreElementBoxes fills them in. A gene with a single exon has no intron boxes.
    boxes.Reset(genes);
    ASSERT_EQ(boxes.GeneCount(), 2u);
    EXPECT_EQ(boxes.ExonCount(0), 2u);
    EXPECT_EQ(boxes.IntronCount(0), 1u);
    EXPECT_EQ(boxes.ExonCount(1), 1u);
    EXPECT_EQ(boxes.IntronCount(1), 0u);
    EXPECT_TRUE(boxes.Exon(0, 0).IsNull());
    EXPECT_TRUE(boxes.Exon(0, 1).IsNull());
    EXPECT_TRUE(boxes.Intron(0, 0).IsNull());
    EXPECT_TRUE(boxes.Exon(1, 0).IsNull());
}

}  // namespace

}  // namespace qv::test
