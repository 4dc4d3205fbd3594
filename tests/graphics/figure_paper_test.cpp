/*
 * Checks figures made for paper, from reading lengths, point sizes and page names, through the
 * choice of ruler steps and the fit of a gene diagram to a width, to the saved files. The layout
 * tests call FitPaperFigure on a grid of 720 dots an inch, then replay its result through
 * RenderDiagram into a call log, so that boxes and texts are compared as numbers and not as
 * pixels. The file tests save a PNG, an SVG or a PDF into a temporary directory and read it back
 * with QImage, a regular expression or poppler's pdfinfo and pdftotext, which those tests need
 * installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include "common/paperlength.h"
#include "diagram/diagramrenderer.h"
#include "diagram/rulerticks.h"
#include "qtdrawing/rastersurface.h"
#include "drawing/teesurface.h"
#include "export/paperfigure.h"
#include "export/rasterlimits.h"
#include "tests/support/calllogsurface.h"
#include "tests/support/diagramgenes.h"
#include "tests/support/figuresample.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;
using Kind = CallLogSurface::Kind;
using qv::FigureFormat;
using qv::PaperFigure;
using qv::PaperRequest;

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Ten genes of human proportions: an 18-exon gene over 289 kb, short and long ones, one on
// and a name far longer than a column.
GeneArray PaperGenes() {
    GeneArray genes;
    // The 18 exons are 2,489 bases and the 17 introns between them 286,400, so the row is 288,889
    // long and nearly all intron. It is the longest gene here and sets the kb or Mb labels
    // expected of the rulers.
    genes.push_back(MakeGene(
        "APP",
        {198, 168, 111, 57, 168, 225, 168, 57, 81, 195, 138, 147, 141, 183, 108, 112, 100, 132},
        {30100, 9900, 40200, 15300, 4200, 29800, 1900, 33400, 12700, 6100, 17800, 2600, 39700, 5300,
         21300, 8600, 7500}));
    genes.push_back(MakeGene("SOD1", {72, 97, 70, 118, 108}, {1200, 4100, 900, 2300}));
    // The tests find this gene by its index, 2, and APP by 0, so new genes belong at the end. Its
    // 80-base intron is shorter than the cap of 150 used below and must keep its true width.
    genes.push_back(MakeGene("fgenesh1_pg.C_chr_1000001_and_more", {300, 450}, {80}));
    for (int g = 0; g < 7; ++g) {
        // Each of these has one 40-base intron between two long ones: for g = 0 they are 3000, 40
        // and 12000. Rows thus hold both introns that a cap shortens and introns that it leaves
        // alone.
        genes.push_back(MakeGene("gene" + std::to_string(g), {120 + g * 10, 90, 200, 150},
                                 {3000 * (g + 1), 40, 12000 + 500 * g}));
    }
    return genes;
}

TEST(PaperLength, ReadsEachUnitAndRefusesTheRest) {
    using Unit = PaperLength::Unit;
    const struct {
        const char* text;
        bool ok;
        Unit unit;
        double mm;  // at 300 dpi for pixels
    } cases[] = {
        {"180mm", true, Unit::Mm, 180},  {"18cm", true, Unit::Cm, 180},
        {"7in", true, Unit::In, 177.8},  {"510.236pt", true, Unit::Pt, 180},
        {"2126px", true, Unit::Px, 180}, {"85MM", true, Unit::Mm, 85},
        {"0.5in", true, Unit::In, 12.7}, {"180", false, Unit::Mm, 0},
        {"mm", false, Unit::Mm, 0},      {"-5mm", false, Unit::Mm, 0},
        {"0mm", false, Unit::Mm, 0},     {"180 mm", false, Unit::Mm, 0},
        {"180km", false, Unit::Mm, 0},   {"", false, Unit::Mm, 0},
    };
    for (const auto& c : cases) {
        const std::optional<PaperLength> length = ReadPaperLength(c.text);
        ASSERT_EQ(length.has_value(), c.ok) << c.text;
        if (length) {
            EXPECT_EQ(length->unit, c.unit) << c.text;
            // The resolution matters to the pixel case alone: 2,126 / 300 x 25.4 is 180.001 mm.
            // That and 510.236pt, also a rounded figure, are why the comparison has a tolerance.
            EXPECT_NEAR(length->Millimetres(300), c.mm, 0.01) << c.text;
        }
    }
    // A column of 180 mm at 300 dpi is 2,125.98 dots: 2,126 whole ones.
    EXPECT_EQ(ReadPaperLength("180mm")->Dots(300), 2126);
    // 85 / 25.4 x 600 is 2,007.87, so dots are rounded to the nearest whole one and not cut down.
    EXPECT_EQ(ReadPaperLength("85mm")->Dots(600), 2008);
    // A point size may leave out its unit, unlike a paper length, where a bare 180 is refused. A
    // well-formed size can still be refused for being too small, as 1pt is.
    EXPECT_EQ(ReadPointSize("8pt"), 8.0);
    EXPECT_EQ(ReadPointSize("7.5"), 7.5);
    EXPECT_FALSE(ReadPointSize("1pt"));
    EXPECT_FALSE(ReadPointSize("8px"));
    EXPECT_EQ(ReadPaperPage("A4")->widthMm, 210.0);
    EXPECT_EQ(ReadPaperPage("letter")->heightMm, 279.4);
    EXPECT_FALSE(ReadPaperPage("a5"));
}

TEST(RulerTicks, StepsOfOneTwoFiveInTheUnitThatReads) {
    // Labels measured as 6 pixels a character, 6 pixels apart at least.
    const LabelWidth width = [](std::string_view text) {
        // A fixed width for each character keeps fonts out of the sums. At 60 pixels for 289 kb, a
        // step of 100 kb is 20.8 pixels; three-character labels are 18 wide, which leaves less
        // than the 6 pixels of gap, so the step must go up to 200 kb.
        return static_cast<int>(text.size()) * 6;
    };
    const struct {
        std::int64_t length;
        double pixelsPerBp;
        std::int64_t step;
        const char* unit;
        const char* lastLabel;
    } cases[] = {
        {289000, 1000.0 / 289000, 50000, "kb", "250 kb"},  // a gene over a 1000-pixel ruler
        {289000, 200.0 / 289000, 50000, "kb", "250 kb"},   // 35 pixels a step still do
        {289000, 60.0 / 289000, 200000, "Mb", "0.2 Mb"},   // two labels in 60 pixels
        {3500, 0.5, 500, "kb", "3.5 kb"},
        {3500, 0.05, 1000, "kb", "3 kb"},
        {95, 4.0, 10, "bp", "90 bp"},
        {2400000, 1e-3, 500000, "Mb", "2 Mb"},  // 200 kb would make 13 labels
        {1, 100.0, 1, "bp", "1 bp"},
    };
    for (const auto& c : cases) {
        const RulerTicks ticks = ChooseRulerTicks(c.length, c.pixelsPerBp, width, 6);
        EXPECT_EQ(ticks.step, c.step) << c.length << " at " << c.pixelsPerBp;
        EXPECT_STREQ(ticks.unit, c.unit) << c.length;
        const std::int64_t last = ticks.LastTick(c.length);
        // The tick is passed as its own last tick, which asks for the label with the unit: 289,000
        // at steps of 50,000 ends on 250,000, written as 250 kb.
        EXPECT_EQ(ticks.Label(last, last), c.lastLabel) << c.length;
        // The division drops the remainder and the one added is the tick at zero. The 95-base case
        // reaches the limit exactly: 95 / 10 + 1 is 10 labels.
        EXPECT_LE(c.length / ticks.step + 1, 10) << c.length;
    }
    RulerTicks kb;
    kb.divisor = 1000;
    // Only as many decimals as the number needs are written: 2500 / 1000 gives 2.5, not 2.50, and
    // 120050 keeps both of its decimals.
    EXPECT_EQ(kb.Number(2500), "2.5");
    EXPECT_EQ(kb.Number(120050), "120.05");
    // A scale bar reads in its own unit.
    EXPECT_EQ(ChooseScaleBar(0.1, 120).WithUnit(ChooseScaleBar(0.1, 120).step), "1 kb");
    // 120 pixels at 0.5 a base hold 240 bases, and the largest step of the 1-2-5 series within
    // them is 200. At 0.1 a base they hold 1,200, which gives the 1 kb above.
    EXPECT_EQ(ChooseScaleBar(0.5, 120).WithUnit(ChooseScaleBar(0.5, 120).step), "200 bp");
}

// The ruler labels a render draws, as boxes measured in the fonts drawn with.
struct LabelBox {
    // Labels of one ruler share this value, and the overlap test uses it to tell the top ruler's
    // labels from the bottom one's.
    int y;
    int left;
    int right;
    std::string text;
};

// Draws through a tee: the raster surface can measure text in real fonts while the log records
// each call. The boxes come back in drawing order, so the first and the last belong to different
// rulers when two are drawn.
std::vector<LabelBox> RulerLabels(const PaperFigure& figure, const GeneArray& genes) {
    drawing::RasterSurface measure(Size{1, 1});
    CallLogSurface log;
    drawing::TeeSurface surface(measure, log);
    RenderDiagram(surface, genes, figure.layout, figure.settings, figure.nameFont, figure.options);
    std::vector<LabelBox> boxes;
    for (const auto& call : log.CallsOf(Kind::TextOut)) {
        // Ruler labels are recognised by their alignment alone, top and centred on the tick. Other
        // text drawn with the same alignment would be taken for a label, so a change of alignment
        // in the renderer has to be followed here.
        if (call.align != (drawing::TA_TOP | drawing::TA_CENTER)) {
            continue;
        }
        // The font logged with the call is selected again for each text, because after the render
        // the surface holds whichever font was used last.
        measure.SelectFont(call.font);
        const int w = measure.GetTextExtent(call.text).cx;
        // The half is taken off once and the full width added back, so an odd width survives the
        // integer division: 35 wide at x = 100 runs from 83 to 118.
        boxes.push_back({call.at.y, call.at.x - w / 2, call.at.x - w / 2 + w, call.text});
    }
    return boxes;
}

TEST(PaperFigure, KeepsTheRowAlignmentAsked) {
    const GeneArray genes = PaperGenes();
    PaperRequest request;
    const PaperFigure byRow =
        FitPaperFigure(genes, DiagramSettings{}, RenderOptions{}, request, 720, 6000, 0);
    EXPECT_EQ(byRow.layout.m_align, qv::RowAlignment::Row);
    EXPECT_EQ(byRow.layout.m_nAlignLead, 0);
    // Only the alignment changes between the two calls, so the lead, zero for rows aligned at
    // their start, can come from nothing else.
    request.align = qv::RowAlignment::StopCodon;
    const PaperFigure byStop =
        FitPaperFigure(genes, DiagramSettings{}, RenderOptions{}, request, 720, 6000, 0);
    EXPECT_EQ(byStop.layout.m_align, qv::RowAlignment::StopCodon);
    EXPECT_GT(byStop.layout.m_nAlignLead, 0);
}

TEST(PaperFigure, TickLabelsNeverOverlapFromFortyMillimetresToTwoMetres) {
    const GeneArray genes = PaperGenes();
    for (int i = 0; i < 30; ++i) {
        // The widths grow by a constant factor of about 1.14, not by a constant amount, so that
        // narrow figures, where labels are tightest, get as many trials as wide ones. i = 0 gives
        // 40 mm and i = 29 gives 2000 mm.
        const double mm = 40.0 * std::pow(2000.0 / 40.0, i / 29.0);
        const std::int64_t px = std::llround(mm / 25.4 * 720);
        const PaperFigure figure =
            FitPaperFigure(genes, DiagramSettings{}, RenderOptions{}, PaperRequest{}, 720, px, 0);
        ASSERT_EQ(figure.size.cx, px) << mm;
        const std::vector<LabelBox> labels = RulerLabels(figure, genes);
        // This must stop the test on failure: front() and back() below need a label to exist.
        ASSERT_GE(labels.size(), 4u) << mm;  // two rulers of two labels at least
        for (const int y : {labels.front().y, labels.back().y}) {
            std::vector<LabelBox> ruler;
            std::copy_if(labels.begin(), labels.end(), std::back_inserter(ruler),
                         [y](const LabelBox& b) { return b.y == y; });
            EXPECT_LE(ruler.size(), 10u) << mm;
            // Neighbours are compared in the order they were drawn, so a pass also shows that a
            // ruler's labels run from left to right. The strict comparison refuses labels that
            // merely touch.
            for (std::size_t k = 1; k < ruler.size(); ++k) {
                EXPECT_LT(ruler[k - 1].right, ruler[k].left)
                    << mm << " mm: '" << ruler[k - 1].text << "' and '" << ruler[k].text << "'";
            }
            EXPECT_LE(ruler.back().right, figure.size.cx) << mm;
            // The last label carries the unit.
            EXPECT_TRUE(ruler.back().text.ends_with(" kb") || ruler.back().text.ends_with(" Mb"))
                << mm << ": " << ruler.back().text;
        }
    }
}

TEST(PaperFigure, RowsFitTheWidthAtTheElementsScaleAndNamesAreEllipsised) {
    const GeneArray genes = PaperGenes();
    for (const double mm : {85.0, 180.0}) {
        // Converts to the grid of 720 an inch: 85 mm become 2,409 pixels and 180 mm become 5,102.
        const std::int64_t px = std::llround(mm / 25.4 * 720);
        RenderOptions additions;
        additions.strandMarks = true;
        const PaperFigure figure =
            FitPaperFigure(genes, DiagramSettings{}, additions, PaperRequest{}, 720, px, 0);
        EXPECT_EQ(figure.size.cx, px);
        // 8-point names on a grid of 720 an inch: an em of 80 pixels.
        EXPECT_EQ(figure.nameFont.height, -80);
        drawing::RasterSurface measure(Size{1, 1});
        CallLogSurface log;
        drawing::TeeSurface surface(measure, log);
        ElementBoxes boxes;
        // The boxes are filled by the same render that is logged, so the exon positions and the
        // names checked below belong to one drawing.
        RenderDiagram(surface, genes, figure.layout, figure.settings, figure.nameFont,
                      figure.options, std::nullopt, nullptr, &boxes);
        for (std::size_t g = 0; g < genes.size(); ++g) {
            EXPECT_LE(boxes.Exon(g, genes[g].m_ExonList.size() - 1).right, px) << mm;
        }
        const auto names = log.CallsOf(Kind::ExtTextOutClipped);
        // One clipped text call per gene, in gene order, is what lets names[2] stand for genes[2]
        // below.
        ASSERT_EQ(names.size(), genes.size());
        measure.SelectFont(figure.nameFont);
        for (const auto& name : names) {
            // Every name whole or ellipsised inside its box, clear of the first exon.
            EXPECT_LE(measure.GetTextExtent(name.text).cx, name.box.Width()) << name.text;
            EXPECT_LT(name.box.right, figure.layout.m_nNameWidth);
        }
        EXPECT_EQ(names[2].text.substr(names[2].text.size() - 3), "...") << mm;
        EXPECT_EQ(names[0].text, "APP");
    }
}

// Names too long for the column: fitted in a smaller font (rows as tall as before, names
// apart and whole), or ellipsised at the size asked for.
TEST(PaperFigure, LongNamesFitInASmallerFontOrEndInAnEllipsis) {
    const GeneArray genes = PaperGenes();
    const std::int64_t px = std::llround(85.0 / 25.4 * 720);
    PaperRequest request;
    const PaperFigure cut =
        FitPaperFigure(genes, DiagramSettings{}, RenderOptions{}, request, 720, px, 0);
    request.fitLongNames = true;
    const PaperFigure fitted =
        FitPaperFigure(genes, DiagramSettings{}, RenderOptions{}, request, 720, px, 0);
    EXPECT_EQ(cut.nameFont.height, -80);
    // Heights are negative em sizes, so a greater value is a smaller font. The next check keeps
    // the fitted font above 20 pixels, which is 2 points on this grid.
    EXPECT_GT(fitted.nameFont.height, -80);  // smaller than 8 points
    EXPECT_LT(fitted.nameFont.height, -20);
    EXPECT_EQ(fitted.layout.m_nLineHeight, cut.layout.m_nLineHeight);
    // In whole numbers the limit is 2,409 x 3 / 10 = 722 pixels, so the fitted name column may
    // take at most three tenths of the figure.
    EXPECT_LE(fitted.layout.m_nNameWidth, px * 3 / 10);
    EXPECT_EQ(fitted.size.cx, px);
    for (const PaperFigure* figure : {&cut, &fitted}) {
        drawing::RasterSurface measure(Size{1, 1});
        CallLogSurface log;
        drawing::TeeSurface surface(measure, log);
        RenderDiagram(surface, genes, figure->layout, figure->settings, figure->nameFont,
                      figure->options);
        const auto names = log.CallsOf(Kind::ExtTextOutClipped);
        ASSERT_EQ(names.size(), genes.size());
        measure.SelectFont(figure->nameFont);
        for (std::size_t k = 0; k < names.size(); ++k) {
            EXPECT_LE(measure.GetTextExtent(names[k].text).cx, names[k].box.Width());
            EXPECT_LT(names[k].box.right, figure->layout.m_nNameWidth);
            if (k > 0) {
                // Neighbouring boxes may touch but not overlap, so a name in either font stays
                // clear of the rows above and below.
                EXPECT_LE(names[k - 1].box.bottom, names[k].box.top) << names[k].text;
            }
        }
        if (figure == &fitted) {
            EXPECT_EQ(names[2].text, genes[2].m_strName);
            // Centred on the row as the larger name was.
            EXPECT_GT(names[2].box.top, cut.options.nameDrop);
        } else {
            EXPECT_EQ(names[2].text.substr(names[2].text.size() - 3), "...");
        }
    }
}

TEST(PaperFigure, ShortenedIntronsAtMostTheCapAndExonsAtTrueScale) {
    const GeneArray genes = PaperGenes();
    PaperRequest request;
    request.intronCap = 150;
    const PaperFigure figure =
        FitPaperFigure(genes, DiagramSettings{}, RenderOptions{}, request, 720, 5102, 0);
    // With introns shortened, one ruler can no longer measure a whole row, so setting the cap must
    // switch on a scale bar, which holds for the parts drawn at true scale.
    ASSERT_TRUE(figure.options.scaleBar);
    const float scale = figure.settings.m_fScale;
    const int unit = figure.layout.m_nUnit;
    ElementBoxes boxes;
    CallLogSurface log;
    // The log is enough here without a measuring surface, since the checks look at boxes, pens and
    // the wording of one note, not at text widths.
    RenderDiagram(log, genes, figure.layout, figure.settings, figure.nameFont, figure.options,
                  std::nullopt, nullptr, &boxes);
    int shortened = 0;
    for (std::size_t g = 0; g < genes.size(); ++g) {
        for (std::size_t j = 0; j < genes[g].m_ExonList.size(); ++j) {
            EXPECT_EQ(boxes.Exon(g, j).Width(),
                      ElementWidth(genes[g].m_ExonList[j].m_nLength, scale, unit));
        }
        for (std::size_t j = 0; j + 1 < genes[g].m_ExonList.size(); ++j) {
            const int length = genes[g].m_IntronList[j].m_nLength;
            EXPECT_LE(boxes.Intron(g, j).Width(), ElementWidth(150, scale, unit));
            // Introns longer than the cap all get the same width, so SOD1's 1200, 4100, 900 and
            // 2300 are each drawn as 150 bases, while one of 40 keeps its own width.
            EXPECT_EQ(boxes.Intron(g, j).Width(), ElementWidth(std::min(length, 150), scale, unit));
            shortened += length > 150 ? 1 : 0;
            // The element keeps its true length for the hover and the summary.
            EXPECT_EQ(genes[g].m_IntronList[j].m_nLength, length);
        }
    }
    // Each shortened intron gets a break mark of two strokes; no ruler is drawn.
    int strokes = 0;
    for (const auto& line : log.CallsOf(Kind::LineTo)) {
        // Only strokes of the solid black pen count, so any other black line, such as a ruler's,
        // would upset the total. APP has 17 long introns, SOD1 has 4 and the seven numbered genes
        // have 2 each: 35 introns and 70 strokes.
        strokes += line.pen == drawing::Pen::Solid(drawing::Rgb(0, 0, 0)) ? 1 : 0;
    }
    EXPECT_EQ(strokes, 2 * shortened);
    bool note = false;
    for (const auto& text : log.CallsOf(Kind::TextOut)) {
        note = note || text.text.find("introns over 150 bp shortened") != std::string::npos;
    }
    EXPECT_TRUE(note);
}

TEST(ViewerLimits, WarnsPastEitherCommonLimitOnly) {
    // A side of exactly 16,384 is still allowed, and 163,840,000 pixels in all stay under the
    // other limit. The next case has 169,000,000.
    EXPECT_FALSE(ViewerLimitWarning(16384, 10000));
    EXPECT_FALSE(ViewerLimitWarning(13000, 13000));
    const auto side = ViewerLimitWarning(2040, 306740);
    ASSERT_TRUE(side);
    EXPECT_NE(side->find("2,040 x 306,740 pixels"), std::string::npos);
    EXPECT_NE(side->find("16,384 pixels a side"), std::string::npos);
    EXPECT_NE(side->find("--width"), std::string::npos);
    // Both sides are under 16,384 here, but their product of 225,000,000 is not under the limit
    // for the whole picture, so this case reaches the second message alone.
    const auto pixels = ViewerLimitWarning(15000, 15000);
    ASSERT_TRUE(pixels);
    EXPECT_NE(pixels->find("178,956,970 pixels"), std::string::npos);
}

// The files at paper size, read back by other programs.
class PaperFiles : public ::testing::Test {
protected:
    // Not const, because the test of many pages puts a longer list in its place before saving.
    GeneArray m_genes = PaperGenes();
    TempDir m_dir;

    bool Save(const std::string& name, const PaperRequest& request, FigureFormat format) {
        RenderOptions additions;
        // The legend is on for every saved file; the page test looks for its word Exon on each
        // page.
        additions.legend = true;
        return SavePaperFigure(m_genes, DiagramSettings{}, additions, request, Q(m_dir / name),
                               format);
    }
};

TEST_F(PaperFiles, BitmapIsTheWidthAtItsResolution) {
    PaperRequest request;
    request.width = ReadPaperLength("180mm");
    request.dpi = 300;
    ASSERT_TRUE(Save("fig.png", request, FigureFormat::Png));
    const QImage image(Q(m_dir / "fig.png"));
    EXPECT_EQ(image.width(), 2126);
    // The resolution is stored as 11,811 whole dots per metre, which is 299.9994 dpi, so it is
    // rounded before the comparison.
    EXPECT_EQ(std::lround(image.dotsPerMeterX() * 0.0254), 300);
    KeepForLooking(m_dir / "fig.png");
}

TEST_F(PaperFiles, SvgWidthInMillimetresWithTextAtItsPointSize) {
    PaperRequest request;
    request.width = ReadPaperLength("85mm");
    ASSERT_TRUE(Save("fig.svg", request, FigureFormat::Svg));
    std::ifstream in(m_dir / "fig.svg");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function and not a string.
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch match;
    ASSERT_TRUE(std::regex_search(svg, match,
                                  std::regex("width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\" "
                                             "viewBox=\"0 0 ([0-9]+) ([0-9]+)\"")));
    EXPECT_NEAR(std::stod(match[1]), 85.0, 0.001);
    const double mmPerUnit = std::stod(match[1]) / std::stod(match[3]);
    // Height and width must give the same millimetres per unit, or the drawing would be stretched
    // or padded when placed at its stated size.
    EXPECT_NEAR(std::stod(match[2]) / std::stod(match[4]), mmPerUnit, 1e-4);
    // 8 points is 2.822 mm: the names' 80 units of the viewBox.
    EXPECT_NE(svg.find("font-size:80px"), std::string::npos);
    EXPECT_NEAR(80 * mmPerUnit, 8 * 25.4 / 72, 0.01);
    KeepForLooking(m_dir / "fig.svg");
}

// The page size (pt) and the text's size read back by poppler.
TEST_F(PaperFiles, PdfPageAndTextSizeAsPopplerReadsThem) {
    PaperRequest request;
    request.width = ReadPaperLength("180mm");
    ASSERT_TRUE(Save("fig.pdf", request, FigureFormat::Pdf));
    std::string failure;
    const std::string info = RunProgram(QStringLiteral("pdfinfo"), {Q(m_dir / "fig.pdf")}, failure);
    // RunProgram reports trouble through this string, so it is checked before the output is
    // searched.
    ASSERT_EQ(failure, "");
    std::smatch match;
    ASSERT_TRUE(
        std::regex_search(info, match, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts")));
    EXPECT_NEAR(std::stod(match[1]), 180 / 25.4 * 72, 0.5);
    const std::string words = RunProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Q(m_dir / "fig.pdf"), "-"}, failure);
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(std::regex_search(
        words, match, std::regex("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">APP<")));
    // Poppler's box is the face's ascent and descent: the em size times their sum.
    QFont face(QStringLiteral("Liberation Sans"));
    // At 1000 pixels an em the metrics suffer little from rounding, and dividing by 1000 gives the
    // box height for each point of font size. The face has to be the one the names are drawn in,
    // or the size worked out below would be off.
    face.setPixelSize(1000);
    const QFontMetricsF metrics(face);
    const double perPoint = (metrics.ascent() + metrics.descent()) / 1000.0;
    EXPECT_NEAR((std::stod(match[2]) - std::stod(match[1])) / perPoint, 8.0, 0.5);
    KeepForLooking(m_dir / "fig.pdf");
}

TEST_F(PaperFiles, PagesOfWholeRowsEachWithItsRuler) {
    m_genes = ManyGenes(150);
    PaperRequest request;
    request.page = ReadPaperPage("a4");
    request.fontPoints = 10;
    ASSERT_TRUE(Save("pages.pdf", request, FigureFormat::Pdf));
    std::string failure;
    const std::string info =
        RunProgram(QStringLiteral("pdfinfo"), {Q(m_dir / "pages.pdf")}, failure);
    ASSERT_EQ(failure, "");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(info, match, std::regex("Pages: +([0-9]+)")));
    const int pages = std::stoi(match[1]);
    EXPECT_GE(pages, 3);
    // The paper exactly, 210 x 297 mm in points (not rounded to whole points).
    ASSERT_TRUE(std::regex_search(info, match,
                                  std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts \\(A4\\)")))
        << info;
    // 210 mm are 595.276 points and 297 mm are 841.890. A page rounded to 595 x 842 would miss by
    // 0.28 and 0.11, far more than the tolerance.
    EXPECT_NEAR(std::stod(match[1]), 210 / 25.4 * 72, 0.01);
    EXPECT_NEAR(std::stod(match[2]), 297 / 25.4 * 72, 0.01);
    int rows = 0;
    for (int page = 1; page <= pages; ++page) {
        const std::string n = std::to_string(page);
        const std::string text =
            RunProgram(QStringLiteral("pdftotext"),
                       {"-f", QString::fromStdString(n), "-l", QString::fromStdString(n),
                        Q(m_dir / "pages.pdf"), "-"},
                       failure);
        // Each page is read on its own, since a search of the whole document would be satisfied by
        // a ruler and a legend on the first page alone.
        EXPECT_NE(text.find(" kb"), std::string::npos) << "page " << page;
        EXPECT_NE(text.find("Exon"), std::string::npos) << "page " << page;
        // Matches whole words made of g and digits, such as g15, so a g within a legend word is
        // not counted as a row.
        const std::regex name("\\bg[0-9]+\\b");
        rows += static_cast<int>(
            std::distance(std::sregex_iterator(text.begin(), text.end(), name), {}));
    }
    EXPECT_EQ(rows, 150);  // every row once, none cut between pages
}

}  // namespace

}  // namespace qv::test
