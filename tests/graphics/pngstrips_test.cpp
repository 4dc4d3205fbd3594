/*
 * Checks that a picture written to PNG or TIFF strip by strip holds the same pixels as one
 * rendered in a single piece, and that a failed write leaves the old file alone. Diagram lays out
 * its genes once, then hands out a source that renders whichever rows the writer asks for. The
 * saved files are read back through Qt and compared with a whole DiagramPicture where one bitmap
 * can hold it, or with a partial render where it cannot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <QImage>
#include <QImageReader>
#include <QString>

#include "diagram/diagramlayout.h"
#include "picture/diagrampart.h"
#include "picture/diagrampicture.h"
#include "diagram/diagramrenderer.h"
#include "qtdrawing/rastersurface.h"
#include "export/picturefiles.h"
#include "export/pngstripwriter.h"
#include "export/tiffstripwriter.h"
#include "tests/support/diagramgenes.h"
#include "tests/support/tempdir.h"

namespace qv::test {
namespace {

QString PathOf(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QImage ReadBack(const std::filesystem::path& path) {
    QImageReader reader(PathOf(path));
    reader.setAllocationLimit(0);  // the pictures here are larger than the reader's default
    // The decoder picks its own pixel format, and two QImages of different formats do not compare
    // equal, so both sides of a comparison are brought to RGB32.
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

struct Diagram {
    GeneArray genes;
    DiagramLayout layout;
    DiagramSettings settings;

    explicit Diagram(GeneArray g) : genes(std::move(g)) {
        // Layout needs a surface only to measure text, so a single pixel is enough.
        drawing::RasterSurface measure({1, 1});
        EXPECT_EQ(UpdateLayout(layout, genes, true, DefaultNameFont(), measure),
                  LayoutOutcome::LaidOut);
    }
    int Width() const { return static_cast<int>(layout.Width(settings.m_fScale)); }
    int Height() const { return static_cast<int>(layout.Height(genes.size())); }
    // The returned source captures this object by pointer, so the Diagram must stay alive and in
    // place until the writer has finished.
    qv::StripSource Strips() {
        return [this](int top, int rows) {
            return RenderDiagramPart(genes, layout, settings, DefaultNameFont(),
                                     Rect{0, top, Width(), top + rows});
        };
    }
};

// The tallest document whose diagram still fits one bitmap.
GeneArray GenesJustUnderTheLimit() {
    GeneArray probe = MakeGenes(1, 5);
    Diagram one(std::move(probe));
    const int pitch = (3 * one.layout.m_nLineHeight) / 2;
    // The rows alone would allow this many genes, but the rulers take height too, so the loop
    // steps down to the first count that BitmapFits accepts. The width comes from the one-gene
    // probe.
    int count = static_cast<int>(DiagramPicture::kMaxBitmapSide / pitch);
    while (count > 1 && !DiagramPicture::BitmapFits(one.Width(), one.layout.Height(count))) {
        --count;
    }
    return MakeGenes(count, 5);
}

// Strips of an odd height cut through rows, names, digits and the bottom ruler: the file
// must still hold exactly the whole render's pixels.
TEST(PngStrips, StripsEqualTheWholePictureJustUnderTheBitmapLimit) {
    Diagram d(GenesJustUnderTheLimit());
    // Guards the helper above: a count stepped down too far would leave the picture well short of
    // the limit and this test would prove less.
    ASSERT_GT(d.Height(), DiagramPicture::kMaxBitmapSide - 40);
    const DiagramPicture whole =
        DiagramPicture::Render(d.genes, d.layout, d.settings, DefaultNameFont());
    ASSERT_TRUE(whole.HasBitmap());

    TempDir dir;
    const auto stripped = dir / "strips.png";
    ASSERT_TRUE(qv::SavePngInStrips(PathOf(stripped), d.Width(), d.Height(), 977, d.Strips()));
    const auto saved = dir / "whole.png";
    ASSERT_TRUE(SaveRaster(whole.Bitmap(), PathOf(saved)));

    const QImage fromStrips = ReadBack(stripped);
    ASSERT_EQ(fromStrips.size(), whole.Bitmap().size());
    EXPECT_TRUE(fromStrips == whole.Bitmap().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(fromStrips == ReadBack(saved));
}

// Past the bitmap limit the strips are the only picture: their rows match a render of the
// same rows, and the last rows hold the last gene and the bottom ruler.
TEST(PngStrips, ATallerDiagramIsWrittenWhole) {
    Diagram d(MakeGenes(1500, 3));
    ASSERT_FALSE(DiagramPicture::BitmapFits(d.Width(), d.Height()));
    TempDir dir;
    const auto path = dir / "tall.png";
    ASSERT_TRUE(qv::SavePngInStrips(PathOf(path), d.Width(), d.Height(),
                                    qv::StripRowsFor(d.Width()), d.Strips()));
    const QImage back = ReadBack(path);
    ASSERT_EQ(back.size(), QSize(d.Width(), d.Height()));
    const int bottom = d.Height() - 300;
    const QImage expected = RenderDiagramPart(d.genes, d.layout, d.settings, DefaultNameFont(),
                                              Rect{0, bottom, d.Width(), d.Height()});
    EXPECT_TRUE(back.copy(0, bottom, d.Width(), 300) == expected);
    ElementBoxes boxes;
    StoreElementBoxes(d.genes, boxes, d.layout, d.settings.m_fScale);
    const Rect last = boxes.Exon(d.genes.size() - 1, 0);
    // A point just inside the first exon of the last gene must have the exon colour, which shows
    // that the end of the file is in its place.
    EXPECT_EQ(back.pixel(last.left + 1, last.top + 1), qRgb(0, 132, 0));
}

TEST(PngStrips, TiffStripsEqualTheWholePictureToo) {
    Diagram d(MakeGenes(60, 4));
    const DiagramPicture whole =
        DiagramPicture::Render(d.genes, d.layout, d.settings, DefaultNameFont());
    ASSERT_TRUE(whole.HasBitmap());
    TempDir dir;
    const auto path = dir / "strips.tif";
    // An older file stands at the target path, so the save has to replace it, and its .part file
    // must be gone afterwards.
    WriteFileBytes(path, "old");
    ASSERT_TRUE(SaveTiffInStrips(PathOf(path), d.Width(), d.Height(), 97, d.Strips()));
    QImageReader reader(PathOf(path));
    // Without this the reader may go by the .tif ending; the format reported next has to come from
    // the bytes written.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), "tiff");
    EXPECT_TRUE(reader.read().convertToFormat(QImage::Format_RGB32) ==
                whole.Bitmap().convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(std::filesystem::exists(dir / "strips.tif.part"));
}

TEST(PngStrips, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const auto path = dir / "old.png";
    WriteFileBytes(path, "old");
    // A source that hands over the wrong number of rows.
    const qv::StripSource wrong = [](int, int rows) {
        // Asked for 30 rows, it returns 31, so the save must fail.
        return QImage(10, rows + 1, QImage::Format_RGB32);
    };
    EXPECT_FALSE(qv::SavePngInStrips(PathOf(path), 10, 100, 30, wrong));
    // Here the strips are right but the folder does not exist, so the output file cannot be
    // opened.
    EXPECT_FALSE(
        qv::SavePngInStrips(PathOf(dir / "missing" / "x.png"), 10, 10, 10, [](int, int rows) {
            QImage strip(10, rows, QImage::Format_RGB32);
            strip.fill(Qt::white);
            return strip;
        }));
    EXPECT_EQ(ReadFileBytes(path), "old");
    // One entry, old.png: neither failure leaves a partial file behind or creates the missing
    // folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(PngStrips, StripRowsKeepAStripNear32Megabytes) {
    // A row of 800 pixels takes 3,200 bytes at 4 bytes a pixel, which gives 10,485 rows a strip. A
    // row of 2^30 pixels is larger than a strip by itself, so the count is held at 1 instead of
    // dropping to 0.
    EXPECT_EQ(qv::StripRowsFor(800), (32 << 20) / 3200);
    EXPECT_EQ(qv::StripRowsFor(1 << 30), 1);
    EXPECT_GE(qv::StripRowsFor(0), 1);
}

}  // namespace
}  // namespace qv::test
