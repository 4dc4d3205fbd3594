/*
 * Checks recorded metafiles by having LibreOffice convert one to PNG and comparing the result with
 * a bitmap of the same drawing. SetUpTestSuite does all the slow work once and leaves two images
 * and a failure text in static members, which the tests only read. Each test first requires the
 * failure text to be empty.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "drawing/emfrecorder.h"
#include "drawing/rastersurface.h"
#include "drawing/teesurface.h"
#include "tests/support/emfsampledrawing.h"
#include "tests/support/imagecompare.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;

// One drawing, rendered once through a tee into a bitmap and a recording; the recording is
// converted to PNG by a metafile reader we did not write (LibreOffice Draw), once for the
// whole test program.
class ForeignReader : public ::testing::Test {
protected:
    // Problems with the converter are stored in s_failure instead of being asserted here, so each
    // test reports the reason itself.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        drawing::RasterSurface raster({EmfSampleDrawing::kWidth, EmfSampleDrawing::kHeight});
        drawing::EmfRecorder recorder;
        // Passes the one Draw call to both surfaces, so any difference found later comes from
        // recording or converting, not from drawing twice.
        drawing::TeeSurface tee(raster, recorder);
        EmfSampleDrawing::Draw(tee);
        s_bitmap = raster.Image();
        const drawing::EmfPicture picture = recorder.Close();
        const fs::path emf = *s_dir / "sample.emf";
        {
            // The enclosing block closes the stream, which flushes the file before another process
            // reads it.
            std::ofstream out(emf, std::ios::binary);
            out.write(reinterpret_cast<const char*>(picture.Bytes().data()),
                      static_cast<std::streamsize>(picture.Bytes().size()));
        }
        s_bitmap.save(QString::fromStdString((*s_dir / "bitmap.png").string()));

        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty()) {
            s_failure = "soffice (libreoffice-draw-nogui) is not installed";
            return;
        }
        QProcess process;
        // Joins error output to normal output, so that readAll below can quote both.
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With no display, and with home and profile inside the temporary folder, the result does
        // not depend on the user's settings, and an office instance already running on the usual
        // profile does not take over the job.
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("HOME"), QString::fromStdString(s_dir->Path().string()));
        process.setProcessEnvironment(env);
        const QString profile =
            QStringLiteral("file://") + QString::fromStdString((*s_dir / "profile").string());
        process.start(
            soffice,
            {QStringLiteral("--headless"), QStringLiteral("--norestore"),
             QStringLiteral("--nologo"), QStringLiteral("-env:UserInstallation=") + profile,
             QStringLiteral("--convert-to"), QStringLiteral("png"), QStringLiteral("--outdir"),
             QString::fromStdString((*s_dir / "out").string()),
             QString::fromStdString(emf.string())});
        // The limit is in milliseconds, so 180000 is 180 s. After kill, the second wait lets the
        // process end before its QProcess object is destroyed.
        if (!process.waitForFinished(180000)) {
            process.kill();
            process.waitForFinished(5000);
            s_failure = "soffice did not finish within 180 s";
            return;
        }
        // The converter keeps the stem and changes the extension, so sample.emf becomes sample.png
        // in the out folder.
        const fs::path png = *s_dir / "out" / "sample.png";
        s_converted = QImage(QString::fromStdString(png.string()));
        if (s_converted.isNull()) {
            s_failure = "soffice wrote no readable PNG: " + process.readAll().toStdString();
        }
        // Optional copies for looking at by eye. The error_code overloads do not throw on a failed
        // copy, so a missing converted.png or target folder leaves the test results alone.
        if (const char* keep = std::getenv("QUORVEL_KEEP_EMF_IMAGES")) {
            std::error_code ignored;
            fs::copy_file(*s_dir / "bitmap.png", fs::path(keep) / "bitmap.png",
                          fs::copy_options::overwrite_existing, ignored);
            fs::copy_file(png, fs::path(keep) / "converted.png",
                          fs::copy_options::overwrite_existing, ignored);
            fs::copy_file(emf, fs::path(keep) / "sample.emf", fs::copy_options::overwrite_existing,
                          ignored);
        }
    }
    // The images are already in memory, so the folder is not needed after the last test.
    static void TearDownTestSuite() { s_dir.reset(); }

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
    ASSERT_TRUE(s_failure.empty()) << s_failure;
    // Both pictures lose their white margins first, so a different page border in the converted
    // one does not shift the comparison.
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
    // A mismatch over the whole picture can hide a small part that is missing or misplaced, so the
    // worst 24-pixel tile is checked too. Its limit is looser, 0.25 against 0.05, because a few
    // edge pixels weigh more in a small tile.
    const double worstTile = WorstTileDarkPixelMismatch(ours, theirs, 24);
    std::printf("worst 24-pixel tile mismatch %.4f\n", worstTile);
    EXPECT_LT(worstTile, 0.25) << "a part of the picture disagrees: " << worstTile;
}

}  // namespace

}  // namespace qv::test
