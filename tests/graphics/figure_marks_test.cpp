#include <gtest/gtest.h>

#include <array>

#include <QImage>

#include "diagram/diagramlegend.h"
#include "diagram/diagramrenderer.h"
#include "diagram/figurelayout.h"
#include "diagram/strandmarks.h"
#include "qtdrawing/rastersurface.h"
#include "export/figurefiles.h"
#include "tests/support/figuresample.h"

namespace qv::test {

namespace {

using qv::RenderOptions;

constexpr QRgb kBlack = 0xff000000u;

QRgb Rgb(drawing::Color color) {
    return qRgb(drawing::RedOf(color), drawing::GreenOf(color), drawing::BlueOf(color));
}

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xff000000u;
}

RenderOptions With(bool legend, bool strand) {
    RenderOptions options;
    options.legend = legend;
    options.strandMarks = strand;
    return options;
}

TEST(FigureMarks, LegendKeysShowTheColoursTheRowsUse) {
    FigureSample sample;
    const QImage image = qv::RenderBitmap(sample.Source(With(true, false)), 1.0, 96);
    const RenderMeasures m = RenderMeasures::Of(sample.layout, 1.0f, sample.nameFont, 96);
    drawing::RasterSurface measure({1, 1});
    const qv::LegendLayout legend =
        qv::LayOutLegend(measure, sample.layout, sample.genes.size(), m);
    ASSERT_EQ(image.height(), sample.layout.Height(sample.genes.size()) + legend.height);
    const std::array<drawing::Color, 3> trio = qv::PhaseColors(sample.settings, With(true, false));
    // The trio differs from the grey defaults and within itself.
    EXPECT_NE(trio[0], sample.settings.m_clrPhase0);
    EXPECT_NE(trio[0], trio[1]);
    EXPECT_NE(trio[1], trio[2]);
    EXPECT_NE(trio[0], trio[2]);
    const int centre = static_cast<int>(legend.top) + m.exonOffset + m.E / 2;
    for (int key = 0; key < qv::LegendLayout::kKeys; ++key) {
        const int x = legend.swatchLeft[static_cast<std::size_t>(key)] + legend.swatchWidth / 2;
        const QRgb expected =
            Rgb(key == 0 ? sample.settings.m_clrExon : trio[static_cast<std::size_t>(key - 1)]);
        EXPECT_EQ(At(image, x, centre), expected) << "key " << key;
        EXPECT_EQ(At(image, legend.swatchLeft[static_cast<std::size_t>(key)] - 1, centre),
                  qRgb(255, 255, 255))
            << "key " << key;
    }
    // Every intron of every row in its phase's colour of the trio.
    ElementBoxes boxes;
    StoreElementBoxes(sample.genes, boxes, sample.layout, 1.0f);
    for (std::size_t g = 0; g < sample.genes.size(); ++g) {
        const GeneStruct& gene = sample.genes[g];
        for (std::size_t j = 0; j < gene.m_IntronList.size(); ++j) {
            const Intron& intron = gene.m_IntronList[j];
            const Rect& bar = boxes.Intron(g, j);
            EXPECT_EQ(At(image, (bar.left + bar.right) / 2, bar.top),
                      Rgb(trio[static_cast<std::size_t>(intron.m_nPhase % 3)]))
                << gene.m_strName;
        }
    }
}

TEST(FigureMarks, ColoursTheUserChoseStayWithTheLegend) {
    FigureSample sample;
    sample.settings.m_clrPhase1 = drawing::Rgb(200, 0, 0);
    const std::array<drawing::Color, 3> colors =
        qv::PhaseColors(sample.settings, With(true, false));
    EXPECT_EQ(colors[0], sample.settings.m_clrPhase0);
    EXPECT_EQ(colors[1], drawing::Rgb(200, 0, 0));
    // Without a legend the defaults are kept too: the pane's picture does not change.
    FigureSample plain;
    EXPECT_EQ(qv::PhaseColors(plain.settings, With(false, true))[2], plain.settings.m_clrPhase2);
}

TEST(FigureMarks, ArrowAfterTheLastExonPointsAlongTheStrand) {
    FigureSample sample;
    const QImage image = qv::RenderBitmap(sample.Source(With(false, true)), 1.0, 96);
    const RenderMeasures m = RenderMeasures::Of(sample.layout, 1.0f, sample.nameFont, 96);
    const int half = std::max(2, m.E / 4);
    const int length = std::max(6, m.E);
    ElementBoxes boxes;
    StoreElementBoxes(sample.genes, boxes, sample.layout, 1.0f);
    for (std::size_t g = 0; g < sample.genes.size(); ++g) {
        const GeneStruct& gene = sample.genes[g];
        const Rect& last = boxes.Exon(g, gene.m_ExonList.size() - 1);
        const int centre = last.top + m.E / 2;
        const int from = last.right + 3;
        const int to = from + length;
        const bool reverse = qv::IsReverseStrand(gene);
        // The shaft, and the gap that keeps it off the exon.
        EXPECT_EQ(At(image, (from + to) / 2, centre), kBlack) << gene.m_strName;
        EXPECT_EQ(At(image, last.right + 1, centre), qRgb(255, 255, 255)) << gene.m_strName;
        // The head's strokes open away from the tip: at the tip's end they reach `half` up
        // and down a few pixels back, at the other end nothing does.
        const int tip = reverse ? from : to;
        const int step = reverse ? 1 : -1;
        const int back = tip + step * (half - 1);
        const int other = reverse ? to : from;
        EXPECT_EQ(At(image, back, centre - half + 1), kBlack) << gene.m_strName;
        EXPECT_EQ(At(image, back, centre + half - 1), kBlack) << gene.m_strName;
        EXPECT_EQ(At(image, other - step, centre - half + 1), qRgb(255, 255, 255))
            << gene.m_strName;
    }
    // Forward and reverse genes both occur in the sample.
    EXPECT_FALSE(qv::IsReverseStrand(sample.genes[0]));
    EXPECT_TRUE(qv::IsReverseStrand(sample.genes[1]));
}

TEST(FigureMarks, FitNamesWidensTheColumnToTheLongestName) {
    FigureSample sample;
    RenderOptions options;
    options.fitNames = true;
    const DiagramLayout fitted = qv::FigureLayoutOf(sample.Source(options));
    drawing::RasterSurface measure({1, 1});
    measure.SelectFont(sample.nameFont);
    const int longest = measure.GetTextExtent("At1g01010.1_long_isoform_name").cx;
    EXPECT_EQ(fitted.m_nNameWidth, longest + measure.GetTextExtent("AA").cx);
    // Short names leave the pane's column as it is.
    sample.genes.erase(sample.genes.begin() + 3);
    EXPECT_EQ(qv::FigureLayoutOf(sample.Source(options)).m_nNameWidth, sample.layout.m_nNameWidth);
}

}  // namespace

}  // namespace qv::test
