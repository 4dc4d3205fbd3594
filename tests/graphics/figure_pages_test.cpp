#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include "diagram/diagramrenderer.h"
#include "export/figurepages.h"
#include "family/familypanel.h"
#include "qtdrawing/rastersurface.h"
#include "tests/support/diagramgenes.h"
#include "tests/support/figuresample.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

int Occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos;
         at = text.find(word, at + word.size())) {
        ++count;
    }
    return count;
}

// 70 genes printed on A4 pages through the page painter, read back page by page.
TEST(FigurePages, WholeRowsPerPageUnderARepeatedRuler) {
    GeneArray genes = MakeGenes(70, 6);
    DiagramLayout layout;
    drawing::RasterSurface measure({1, 1});
    UpdateLayout(layout, genes, true, DefaultNameFont(), measure);
    const DiagramSettings settings;
    const drawing::Font nameFont = DefaultNameFont();
    const qv::FigureSource source{genes, layout, settings, nameFont, {}};

    TempDir dir;
    const fs::path pdfPath = dir / "pages.pdf";
    int painted = 0;
    qv::FigurePages pages;
    int pageWidth = 0;
    {
        QPdfWriter pdf(Q(pdfPath));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        pageWidth = pdf.width();
        pages = qv::FigurePages::For(source, pdf.width(), pdf.height());
        QPainter painter(&pdf);
        painted = qv::PaintFigurePages(painter, pdf, source);
    }
    KeepForLooking(pdfPath);
    ASSERT_GT(pages.pageCount, 1);
    EXPECT_EQ(painted, pages.pageCount);
    EXPECT_EQ(pages.pageCount, (70 + pages.rowsPerPage - 1) / pages.rowsPerPage);
    // Fitted to the width: the diagram's width at the scale is the printable width.
    EXPECT_NEAR(layout.Width(1.0f) * pages.scale, pageWidth, 1.0);

    int seen = 0;
    for (int page = 1; page <= pages.pageCount; ++page) {
        std::string failure;
        const std::string number = std::to_string(page);
        const std::string text =
            RunProgram(QStringLiteral("pdftotext"),
                       {QStringLiteral("-f"), QString::fromStdString(number), QStringLiteral("-l"),
                        QString::fromStdString(number), QStringLiteral("-layout"), Q(pdfPath),
                        QStringLiteral("-")},
                       failure);
        ASSERT_EQ(failure, "");
        EXPECT_EQ(Occurrences(text, "Unit : kb"), 1) << "page " << page;
        const int first = (page - 1) * pages.rowsPerPage;
        const int rows = std::min(pages.rowsPerPage, 70 - first);
        for (int g = first; g < first + rows; ++g) {
            // "gene7" is also the start of "gene70": count whole words.
            const std::string name = "gene" + std::to_string(g + 1);
            EXPECT_EQ(Occurrences(text, name + "\n") + Occurrences(text, name + " "), 1)
                << name << " on page " << page;
            ++seen;
        }
    }
    EXPECT_EQ(seen, 70);
}

// A page holds its whole rows and both rulers, and one row more would not fit: rows per page
// rounded up would cut the last row and the bottom ruler off the page.
TEST(FigurePages, RowsAndRulersFitThePage) {
    GeneArray genes = MakeGenes(70, 6);
    DiagramLayout layout;
    drawing::RasterSurface measure({1, 1});
    UpdateLayout(layout, genes, true, DefaultNameFont(), measure);
    const DiagramSettings settings;
    const drawing::Font nameFont = DefaultNameFont();
    const qv::FigureSource source{genes, layout, settings, nameFont, {}};
    const Size whole = qv::FigureSizeOf(source);
    const RenderMeasures m = RenderMeasures::Of(layout, settings.m_fScale, nameFont, 96);
    const double frame = whole.cy - static_cast<double>(m.pitch) * 70;
    for (const int pageWidth : {600, 2480, 4961}) {
        for (int pageHeight = 400; pageHeight < 7016; pageHeight += 53) {
            const qv::FigurePages pages = qv::FigurePages::For(source, pageWidth, pageHeight);
            const auto height = [&](int rows) { return (frame + rows * m.pitch) * pages.scale; };
            SCOPED_TRACE(std::to_string(pageWidth) + " x " + std::to_string(pageHeight));
            if (pages.rowsPerPage > 1) {
                EXPECT_LE(height(pages.rowsPerPage), pageHeight);
            }
            EXPECT_GT(height(pages.rowsPerPage + 1), pageHeight);
        }
    }
}

TEST(FigurePages, NothingToDrawPaintsNoPage) {
    GeneArray genes;
    DiagramLayout layout;
    const DiagramSettings settings;
    const drawing::Font nameFont = DefaultNameFont();
    EXPECT_EQ(qv::FigurePages::For({genes, layout, settings, nameFont, {}}, 1000, 1000).pageCount,
              0);
}

// A family figure's tree and features belong to all of its rows: printed, it is one page
// fitted whole, never rows cut apart from their tree (each page would start the features and
// the tree over at its own first row).
TEST(FigurePages, AFamilyFigureIsOnePageFittedWhole) {
    GeneArray genes = MakeGenes(70, 6);
    std::vector<family::FamilyMessage> messages;
    std::vector<family::NamedFeatureTable> tables;
    tables.push_back({"f.tsv", family::ReadFeatures(genes.back().m_strName + "\t1\t20\tdomain\n")});
    const family::FamilyPanel panel = family::BuildFamilyPanel(
        genes, std::nullopt, "", std::move(tables), "", "", family::FamilyOptions{}, messages);
    ASSERT_TRUE(panel.HasFeatures());
    ASSERT_EQ(panel.features.back().size(), 1u);
    DiagramLayout layout;
    drawing::RasterSurface measure({1, 1});
    UpdateLayout(layout, genes, true, DefaultNameFont(), measure);
    const DiagramSettings settings;
    const drawing::Font nameFont = DefaultNameFont();
    RenderOptions options;
    options.family = &panel;
    const qv::FigureSource source{genes, layout, settings, nameFont, options};
    // An A4 page at 300 dpi.
    const int width = 2480;
    const int height = 3508;
    const qv::FigurePages pages = qv::FigurePages::For(source, width, height);
    EXPECT_EQ(pages.pageCount, 1);
    EXPECT_EQ(pages.rowsPerPage, 70);
    const Size whole = FigureSizeOf(source);
    EXPECT_LE(whole.cx * pages.scale, width + 0.5);
    EXPECT_LE(whole.cy * pages.scale, height + 0.5);
    EXPECT_GT(std::max(whole.cx * pages.scale / width, whole.cy * pages.scale / height), 0.99);
}

}  // namespace

}  // namespace qv::test
