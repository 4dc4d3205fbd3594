#include <gtest/gtest.h>

#include <array>

#include <QImage>

#include "diagram/diagramlegend.h"
#include "diagram/diagramrenderer.h"
#include "diagram/figurelayout.h"
#include "diagram/phasestyle.h"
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
    qv::ApplyPhaseStyle(sample.settings, qv::PhaseStyle::ColourBlindSafe);
    const QImage image = qv::RenderBitmap(sample.Source(With(true, false)), 1.0, 96);
    const RenderMeasures m = RenderMeasures::Of(sample.layout, 1.0f, sample.nameFont, 96);
    drawing::RasterSurface measure({1, 1});
    const qv::LegendLayout legend =
        qv::LayOutLegend(measure, sample.layout, sample.genes.size(), m);
    ASSERT_EQ(image.height(), sample.layout.Height(sample.genes.size()) + legend.height);
    const std::array<drawing::Color, 3> trio = qv::ColourBlindSafePhaseColors();
    // The trio differs from the grey defaults and within itself.
    EXPECT_NE(trio[0], DiagramSettings{}.m_clrPhase0);
    EXPECT_NE(trio[0], trio[1]);
    EXPECT_NE(trio[1], trio[2]);
    EXPECT_NE(trio[0], trio[2]);
    const int centre = static_cast<int>(legend.top) + m.exonOffset + m.exonHeight / 2;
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

TEST(FigureMarks, AFigureHasTheWindowsColoursWithOrWithoutALegend) {
    // The defaults (one grey) and colours of the user's own: the figure's rows are the pane's.
    for (const drawing::Color phase1 : {DiagramSettings{}.m_clrPhase1, drawing::Rgb(200, 0, 0)}) {
        FigureSample sample;
        sample.settings.m_clrPhase1 = phase1;
        const QImage pane = sample.PaneBitmap();
        const QImage figure = qv::RenderBitmap(sample.Source(With(true, false)), 1.0, 96);
        ASSERT_GT(figure.height(), pane.height());
        EXPECT_EQ(
            figure.copy(0, 0, pane.width(), pane.height()).convertToFormat(QImage::Format_RGB32),
            pane.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(FigureMarks, ArrowAfterTheLastExonPointsAlongTheStrand) {
    FigureSample sample;
    const QImage image = qv::RenderBitmap(sample.Source(With(false, true)), 1.0, 96);
    const RenderMeasures m = RenderMeasures::Of(sample.layout, 1.0f, sample.nameFont, 96);
    const int half = std::max(2, m.exonHeight / 4);
    const int length = std::max(6, m.exonHeight);
    ElementBoxes boxes;
    StoreElementBoxes(sample.genes, boxes, sample.layout, 1.0f);
    for (std::size_t g = 0; g < sample.genes.size(); ++g) {
        const GeneStruct& gene = sample.genes[g];
        const Rect& last = boxes.Exon(g, gene.m_ExonList.size() - 1);
        const int centre = last.top + m.exonHeight / 2;
        const int from = last.right + 3;
        const int to = from + length;
        // The shaft, and the gap that keeps it off the exon.
        EXPECT_EQ(At(image, (from + to) / 2, centre), kBlack) << gene.m_strName;
        EXPECT_EQ(At(image, last.right + 1, centre), qRgb(255, 255, 255)) << gene.m_strName;
        // The row is drawn 5' to 3' whatever the strand, so the head is on the right: its
        // strokes reach `half` up and down a few pixels back from the tip, and nothing does
        // at the shaft's start.
        const int back = to - (half - 1);
        EXPECT_EQ(At(image, back, centre - half + 1), kBlack) << gene.m_strName;
        EXPECT_EQ(At(image, back, centre + half - 1), kBlack) << gene.m_strName;
        EXPECT_EQ(At(image, from + 1, centre - half + 1), qRgb(255, 255, 255)) << gene.m_strName;
        // The strand is written after the arrow.
        int dark = 0;
        for (int x = to + 2; x < to + 2 + 3 * length && x < image.width(); ++x) {
            for (int y = centre - half; y <= centre + half; ++y) {
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 0) << gene.m_strName;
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
