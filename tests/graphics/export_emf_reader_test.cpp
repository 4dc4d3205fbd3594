/*
 * Lays out one set of genes, then produces it twice from the same layout, settings and font: drawn
 * as a bitmap and recorded as a metafile. The metafile goes through an outside converter, and the
 * resulting PNG is held against the bitmap by trimmed size and by dark pixels. The layout has to
 * succeed first, because both outputs are built from it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QImage>
#include <QString>

#include "diagram/diagramlayout.h"
#include "picture/diagrampicture.h"
#include "drawing/emfpicture.h"
#include "qtdrawing/rastersurface.h"
#include "export/picturefiles.h"
#include "tests/support/diagramgenes.h"
#include "tests/support/imagecompare.h"
#include "tests/support/libreofficeconvert.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// A real diagram's metafile, converted to PNG by a metafile reader we did not write
// (LibreOffice Draw), against our own bitmap of the same render.
TEST(ExportedEmf, ReadsBackLikeTheBitmap) {
    GeneArray genes = MakeGenes(12, 7);
    genes.push_back(MakeGene("AtVeryLongGeneName0001", {300, 40, 900}, {1, 2000}));
    DiagramLayout layout;
    // One pixel is enough here: this surface is only passed to the layout step, and the compared
    // picture comes from Render.
    drawing::RasterSurface measure({1, 1});
    ASSERT_EQ(UpdateLayout(layout, genes, true, DefaultNameFont(), measure),
              LayoutOutcome::LaidOut);
    DiagramSettings settings;
    settings.m_nPhaseAlign = 1;
    settings.m_clrPhase1 = drawing::Rgb(0, 0, 200);
    const DiagramPicture picture =
        DiagramPicture::Render(genes, layout, settings, DefaultNameFont());
    ASSERT_TRUE(picture.HasBitmap());

    TempDir dir;
    ASSERT_TRUE(SaveEmf(DiagramPicture::Record(genes, layout, settings, DefaultNameFont()),
                        Q(dir / "diagram.emf")));
    ASSERT_TRUE(SaveRaster(picture.Bitmap(), Q(dir / "bitmap.png")));

    const ForeignConversion foreign = ConvertWithLibreOffice(dir / "diagram.emf", dir.Path());
    const QImage& converted = foreign.image;
    ASSERT_FALSE(converted.isNull()) << foreign.failure;
    // Done before the comparisons, so the files are handed over even when those fail.
    KeepForInspection({{dir / "diagram.emf", "diagram.emf"},
                       {dir / "bitmap.png", "bitmap.png"},
                       {dir / "out" / "diagram.png", "diagram-converted.png"}});

    // Margins around the drawing may differ between the two, so only the trimmed contents are
    // compared. If ours is 800 wide, 798 to 802 passes.
    const QImage ours = TrimWhiteBorder(picture.Bitmap());
    const QImage theirs = TrimWhiteBorder(converted);
    ASSERT_FALSE(theirs.isNull()) << "the converted picture is blank";
    EXPECT_NEAR(theirs.width(), ours.width(), 2);
    EXPECT_NEAR(theirs.height(), ours.height(), 2);
    const double mismatch = DarkPixelMismatch(ours, theirs);
    EXPECT_LT(mismatch, 0.05) << "dark-pixel mismatch " << mismatch;
}

}  // namespace

}  // namespace qv::test
