/*
 * Builds a fixed set of genes with their layout, and checks another program's picture of them
 * against our own. The constructor makes the genes and lays them out; Source and PaneBitmap then
 * hand the same genes, layout, settings and font to the exporter and to the pane's renderer.
 * RunProgram runs an external tool, and ExpectSameFigure compares sizes first and dark pixels
 * after that.
 */
#include "tests/support/figuresample.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "picture/diagrampicture.h"
#include "qtdrawing/rastersurface.h"
#include "tests/support/diagramgenes.h"
#include "tests/support/imagecompare.h"

namespace qv::test {

namespace {

// The gene's elements as the parser leaves a complement location: each exon from its higher
// to its lower position.
GeneStruct OnReverseStrand(GeneStruct gene) {
    // Positions count from 1, so p becomes length + 1 - p: in a gene of length 100, an exon 1 to
    // 30 becomes 100 to 71. The stored lengths stay valid, as mirroring keeps distances.
    const int top = gene.m_nFullLength + 1;
    for (Exon& exon : gene.m_ExonList) {
        exon.m_nStart = top - exon.m_nStart;
        exon.m_nEnd = top - exon.m_nEnd;
    }
    for (Intron& intron : gene.m_IntronList) {
        intron.m_nStart = top - intron.m_nStart;
        intron.m_nEnd = top - intron.m_nEnd;
    }
    return gene;
}

}  // namespace

std::vector<std::string> FigureSampleNames() {
    return {"ZmCab1", "OsTrx4", "AtLbd9", "At1g01010.1_long_isoform_name", "a&b <c>", "ZmCab1"};
}

FigureSample::FigureSample() : nameFont(DefaultNameFont()) {
    const std::vector<std::string> names = FigureSampleNames();
    genes.push_back(MakeGene(names[0], {69, 112, 53}, {119, 88}));
    genes.push_back(OnReverseStrand(MakeGene(names[1], {101, 121, 90}, {199, 60})));
    genes.push_back(MakeGene(names[2], {361}, {}));
    genes.push_back(MakeGene(names[3], {120, 80, 200, 95}, {300, 40, 500}));
    genes.push_back(OnReverseStrand(MakeGene(names[4], {150, 150}, {700})));
    genes.push_back(MakeGene(names[5], {69, 112, 53}, {119, 88}));
    // The layout needs a surface to measure text with; one pixel is enough because nothing drawn
    // on it is kept. This comes after all genes are added, as the layout is computed from the
    // whole list.
    drawing::RasterSurface measure({1, 1});
    UpdateLayout(layout, genes, true, nameFont, measure);
}

qv::FigureSource FigureSample::Source(qv::RenderOptions options) {
    return qv::FigureSource{genes, layout, settings, nameFont, options};
}

QImage FigureSample::PaneBitmap() {
    return DiagramPicture::Render(genes, layout, settings, nameFont).Bitmap();
}

// An empty result can also come from a program that printed nothing, so callers must look at
// `failure`. It is written only on an error and never cleared, so it should be empty on entry.
std::string RunProgram(const QString& program, const QStringList& arguments, std::string& failure) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        failure = program.toStdString() + " is not installed";
        return {};
    }
    QProcess process;
    process.start(found, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        failure = program.toStdString() + " did not finish";
        return {};
    }
    // The exit code means something only after a normal exit, so a crash is tested for separately.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        failure =
            program.toStdString() + " failed: " + process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

// Both pictures start at the figure's top-left corner, so they are compared as they are, cut
// to the size they share rather than scaled (scaling by a pixel blurs the thin lines).
void ExpectSameFigure(const QImage& ours, const QImage& theirs, const char* what) {
    // A fatal assertion returns from this function only, which keeps null images out of the steps
    // below; the calling test carries on.
    ASSERT_FALSE(theirs.isNull()) << what;
    EXPECT_NEAR(theirs.width(), ours.width(), 2) << what;
    EXPECT_NEAR(theirs.height(), ours.height(), 2) << what;
    // The trimmed copies serve only to compare the drawn extents. The pixels are compared
    // untrimmed, so a drawing that is shifted within its picture still counts as different.
    const QImage drawnOurs = TrimWhiteBorder(ours);
    const QImage drawnTheirs = TrimWhiteBorder(theirs);
    ASSERT_FALSE(drawnOurs.isNull());
    ASSERT_FALSE(drawnTheirs.isNull()) << what << ": the rendering is blank";
    EXPECT_NEAR(drawnTheirs.width(), drawnOurs.width(), 2) << what;
    EXPECT_NEAR(drawnTheirs.height(), drawnOurs.height(), 2) << what;
    // With both cut to one size, the mismatch functions have no reason to rescale: widths 600 and
    // 601 are compared over 600 columns.
    const QRect shared(0, 0, std::min(ours.width(), theirs.width()),
                       std::min(ours.height(), theirs.height()));
    const QImage a = ours.copy(shared);
    const QImage b = theirs.convertToFormat(QImage::Format_RGB32).copy(shared);
    const double mismatch = DarkPixelMismatch(a, b);
    const double worstTile = WorstTileDarkPixelMismatch(a, b, 24);
    std::printf("%s: ours %dx%d, theirs %dx%d, mismatch %.4f, worst tile %.4f\n", what,
                ours.width(), ours.height(), theirs.width(), theirs.height(), mismatch, worstTile);
    EXPECT_LT(mismatch, 0.05) << what;
    // The limit is strict: in a tile with 20 dark pixels, 4 unmatched pass (0.20) and 5 fail
    // (0.25).
    EXPECT_LT(worstTile, 0.25) << what;
}

void KeepForLooking(const std::filesystem::path& file) {
    if (const char* keep = std::getenv("QUORVEL_KEEP_FIGURES")) {
        // Keeping a copy is optional, so a failed copy does not affect the test.
        std::error_code ignored;
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
}

}  // namespace qv::test
