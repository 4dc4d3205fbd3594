/*
 * Runs the program's picture export as a separate process on a small gene file and checks the exit
 * code, standard error and the written file. The fixture measures the default name font in this
 * process, because the expected picture size is computed from that font's metrics. A test then
 * calls RunExport with the temporary folder, which holds genes.txt, and reads the result back from
 * there with Qt or the EMF reader. Expected sizes come from WidthAt and Height, so those two must
 * follow the diagram's layout rules.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QImage>
#include <QImageReader>
#include <QString>

#include "diagram/diagramlayout.h"
#include "drawing/rastersurface.h"
#include "tests/support/emfreader.h"
#include "tests/support/runquorvel.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;

// Googletest builds a new fixture for each test, so no test sees the pictures another one wrote.
class ExportCli : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so a missing program gives one
        // clear failure.
        ASSERT_TRUE(fs::exists(QuorvelExe()));
        fs::copy_file(ExamplesDir() / "three-genes.txt", m_dir / "genes.txt");
        // The name column as the program measures it (same fonts in this process).
        drawing::RasterSurface measure({1, 1});
        // The font must be selected before the text and its metrics are measured, or both numbers
        // would describe another font.
        measure.SelectFont(DefaultNameFont());
        // The column's width comes from this fixed sample text, not from the names in the gene
        // file.
        m_nameWidth = measure.GetTextExtent("AAAAAAAAAAAAAAAA").cx;
        const drawing::TextMetrics metrics = measure.GetTextMetrics();
        m_lineHeight = metrics.height + metrics.externalLeading;
    }
    // three-genes.txt: the longest gene is 452 bp, so 100-bp units and 4 whole units.
    int WidthAt(int unitPixels) const { return unitPixels * (4 + 2) + m_nameWidth; }
    // Six bands of one and a half lines. The division is done before the multiplication: with a
    // line height of 15 a band is 45 / 2 = 22 pixels and the picture 132, not 135.
    int Height() const { return 6 * ((3 * m_lineHeight) / 2); }

    TempDir m_dir;
    // Both measurements are filled in by SetUp, and WidthAt and Height depend on them.
    int m_nameWidth = 0;
    int m_lineHeight = 0;
};

TEST_F(ExportCli, WritesRasterFormatsByExtensionAndTheSummary) {
    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"d.png", "png"}, {"d.JPEG", "jpeg"}, {"d.jpg", "jpeg"}, {"d.bmp", "bmp"}};
    for (const auto& c : cases) {
        const ProcessResult run = RunExport({c.name, "genes.txt"}, m_dir.Path());
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, "");
        QImageReader reader(QString::fromStdString((m_dir / c.name).string()));
        // Qt then ignores the extension and looks at the data, so a file with the right name but
        // another format's content is caught.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        const QImage image = reader.read();
        // At the default zoom a unit is 40 pixels wide, so the picture is 6 * 40 = 240 pixels plus
        // the name column.
        EXPECT_EQ(image.width(), WidthAt(40)) << c.name;
        EXPECT_EQ(image.height(), Height()) << c.name;
    }
    EXPECT_TRUE(fs::exists(m_dir / "genes_sum.txt"));
    const QImage png(QString::fromStdString((m_dir / "d.png").string()));
    EXPECT_EQ(png.pixel(0, 0), qRgb(255, 255, 255));
    // The first gene's first exon begins at the name column's edge, in the exon colour.
    const int firstRowMiddle =
        m_lineHeight / 2 + (3 * m_lineHeight / 10 + 3 * m_lineHeight) / 2 + m_lineHeight / 2;
    // Together with the next check this fixes the exon's left edge to the pixel: green at the
    // column's edge, still white one pixel before it.
    EXPECT_EQ(png.pixel(m_nameWidth, firstRowMiddle), qRgb(0, 132, 0));
    EXPECT_EQ(png.pixel(m_nameWidth - 1, firstRowMiddle), qRgb(255, 255, 255));
}

TEST_F(ExportCli, ZoomChangesTheWidthOnly) {
    for (int zoom : {10, 50, 250, 1000}) {
        const ProcessResult run =
            RunExport({"z.png", "genes.txt", "--zoom", std::to_string(zoom)}, m_dir.Path());
        // Every round writes the same z.png, so a failed run has to stop the test here. Otherwise
        // the picture of the previous zoom would be measured.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QImage image(QString::fromStdString((m_dir / "z.png").string()));
        // The zoom scales the unit, not the name column: 250 percent gives 2.5 * 40 = 100 pixels a
        // unit, so 600 pixels plus the column.
        EXPECT_EQ(image.width(), WidthAt(RoundToPixels(static_cast<float>(zoom / 100.0) * 40)))
            << zoom;
        EXPECT_EQ(image.height(), Height()) << zoom;
    }
}

TEST_F(ExportCli, WritesTheMetafileForEmfInAnyCase) {
    for (const char* name : {"d.emf", "d2.EMF"}) {
        const ProcessResult run = RunExport({name, "genes.txt"}, m_dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string bytes = ReadFileBytes(m_dir / name);
        const EmfRecords emf =
            ReadEmfRecords(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        ASSERT_TRUE(emf.error.empty()) << emf.error;
        // A header, an end record and at least one record between them.
        ASSERT_GE(emf.records.size(), 3u);
        // An EMF file opens with a header record, type 1, which carries the signature " EMF" at
        // byte 40, and closes with an end-of-file record, type 14.
        EXPECT_EQ(emf.records.front().type, 1u);
        EXPECT_EQ(bytes.substr(40, 4), " EMF");
        EXPECT_EQ(emf.records.back().type, 14u);
        // Bounds (inclusive) span the whole diagram from its white fill.
        const Rect bounds = emf.records.front().RectAt(8);
        // The rectangle follows the header's four-byte type and four-byte size, hence offset 8.
        // Its right and bottom edges are inside the picture, so they lie at width - 1 and height -
        // 1.
        EXPECT_EQ(bounds.left, 0);
        EXPECT_EQ(bounds.top, 0);
        EXPECT_NEAR(bounds.right, WidthAt(40) - 1, 1);
        EXPECT_NEAR(bounds.bottom, Height() - 1, 1);
    }
}

TEST_F(ExportCli, FailuresAndTheirMessages) {
    WriteFileBytes(m_dir / "blank.txt", "\n");
    WriteFileBytes(m_dir / "bad.txt", ">bad\njoin(5..3)\n");
    WriteFileBytes(m_dir / "keep.png", "old");
    // Exit code 1 stands for data that cannot be drawn or a picture that cannot be saved, 2 for a
    // missing input file or wrong arguments. The zooms 9 and 1001 lie just outside the range 10 to
    // 1000 that the zoom test uses.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string err;  // the whole of standard error, or its start when it ends in "*"
    } cases[] = {
        {{"x.png", "blank.txt"}, 1, "quorvel: blank.txt: No image to save!\n"},
        {{"x.gif", "genes.txt"}, 1, "quorvel: x.gif: Saving image failure!\n"},
        {{"x", "genes.txt"}, 1, "quorvel: x: Saving image failure!\n"},
        {{"no-folder/x.png", "genes.txt"},
         1,
         "quorvel: no-folder/x.png: Saving image failure!\nNo such file or directory\n"},
        {{"no-folder/x.emf", "genes.txt"},
         1,
         "quorvel: no-folder/x.emf: Saving image failure!\nNo such file or directory\n"},
        {{"x.png", "bad.txt"},
         1,
         "quorvel: bad.txt:2: bad: Exon data reading error in Ln 2 At 5..3\n"},
        {{"x.png", "missing.txt"}, 2, "quorvel: missing.txt: No such file or directory\n"},
        {{"x.png", "genes.txt", "--zoom", "9"}, 2, "*"},
        {{"x.png", "genes.txt", "--zoom", "1001"}, 2, "*"},
        {{"x.png"}, 2, "*"},
    };
    for (const auto& c : cases) {
        const ProcessResult run = RunExport(c.args, m_dir.Path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << " " << c.args.back();
        // A lone "*" leaves an empty start to compare, so for those cases only the exit code
        // counts.
        if (!c.err.empty() && c.err.back() == '*') {
            EXPECT_EQ(run.err.substr(0, c.err.size() - 1), c.err.substr(0, c.err.size() - 1));
        } else {
            EXPECT_EQ(run.err, c.err) << c.args[0] << " " << c.args.back();
        }
    }
    // Checked after all the runs, since several cases name x.png as their output and none of them
    // may leave it behind.
    EXPECT_FALSE(fs::exists(m_dir / "x.png"));
    EXPECT_FALSE(fs::exists(m_dir / "x"));
    EXPECT_FALSE(fs::exists(m_dir / "x.gif"));
    EXPECT_EQ(ReadFileBytes(m_dir / "keep.png"), "old");
}

}  // namespace

}  // namespace qv::test
