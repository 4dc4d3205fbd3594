#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QImage>
#include <QString>

#include "diagram/diagramlayout.h"
#include "picture/diagrampicture.h"
#include "diagram/diagramrenderer.h"
#include "drawing/emfpicture.h"
#include "qtdrawing/emfrecorder.h"
#include "qtdrawing/rastersurface.h"
#include "drawing/teesurface.h"
#include "export/picturefiles.h"
#include "tests/support/diagramgenes.h"
#include "tests/support/emfreader.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

using drawing::Rgb;

constexpr QRgb kWhite = 0xffffffff;

QRgb Pixel(drawing::Color c) {
    return qRgb(drawing::RedOf(c), drawing::GreenOf(c), drawing::BlueOf(c));
}

bool Dark(QRgb p) {
    return qGray(p) < 128;
}

// Lays out with the real fonts, as the pane and the command line do, and renders.
struct Picture {
    GeneArray genes;
    DiagramLayout layout;
    DiagramSettings settings;
    RenderMeasures m;
    DiagramPicture picture;
    ElementBoxes boxes;

    explicit Picture(GeneArray g, DiagramSettings s = {}) : genes(std::move(g)), settings(s) {
        drawing::RasterSurface measure({1, 1});
        EXPECT_EQ(UpdateLayout(layout, genes, true, DefaultNameFont(), measure),
                  LayoutOutcome::LaidOut);
        m = RenderMeasures::Of(layout, settings.m_fScale, DefaultNameFont(), 96);
        picture = DiagramPicture::Render(genes, layout, settings, DefaultNameFont(),
                                         DiagramPicture(), nullptr, &boxes);
    }
    QRgb At(int x, int y) const { return picture.Bitmap().pixel(x, y); }
    int RowTop(int row) const { return m.firstRowY + row * m.pitch; }
};

TEST(DiagramPicture, SizeAndFontMeasures) {
    Picture p({MakeGene("g", {1000, 1000}, {1500})});  // 3500 bp
    ASSERT_TRUE(p.picture.HasBitmap());
    ASSERT_TRUE(p.picture.IsRendered());
    // Fixedsys 12 pt stands in as a fixed-pitch face: W is 16 cells, L a sane line height.
    EXPECT_GT(p.layout.m_nLineHeight, 10);
    EXPECT_LT(p.layout.m_nLineHeight, 30);
    EXPECT_EQ(p.layout.m_nNameWidth % 16, 0);
    EXPECT_EQ(p.picture.Bitmap().width(), 40 * 37 + p.layout.m_nNameWidth);
    EXPECT_EQ(p.picture.Bitmap().height(), 4 * ((3 * p.layout.m_nLineHeight) / 2));
    EXPECT_EQ(p.picture.Width(), p.picture.Bitmap().width());
}

TEST(DiagramPicture, ExonBoxesAndIntronBarsOnTheirPixels) {
    DiagramSettings settings;
    settings.m_bShowPhase = false;
    settings.m_clrPhase1 = Rgb(200, 0, 0);
    Picture p({MakeGene("g", {100, 1000}, {250})}, settings);  // phase 100 % 3 = 1
    const QRgb exon = Pixel(settings.m_clrExon);
    const QRgb phase1 = Pixel(settings.m_clrPhase1);

    const Rect first = p.boxes.Exon(0, 0);
    const int y = p.RowTop(0);
    EXPECT_EQ(first, (Rect{p.layout.m_nNameWidth, y + p.m.exonOffset, p.layout.m_nNameWidth + 40,
                           y + p.m.exonOffset + p.m.exonHeight}));
    for (const Rect& box : {first, p.boxes.Exon(0, 1)}) {
        EXPECT_EQ(p.At(box.left, box.top), exon);
        EXPECT_EQ(p.At(box.right - 1, box.top), exon);
        EXPECT_EQ(p.At(box.left, box.bottom - 1), exon);
        EXPECT_EQ(p.At(box.right - 1, box.bottom - 1), exon);
        EXPECT_EQ(p.At(box.left, box.top - 1), kWhite);
        EXPECT_EQ(p.At(box.left, box.bottom), kWhite);
    }
    // The first column past the first exon: the bar's rows only.
    EXPECT_EQ(p.At(first.right, first.top), kWhite);
    EXPECT_EQ(p.At(first.right, first.bottom - 1), kWhite);
    const Rect bar = p.boxes.Intron(0, 0);
    EXPECT_EQ(bar.left, first.right);
    EXPECT_EQ(bar.Width(), 100);
    for (int row = bar.top; row < bar.bottom; ++row) {
        EXPECT_EQ(p.At(bar.left, row), phase1);
        EXPECT_EQ(p.At(bar.right - 1, row), phase1);
    }
    EXPECT_EQ(p.At(bar.left + 50, bar.top - 1), kWhite);
    EXPECT_EQ(p.At(bar.left + 50, bar.bottom), kWhite);
    // The last exon ends the row; the column after it is white.
    const Rect last = p.boxes.Exon(0, 1);
    EXPECT_EQ(last.left, bar.right);
    EXPECT_EQ(p.At(last.right, last.top + 1), kWhite);
}

TEST(DiagramPicture, RulerTicksReachTheirEnds) {
    Picture p({MakeGene("g", {3000}, {})});
    const int W = p.layout.m_nNameWidth;
    for (int i : {0, 1, 15, 30}) {
        const int x = W + i * 40;
        EXPECT_TRUE(Dark(p.At(x, p.m.topRulerY - p.m.tickHeight))) << "tick " << i << " top";
        EXPECT_TRUE(Dark(p.At(x, p.m.topRulerY))) << "tick " << i << " on the line";
        EXPECT_FALSE(Dark(p.At(x, p.m.topRulerY - p.m.tickHeight - 2))) << "tick " << i << " stops";
    }
    EXPECT_TRUE(Dark(p.At(W + 20, p.m.topRulerY)));  // the line between ticks
    EXPECT_FALSE(Dark(p.At(W + 20, p.m.topRulerY - p.m.tickHeight)));
    // The bottom ruler one line below the last row's pitch.
    const int bottom = p.RowTop(1) + p.layout.m_nLineHeight;
    EXPECT_TRUE(Dark(p.At(W + 20, bottom)));
    EXPECT_TRUE(Dark(p.At(W + 40, bottom - p.m.tickHeight)));
}

// Columns of the dark pixels in rows [top, bottom) and columns [left, right).
std::pair<int, int> DarkColumns(const QImage& image, int left, int right, int top, int bottom) {
    int lo = right;
    int hi = -1;
    for (int y = std::max(0, top); y < bottom; ++y) {
        for (int x = std::max(0, left); x < right; ++x) {
            if (Dark(image.pixel(x, y))) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
    }
    return {lo, hi};
}

TEST(DiagramPicture, PhaseDigitSitsAboveTheBarByAlignment) {
    // An exon of 101 bp (40 px), then an intron of 500 bp (200 px): phase 2.
    for (int align : {0, 1, 2}) {
        DiagramSettings settings;
        settings.m_nPhaseAlign = align;
        Picture p({MakeGene("g", {101, 200}, {500})}, settings);
        const Rect bar = p.boxes.Intron(0, 0);
        const int digitBottom = bar.top - 1;
        // The digit's rows only: the top ruler's labels lie further up in these columns.
        const int digitTop = digitBottom - 14;
        const auto [lo, hi] =
            DarkColumns(p.picture.Bitmap(), bar.left, bar.right, digitTop, digitBottom);
        ASSERT_LE(lo, hi) << "no digit drawn, alignment " << align;
        EXPECT_LT(hi - lo, 12);
        if (align == 0) {
            EXPECT_GE(lo, bar.left + 1);
            EXPECT_LE(lo, bar.left + 4);
        } else if (align == 1) {
            EXPECT_NEAR((lo + hi) / 2.0, bar.left + 100, 3.0);
        } else {
            EXPECT_LE(hi, bar.right - 2);
            EXPECT_GE(hi, bar.right - 5);
        }
        // Nothing dark at or below the digit's bottom edge, above the bar.
        EXPECT_EQ(DarkColumns(p.picture.Bitmap(), bar.left, bar.right, digitBottom, bar.top).second,
                  -1);
        // The digit is dark ink of some height above that edge.
        EXPECT_GE(DarkColumns(p.picture.Bitmap(), bar.left, bar.right, digitBottom - 3, digitBottom)
                      .second,
                  0);
    }
    // Phase display off: the stretch above the bar stays white.
    DiagramSettings off;
    off.m_bShowPhase = false;
    Picture p({MakeGene("g", {101, 200}, {500})}, off);
    const Rect bar = p.boxes.Intron(0, 0);
    EXPECT_EQ(DarkColumns(p.picture.Bitmap(), bar.left, bar.right, bar.top - 14, bar.top).second,
              -1);
}

TEST(DiagramPicture, LongNamesAreClippedToFourteenCapitals) {
    Picture p({MakeGene("AAAAAAAAAAAAAAAAAAAAAAAA", {1000}, {}), MakeGene("AB", {1000}, {})});
    const int cell = p.layout.m_nNameWidth / 16;
    const int clip = cell * 14;
    const int y = p.RowTop(0);
    const auto [lo, hi] =
        DarkColumns(p.picture.Bitmap(), 0, p.layout.m_nNameWidth, y, y + p.layout.m_nLineHeight);
    EXPECT_GE(lo, 0);
    EXPECT_LT(hi, clip);
    EXPECT_GE(hi, clip - cell);  // the fourteenth A still shows
    const auto shortName = DarkColumns(p.picture.Bitmap(), 0, p.layout.m_nNameWidth, p.RowTop(1),
                                       p.RowTop(1) + p.layout.m_nLineHeight);
    EXPECT_LT(shortName.second, 2 * cell);
}

TEST(DiagramPicture, ExposedPartRendersTheSamePixels) {
    GeneArray genes = MakeGenes(60, 8);
    genes[7].m_strName = "a-name-longer-than-the-clip-box";
    DiagramSettings settings;
    settings.m_nPhaseAlign = 1;
    Picture whole(genes, settings);
    ASSERT_TRUE(whole.picture.HasBitmap());
    const QImage& full = whole.picture.Bitmap();
    const Rect bands[] = {
        {0, 0, full.width(), 50},                              // the top ruler
        {0, 100, full.width(), 173},                           // rows cut mid-way
        {150, 300, 411, 377},                                  // a block inside the rows
        {0, full.height() - 40, full.width(), full.height()},  // the bottom ruler
        {full.width() - 30, 0, full.width(), full.height()},   // a strip at the right
    };
    for (const Rect& band : bands) {
        drawing::RasterSurface part({band.Width(), band.Height()}, {band.left, band.top});
        RenderDiagram(part, genes, whole.layout, settings, DefaultNameFont(), band);
        const QImage expected = full.copy(band.left, band.top, band.Width(), band.Height());
        int differing = 0;
        for (int y = 0; y < band.Height(); ++y) {
            for (int x = 0; x < band.Width(); ++x) {
                differing += part.Image().pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "band " << band.left << "," << band.top;
    }
}

TEST(DiagramPicture, BitmapLimit) {
    const struct {
        std::int64_t w, h;
        bool fits;
    } cases[] = {{1, 1, true},        {32767, 4096, true},  {4096, 32767, true}, {32768, 1, false},
                 {1, 32768, false},   {32767, 4097, false}, {0, 100, false},     {100, 0, false},
                 {16384, 8192, true}, {1, 540000, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(DiagramPicture::BitmapFits(c.w, c.h), c.fits) << c.w << " x " << c.h;
    }
}

TEST(DiagramPicture, TwentyThousandGenesGetTheirBoxesAndARecordingWhenAsked) {
    GeneArray genes = MakeGenes(20000, 10);
    Picture p(std::move(genes));
    EXPECT_GT(p.picture.Height(), 500000);
    EXPECT_FALSE(p.picture.HasBitmap());
    ASSERT_TRUE(p.picture.IsRendered());
    // Every element got its box, the last row too.
    EXPECT_EQ(p.boxes.Exon(19999, 0).top, p.RowTop(19999) + p.m.exonOffset);
    EXPECT_EQ(p.boxes.Intron(19999, 8).bottom,
              p.RowTop(19999) + p.m.intronOffset + p.m.intronHeight);

    const drawing::EmfPicture recording =
        DiagramPicture::Record(p.genes, p.layout, p.settings, DefaultNameFont());
    const EmfRecords emf = ReadEmfRecords(recording.Bytes());
    ASSERT_TRUE(emf.error.empty()) << emf.error;
    ASSERT_FALSE(emf.records.empty());
    EXPECT_EQ(emf.records.front().type, 1u);  // header
    EXPECT_EQ(emf.records.back().type, 14u);  // end of file
    // Bounds of the header cover the whole diagram.
    const Rect bounds = emf.records.front().RectAt(8);
    EXPECT_GE(bounds.bottom, p.picture.Height() - 2);
    // Size per drawing call (19 boxes and bars, 9 digits and a name per row): a guard against
    // a render that re-creates objects it does not need; bench/README.md has the figures.
    const double perCall = static_cast<double>(recording.Bytes().size()) / (20000.0 * (19 + 9 + 1));
    EXPECT_LT(perCall, 200.0);

    TempDir dir;
    EXPECT_FALSE(
        SaveRaster(p.picture.Bitmap(), QString::fromStdString((dir / "big.png").string())));
    EXPECT_FALSE(std::filesystem::exists(dir / "big.png"));
    ASSERT_TRUE(SaveEmf(recording, QString::fromStdString((dir / "big.emf").string())));
    EXPECT_EQ(std::filesystem::file_size(dir / "big.emf"), recording.Bytes().size());
}

// The render makes the bitmap alone and Save as EMF records apart: the two are still one
// drawing, call for call as a render into both at once makes them.
TEST(DiagramPicture, RecordingWhenAskedIsTheDrawingOfTheBitmap) {
    DiagramSettings settings;
    settings.m_nPhaseAlign = 2;
    Picture p(MakeGenes(40, 6), settings);
    ASSERT_TRUE(p.picture.HasBitmap());
    drawing::RasterSurface raster(
        {static_cast<int>(p.picture.Width()), static_cast<int>(p.picture.Height())});
    drawing::EmfRecorder recorder;
    drawing::TeeSurface both(raster, recorder);
    RenderDiagram(both, p.genes, p.layout, p.settings, DefaultNameFont());
    EXPECT_EQ(raster.Image(), p.picture.Bitmap());
    EXPECT_EQ(DiagramPicture::Record(p.genes, p.layout, p.settings, DefaultNameFont()).Bytes(),
              recorder.Close().Bytes());
}

TEST(DiagramPicture, NothingToDrawIsAnEmptyPicture) {
    GeneArray genes{MakeGene("g", {10}, {})};
    const DiagramPicture picture =
        DiagramPicture::Render(genes, DiagramLayout{}, DiagramSettings{}, DefaultNameFont());
    EXPECT_FALSE(picture.HasBitmap());
    EXPECT_FALSE(picture.IsRendered());
}

}  // namespace

}  // namespace qv::test
