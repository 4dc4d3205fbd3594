#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <QImage>
#include <QString>

#include "export/figurefiles.h"
#include "tests/support/figuresample.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;
using qv::FigureFormat;
using qv::FigureRequest;
using qv::RenderOptions;

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The figure written as PDF once for every check, with a legend and strand marks so that
// every kind of drawing is in it.
class PdfFigure : public ::testing::Test {
protected:
    void SetUp() override {
        m_options.legend = true;
        m_options.strandMarks = true;
        ASSERT_TRUE(qv::SaveFigure(m_sample.Source(m_options), Q(m_pdf),
                                   FigureRequest::AtDpi(FigureFormat::Pdf, 96)));
        KeepForLooking(m_pdf);
    }

    FigureSample m_sample;
    RenderOptions m_options;
    TempDir m_dir;
    fs::path m_pdf = m_dir / "figure.pdf";
};

TEST_F(PdfFigure, PopplersRenderingMatchesOurBitmap) {
    std::string failure;
    // At 72 pixels per inch a PDF point is a pixel: rendered at 96, the page is the picture.
    RunProgram(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), Q(m_pdf), Q(m_dir / "figure-pdftoppm")},
               failure);
    ASSERT_EQ(failure, "");
    const fs::path png = m_dir / "figure-pdftoppm.png";
    KeepForLooking(png);
    const QImage ours = qv::RenderBitmap(m_sample.Source(m_options), 1.0, 96);
    ExpectSameFigure(ours, QImage(Q(png)), "pdf");
}

TEST_F(PdfFigure, TextIsTextInEmbeddedSubsetFonts) {
    std::string failure;
    const std::string text =
        RunProgram(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), Q(m_pdf), QStringLiteral("-")}, failure);
    ASSERT_EQ(failure, "");
    for (const std::string& name : FigureSampleNames()) {
        // The long name is cut by its clip, not in the text.
        EXPECT_NE(text.find(name), std::string::npos) << name << " not in:\n" << text;
    }
    for (const char* label : {"Unit : kb", "Intron, phase 2", "Exon"}) {
        EXPECT_NE(text.find(label), std::string::npos) << label;
    }
    const std::string fonts = RunProgram(QStringLiteral("pdffonts"), {Q(m_pdf)}, failure);
    ASSERT_EQ(failure, "");
    // pdffonts: a header of two lines, then per font "name type encoding emb sub uni ...".
    int embedded = 0;
    std::size_t at = fonts.find('\n', fonts.find('\n') + 1);
    while (at != std::string::npos && at + 1 < fonts.size()) {
        const std::size_t next = fonts.find('\n', at + 1);
        const std::string line = fonts.substr(at + 1, next - at - 1);
        at = next;
        if (!line.empty()) {
            EXPECT_NE(line.find(" yes "), std::string::npos) << "not embedded: " << line;
            ++embedded;
        }
    }
    // The name, ruler and phase faces.
    EXPECT_EQ(embedded, 3) << fonts;
    // Subsets: each face whole is over 300 KB (the writer does not tag subset names).
    EXPECT_LT(fs::file_size(m_pdf), 100000u);
}

TEST_F(PdfFigure, PageIsThePictureAt96PixelsPerInch) {
    std::string failure;
    const std::string info = RunProgram(QStringLiteral("pdfinfo"), {Q(m_pdf)}, failure);
    ASSERT_EQ(failure, "");
    const std::size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2);
    const qv::Size size = qv::FigureSizeOf(m_sample.Source(m_options));
    EXPECT_NEAR(width, size.cx * 0.75, 1.0);
    EXPECT_NEAR(height, size.cy * 0.75, 1.0);
    int pages = 0;
    ASSERT_EQ(std::sscanf(info.c_str() + info.find("Pages:"), "Pages: %d", &pages), 1);
    EXPECT_EQ(pages, 1);
}

}  // namespace

}  // namespace qv::test
