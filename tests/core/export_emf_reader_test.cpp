/*
 * Checks that an exported metafile looks the same to an independent reader as the program's own
 * bitmap does. Genes are laid out and rendered once, the recording is saved as EMF, and
 * LibreOffice converts that file to PNG in a child process. Both pictures are then trimmed of
 * their white border and compared by size and by their dark pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "diagram/diagramlayout.h"
#include "diagram/diagrampicture.h"
#include "drawing/emfpicture.h"
#include "drawing/rastersurface.h"
#include "export/picturefiles.h"
#include "tests/support/diagramgenes.h"
#include "tests/support/imagecompare.h"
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
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without LibreOffice on the search path the test fails rather than being skipped.
    ASSERT_FALSE(soffice.isEmpty()) << "soffice (libreoffice-draw-nogui) is not installed";

    GeneArray genes = MakeGenes(12, 7);
    genes.push_back(MakeGene("AtVeryLongGeneName0001", {300, 40, 900}, {1, 2000}));
    DiagramLayout layout;
    drawing::RasterSurface measure({1, 1});
    // The layout has to be filled before Render, which draws from it.
    ASSERT_EQ(UpdateLayout(layout, genes, true, DefaultNameFont(), measure),
              LayoutOutcome::LaidOut);
    DiagramSettings settings;
    settings.m_nPhaseAlign = 1;
    settings.m_clrPhase1 = drawing::Rgb(0, 0, 200);
    // The recording and the bitmap come from this one render, so a difference found below arises
    // in writing or reading the metafile, not from two different drawings.
    const DiagramPicture picture =
        DiagramPicture::Render(genes, layout, settings, DefaultNameFont());
    ASSERT_TRUE(picture.HasBitmap());

    TempDir dir;
    ASSERT_TRUE(SaveEmf(picture.Recording(), Q(dir / "diagram.emf")));
    ASSERT_TRUE(SaveRaster(picture.Bitmap(), Q(dir / "bitmap.png")));

    QProcess process;
    // Merging the channels lets the readAll below show the converter's errors as well as its
    // normal output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    // The home folder and the profile both lie in the temporary folder. The run therefore does not
    // depend on the user's settings, and an office instance already open on the usual profile
    // cannot take over the command.
    env.insert(QStringLiteral("HOME"), Q(dir.Path()));
    process.setProcessEnvironment(env);
    process.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--nologo"),
                            QStringLiteral("-env:UserInstallation=file://") + Q(dir / "profile"),
                            QStringLiteral("--convert-to"), QStringLiteral("png"),
                            QStringLiteral("--outdir"), Q(dir / "out"), Q(dir / "diagram.emf")});
    ASSERT_TRUE(process.waitForFinished(180000)) << "soffice did not finish within 180 s";
    // The converter names its output after the input, so diagram.emf becomes diagram.png in the
    // output folder. Whether that picture can be loaded decides if the conversion worked.
    const QImage converted(Q(dir / "out" / "diagram.png"));
    ASSERT_FALSE(converted.isNull()) << process.readAll().toStdString();
    // When the variable names a folder, the pictures are copied there for inspection. Copy errors
    // go into the error code and do not fail the test.
    if (const char* keep = std::getenv("QUORVEL_KEEP_EMF_IMAGES")) {
        std::error_code ignored;
        for (const char* name : {"diagram.emf", "bitmap.png"}) {
            fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing,
                          ignored);
        }
        fs::copy_file(dir / "out" / "diagram.png", fs::path(keep) / "diagram-converted.png",
                      fs::copy_options::overwrite_existing, ignored);
    }

    // The two pictures may have different margins, so only what lies inside the white border is
    // compared.
    const QImage ours = TrimWhiteBorder(picture.Bitmap());
    const QImage theirs = TrimWhiteBorder(converted);
    ASSERT_FALSE(theirs.isNull()) << "the converted picture is blank";
    EXPECT_NEAR(theirs.width(), ours.width(), 2);
    EXPECT_NEAR(theirs.height(), ours.height(), 2);
    const double mismatch = DarkPixelMismatch(ours, theirs);
    // Two renderers do not shade edges and text alike, so up to 5 percent mismatch is accepted.
    EXPECT_LT(mismatch, 0.05) << "dark-pixel mismatch " << mismatch;
}

}  // namespace

}  // namespace qv::test
