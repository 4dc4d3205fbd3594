/*
 * Draws one sample through a tee into a bitmap and a metafile recording, has LibreOffice convert
 * the recording to an image, and compares that image with the bitmap. The suite set-up does the
 * slow work once and keeps the results in static members; the tests only read them, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <QImage>
#include <QString>

#include "qtdrawing/emfrecorder.h"
#include "qtdrawing/rastersurface.h"
#include "drawing/teesurface.h"
#include "tests/support/emfsampledrawing.h"
#include "tests/support/imagecompare.h"
#include "tests/support/libreofficeconvert.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;

// One drawing, rendered once through a tee into a bitmap and a recording; the recording is
// converted to PNG by a metafile reader we did not write (LibreOffice Draw), once for the
// whole test program.
class ForeignReader : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        drawing::RasterSurface raster({EmfSampleDrawing::kWidth, EmfSampleDrawing::kHeight});
        drawing::EmfRecorder recorder;
        drawing::TeeSurface tee(raster, recorder);
        EmfSampleDrawing::Draw(tee);
        // QImage shares its pixel data by reference count, so the static copy stays usable after
        // the local surface is gone.
        s_bitmap = raster.Image();
        const drawing::EmfPicture picture = recorder.Close();
        const fs::path emf = *s_dir / "sample.emf";
        {
            // The block ends the stream's life, which flushes and closes the file before the
            // converter opens it.
            std::ofstream out(emf, std::ios::binary);
            out.write(reinterpret_cast<const char*>(picture.Bytes().data()),
                      static_cast<std::streamsize>(picture.Bytes().size()));
        }
        s_bitmap.save(QString::fromStdString((*s_dir / "bitmap.png").string()));

        ForeignConversion converted = ConvertWithLibreOffice(emf, s_dir->Path());
        s_converted = converted.image;
        s_failure = converted.failure;
        KeepForInspection({{*s_dir / "bitmap.png", "bitmap.png"},
                           {*s_dir / "out" / "sample.png", "converted.png"},
                           {emf, "sample.emf"}});
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    // Static, because GoogleTest builds a new fixture object for each test and would lose ordinary
    // members between them.
    static inline std::unique_ptr<TempDir> s_dir;
    static inline QImage s_bitmap;
    static inline QImage s_converted;
    static inline std::string s_failure;
};

TEST_F(ForeignReader, ConvertsTheRecording) {
    ASSERT_TRUE(s_failure.empty()) << s_failure;
    EXPECT_FALSE(s_converted.isNull());
}

TEST_F(ForeignReader, PictureMatchesTheBitmap) {
    // Repeated here because this test can run alone or after a failed conversion, and a null image
    // would make the comparison meaningless.
    ASSERT_TRUE(s_failure.empty()) << s_failure;
    const QImage ours = TrimWhiteBorder(s_bitmap);
    const QImage theirs = TrimWhiteBorder(s_converted);
    ASSERT_FALSE(ours.isNull());
    ASSERT_FALSE(theirs.isNull()) << "the converted picture is blank";
    EXPECT_NEAR(theirs.width(), ours.width(), 2);
    EXPECT_NEAR(theirs.height(), ours.height(), 2);
    const double mismatch = DarkPixelMismatch(ours, theirs);
    std::printf("ours %dx%d, converted %dx%d, dark-pixel mismatch %.4f\n", ours.width(),
                ours.height(), theirs.width(), theirs.height(), mismatch);
    EXPECT_LT(mismatch, 0.05) << "dark-pixel mismatch " << mismatch;
    // A small missing or misplaced element can disappear in the figure for the whole picture, so
    // the worst tile has its own limit. It is looser, 0.25 against 0.05, as a few smoothed edge
    // pixels weigh more in a small area.
    const double worstTile = WorstTileDarkPixelMismatch(ours, theirs, 24);
    std::printf("worst 24-pixel tile mismatch %.4f\n", worstTile);
    EXPECT_LT(worstTile, 0.25) << "a part of the picture disagrees: " << worstTile;
}

}  // namespace

}  // namespace qv::test
