#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "export/figurefiles.h"
#include "tests/support/figuresample.h"
#include "tests/support/runquorvel.h"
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

// The characters of every <text> of an SVG document, in the order drawn, unescaped.
std::string SvgTextInOrder(const std::string& svg) {
    std::string text;
    const std::regex element("<text[^>]*>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it) {
        std::string content = (*it)[1];
        for (const auto& [escaped, plain] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
                                             std::pair{"&quot;", "\""}, std::pair{"&amp;", "&"}}) {
            content = std::regex_replace(content, std::regex(escaped), plain);
        }
        text += content;
    }
    return text;
}

std::string WithoutSpaces(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f' || c == '\t'; });
    return text;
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
    // Subsets: each face whole is over 300 KB.
    EXPECT_LT(fs::file_size(m_pdf), 100000u);
}

// What pdftotext reads in the order of the page's contents is, character for character, the
// text the SVG of the same figure holds; every face is a tagged subset with a Unicode map.
TEST_F(PdfFigure, TextExtractsExactlyFromTaggedSubsetsWithUnicodeMaps) {
    std::string failure;
    const std::string text =
        RunProgram(QStringLiteral("pdftotext"),
                   {QStringLiteral("-raw"), Q(m_pdf), QStringLiteral("-")}, failure);
    ASSERT_EQ(failure, "");
    const std::string drawn = SvgTextInOrder(qv::RenderSvg(m_sample.Source(m_options)));
    ASSERT_GT(drawn.size(), 50u);
    EXPECT_EQ(WithoutSpaces(text), WithoutSpaces(drawn));
    const std::string fonts = RunProgram(QStringLiteral("pdffonts"), {Q(m_pdf)}, failure);
    ASSERT_EQ(failure, "");
    const std::regex row("^[A-Z]{6}\\+[A-Za-z-]+ +CID TrueType +Identity-H +yes +yes +yes ",
                         std::regex::multiline);
    const auto rows = std::distance(std::sregex_iterator(fonts.begin(), fonts.end(), row),
                                    std::sregex_iterator());
    EXPECT_EQ(rows, 3) << fonts;
    // A second reader finds the file sound: its cross-reference table, objects and streams.
    const std::string check = RunProgram(QStringLiteral("qpdf"), {"--check", Q(m_pdf)}, failure);
    ASSERT_EQ(failure, "");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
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
    // Exactly the picture's size: pdfinfo prints points to two or three decimals.
    EXPECT_NEAR(width, size.cx * 0.75, 0.01);
    EXPECT_NEAR(height, size.cy * 0.75, 0.01);
    int pages = 0;
    ASSERT_EQ(std::sscanf(info.c_str() + info.find("Pages:"), "Pages: %d", &pages), 1);
    EXPECT_EQ(pages, 1);
}

// A real gene family (tests/data/family: the KIN/COR6.6 genes with their tree and HMMER
// domains) drawn by the command line as PDF and as SVG: poppler's page and librsvg's picture
// of the SVG are the same within antialiasing. Both are drawn in the same faces; they differ
// only where the two rasterisers smooth edges and place glyph outlines (hinting), so the
// check is on dark pixels, as for our own bitmap, and on the share of pixels that differ
// much.
TEST(PdfFigureRealFamily, PopplersPageMatchesLibrsvgsPictureOfTheSvg) {
    TempDir dir;
    const char* data = std::getenv("QUORVEL_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const fs::path family = fs::path(data) / "family";
    for (const char* name : {"kin.pdf", "kin.svg"}) {
        const ProcessResult run = RunExport(
            {name, (family / "kin.txt").string(), "--tree", (family / "kin.tree").string(),
             "--features", (family / "kin.hmmscan.domtbl").string(), "--legend", "--strand"},
            dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    std::string failure;
    RunProgram(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), Q(dir / "kin.pdf"), Q(dir / "kin-pdftoppm")},
               failure);
    ASSERT_EQ(failure, "");
    RunProgram(QStringLiteral("rsvg-convert"),
               {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"),
                Q(dir / "kin-rsvg.png"), Q(dir / "kin.svg")},
               failure);
    ASSERT_EQ(failure, "");
    KeepForLooking(dir / "kin.pdf");
    KeepForLooking(dir / "kin-pdftoppm.png");
    KeepForLooking(dir / "kin-rsvg.png");
    const QImage page = QImage(Q(dir / "kin-pdftoppm.png")).convertToFormat(QImage::Format_RGB32);
    const QImage svg = QImage(Q(dir / "kin-rsvg.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), svg.size());
    ExpectSameFigure(svg, page, "kin");
    std::int64_t far = 0;
    for (int y = 0; y < page.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(svg.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const int d =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x]))});
            far += d > 96 ? 1 : 0;
        }
    }
    const double share =
        static_cast<double>(far) / (static_cast<double>(page.width()) * page.height());
    std::printf("kin: %.4f of the pixels differ by more than 96 of 255\n", share);
    EXPECT_LT(share, 0.01);
}

// Without an installed file of a face (no fonts folder where the writer looks), the figure is
// still written, by Qt's engine (which finds its fonts through the system's font
// configuration), with its text as text.
TEST(PdfFigureWithoutFaceFiles, QtsEngineWritesItWithTheTextAsText) {
    TempDir dir;
    fs::create_directories(dir / "nofonts");
    WriteFileBytes(dir / "genes.txt", ">Gene1\njoin(10..200,900..1000)\n");
    const std::string empty = (dir / "nofonts").string();
    struct Restore {
        std::string name;
        std::optional<std::string> value;
        ~Restore() {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    };
    std::vector<Restore> restores;
    restores.reserve(3);  // each restores its variable when it goes: none may move
    for (const char* name : {"XDG_DATA_DIRS", "XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        restores.push_back(
            Restore{name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
        setenv(name, empty.c_str(), 1);
    }
    const ProcessResult run = RunExport({"f.pdf", "genes.txt", "--legend"}, dir.Path());
    restores.clear();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string failure;
    const std::string info = RunProgram(QStringLiteral("pdfinfo"), {Q(dir / "f.pdf")}, failure);
    ASSERT_EQ(failure, "");
    EXPECT_NE(info.find("Qt "), std::string::npos) << info;  // the producer
    const std::string text =
        RunProgram(QStringLiteral("pdftotext"), {Q(dir / "f.pdf"), QStringLiteral("-")}, failure);
    EXPECT_NE(text.find("Gene1"), std::string::npos) << text;
}

}  // namespace

}  // namespace qv::test
