/*
 * Runs the program's export command on a small gene file and checks the files it writes, the
 * messages it prints and its exit codes. Before each test the fixture exports a picture without
 * options, and several tests measure theirs against it: the size at a resolution or scale, the
 * pixels at scale 1, the growth when a legend and strand marks are added. Vector files are checked
 * by searching their text, bitmaps by reading them back with Qt. The two exports that cannot be
 * saved must also leave no file behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>
#include <QImageReader>
#include <QString>

#include "tests/support/figuresample.h"
#include "tests/support/runquorvel.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each starts with its own directory and plain
// picture, and file names can repeat between tests. A failed ASSERT in SetUp keeps the test body
// from running, so the bodies can rely on m_plain.
class FigureCli : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(ExamplesDir() / "three-genes.txt", m_dir / "genes.txt");
        const ProcessResult plain = RunExport({"plain.png", "genes.txt"}, m_dir.Path());
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        m_plain = QImage(QString::fromStdString((m_dir / "plain.png").string()));
        ASSERT_FALSE(m_plain.isNull());
    }

    TempDir m_dir;
    QImage m_plain;
};

TEST_F(FigureCli, VectorFormatsByExtension) {
    const ProcessResult svg = RunExport({"d.svg", "genes.txt"}, m_dir.Path());
    ASSERT_EQ(svg.exitCode, 0) << svg.err;
    const std::string document = ReadFileBytes(m_dir / "d.svg");
    EXPECT_TRUE(document.starts_with("<?xml")) << document.substr(0, 80);
    EXPECT_NE(document.find("<g id=\"OsTrx4\" class=\"gene\">"), std::string::npos);
    EXPECT_NE(document.find("width=\"" + std::to_string(m_plain.width()) + "\""),
              std::string::npos);
    // The capital extension must select PDF too. The legend is asked for so that its key can be
    // searched for below.
    const ProcessResult pdf = RunExport({"d.PDF", "genes.txt", "--legend"}, m_dir.Path());
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
    EXPECT_TRUE(ReadFileBytes(m_dir / "d.PDF").starts_with("%PDF-"));
    std::string failure;
    // With a dash as its output name pdftotext writes to standard output. Finding the names there
    // shows that the PDF holds text and not just drawn shapes.
    const std::string text = RunProgram(
        QStringLiteral("pdftotext"),
        {QString::fromStdString((m_dir / "d.PDF").string()), QStringLiteral("-")}, failure);
    EXPECT_NE(text.find("AtLbd9"), std::string::npos) << failure << text;
    EXPECT_NE(text.find("Intron, phase 1"), std::string::npos) << text;
}

TEST_F(FigureCli, BitmapsAtAResolutionOrScale) {
    const struct {
        std::vector<std::string> args;
        const char* file;
        double scale;
        int dpi;
    } cases[] = {
        {{"hi.png", "genes.txt", "--dpi", "300"}, "hi.png", 300 / 96.0, 300},
        {{"hi.tif", "genes.txt", "--dpi", "600"}, "hi.tif", 600 / 96.0, 600},
        {{"hi.jpg", "genes.txt", "--scale", "2"}, "hi.jpg", 2.0, 192},
        {{"x1.png", "genes.txt", "--scale", "1"}, "x1.png", 1.0, 96},
    };
    for (const auto& c : cases) {
        const ProcessResult run = RunExport(c.args, m_dir.Path());
        ASSERT_EQ(run.exitCode, 0) << c.file << ": " << run.err;
        QImageReader reader(QString::fromStdString((m_dir / c.file).string()));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << c.file;
        // Sizes round up: a plain width of 101 at 300 dpi is 101 * 3.125 = 315.625, so 316 pixels.
        EXPECT_EQ(image.width(), static_cast<int>(std::ceil(m_plain.width() * c.scale))) << c.file;
        EXPECT_EQ(image.height(), static_cast<int>(std::ceil(m_plain.height() * c.scale)))
            << c.file;
        // Qt keeps whole dots per metre, so the dpi comes back slightly off: 96 dpi is stored as
        // 3780, and 3780 * 0.0254 is 96.012.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, c.dpi, 1.0) << c.file;
    }
    // At scale 1 the pixels are the pane's.
    EXPECT_EQ(QImage(QString::fromStdString((m_dir / "x1.png").string()))
                  .convertToFormat(QImage::Format_RGB32),
              m_plain.convertToFormat(QImage::Format_RGB32));
}

TEST_F(FigureCli, AdditionsWidenAndLengthenThePicture) {
    const ProcessResult run =
        RunExport({"more.png", "genes.txt", "--legend", "--strand", "--fit-names"}, m_dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage image(QString::fromStdString((m_dir / "more.png").string()));
    EXPECT_GT(image.height(), m_plain.height());
    EXPECT_GE(image.width(), m_plain.width());
    // An extension no format has fails as before, with the program's message.
    const ProcessResult bad = RunExport({"more.xyz", "genes.txt", "--legend"}, m_dir.Path());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "quorvel: more.xyz: Saving image failure!\n");
    EXPECT_FALSE(fs::exists(m_dir / "more.xyz"));
}

TEST_F(FigureCli, StyleGivesThePhasesTheColourBlindSafeTrio) {
    // Phase 0 of the trio is blue #0072b2; the default phases are one grey, #a0a0a0.
    const struct {
        std::vector<std::string> args;
        bool trio;
    } cases[] = {
        {{"d.svg", "genes.txt"}, false},
        {{"d.svg", "genes.txt", "--style", "default"}, false},
        {{"d.svg", "genes.txt", "--style", "colour-blind"}, true},
        {{"d.svg", "genes.txt", "--style=colorblind", "--legend"}, true},
    };
    for (const auto& c : cases) {
        // Each case writes d.svg again. The exit code is asserted first because after a failed run
        // the file could still be the one from the case before.
        const ProcessResult run = RunExport(c.args, m_dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string document = ReadFileBytes(m_dir / "d.svg");
        EXPECT_EQ(document.find("fill=\"#0072b2\"") != std::string::npos, c.trio) << c.args.back();
        EXPECT_EQ(document.find("fill=\"#a0a0a0\"") != std::string::npos, !c.trio) << c.args.back();
    }
    // An unknown style ends with code 2, where a picture that cannot be saved gives 1. The 47
    // characters compared are the whole first line with its line break; more may follow.
    const ProcessResult bad = RunExport({"d.svg", "genes.txt", "--style", "pastel"}, m_dir.Path());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err.substr(0, 47), "quorvel: --style takes default or colour-blind\n");
}

TEST_F(FigureCli, ABitmapTooLargeForItsFormatSaysWhy) {
    const ProcessResult run =
        RunExport({"big.bmp", "genes.txt", "--scale", "25", "--zoom", "1000"}, m_dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    const std::string first = "quorvel: big.bmp: Saving image failure!\n";
    // This has to be an ASSERT: substr below throws if the message is shorter than the first line.
    ASSERT_EQ(run.err.substr(0, first.size()), first) << run.err;
    // The plain export's reason line: the size, the format's limit, the zoom that fits.
    const std::string reason = run.err.substr(first.size());
    EXPECT_NE(reason.find(" pixels ("), std::string::npos) << reason;
    EXPECT_NE(reason.find("BMP picture may take here"), std::string::npos) << reason;
    EXPECT_NE(reason.find("% zoom or less"), std::string::npos) << reason;
    EXPECT_FALSE(fs::exists(m_dir / "big.bmp"));
}

}  // namespace

}  // namespace qv::test
