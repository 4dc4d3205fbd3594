/*
 * Checks exporting the rendered diagram as a figure file, printing it to a PDF and painting it at
 * twice the density. Queued hooks act as the user inside the modal dialog and queued answers serve
 * the file prompt, so both must be pushed before the export is called. The results are read back
 * from what was produced: SVG text, image pixels and resolution, or the output of the pdfinfo and
 * pdftotext programs.
 */
#include "tests/gui/legendviewfixture.h"

#include <filesystem>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QSettings>
#include <QSpinBox>

#include "diagramview/exportfiguredialog.h"
#include "tests/support/figuresample.h"
#include "tests/support/imagecompare.h"
#include "tests/support/tempdir.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

QString PathOf(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The pane's figure export and printing, with the remembered choices in a folder of the test's.
class FigureExportTest : public LegendViewTest {
protected:
    // setPath reaches only QSettings objects made after it, so it comes before the base set-up.
    // Each test has a folder of its own, which is why a test starts from the first-run choices
    // whatever an earlier one saved.
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           PathOf(settingsDir.Path()));
        LegendViewTest::SetUp();
    }
    // The bitmap is made when the pane paints, so Grab has to follow Parse.
    void Rendered() {
        Parse(ThreeGenes());
        Grab();
        ASSERT_TRUE(view->Picture().HasBitmap());
    }

    TempDir settingsDir;
    TempDir dir;
};

TEST_F(FigureExportTest, DialogChoicesMakeTheFileAndAreRememberedForTheNextRun) {
    Rendered();
    const Rect paneBox = view->Boxes().Exon(0, 1);
    const fs::path target = dir / "figure.svg";
    host.prompts.modalHooks.push_back([](QDialog& dialog) {
        auto& figure = dynamic_cast<ExportFigureDialog&>(dialog);
        // The defaults of a first run: a 300-dpi PNG with every addition.
        EXPECT_EQ(figure.m_comboFormat->currentText(), "PNG");
        EXPECT_EQ(figure.m_spinDpi->value(), 300);
        EXPECT_TRUE(figure.m_checkLegend->isChecked());
        EXPECT_TRUE(figure.m_checkStrand->isChecked());
        EXPECT_TRUE(figure.m_checkFitNames->isChecked());
        // The preview follows the choices: without the legend it is shorter.
        const int withLegend = figure.m_preview->pixmap().height();
        figure.m_checkLegend->setChecked(false);
        EXPECT_LT(figure.m_preview->pixmap().height(), withLegend);
        figure.m_checkLegend->setChecked(true);
        figure.m_checkStrand->setChecked(false);
        figure.m_comboFormat->setCurrentText("SVG");
        // An SVG has no pixels of its own, so a resolution would have nothing to act on.
        EXPECT_FALSE(figure.m_spinDpi->isEnabled());
        dialog.accept();
    });
    host.prompts.saveAnswers.push_back({PathOf(target), 1});
    view->OnExportFigure();
    ASSERT_EQ(host.prompts.saveRequests.size(), 1u);
    EXPECT_EQ(host.prompts.saveRequests[0].defaultSuffix, "svg");
    EXPECT_EQ(host.prompts.saveRequests[0].filters.front(), "SVG Files (*.svg)");
    EXPECT_TRUE(host.messages.Messages().empty());
    const std::string svg = ReadFileBytes(target);
    EXPECT_NE(svg.find("class=\"legend\""), std::string::npos);
    // No arrows: every line is a ruler's, so none lies in a gene group.
    const std::size_t firstGene = svg.find("class=\"gene\"");
    const std::size_t bottomRuler = svg.find("id=\"bottom-ruler\"");
    ASSERT_NE(firstGene, std::string::npos);
    EXPECT_EQ(svg.substr(firstGene, bottomRuler - firstGene).find("<line"), std::string::npos);
    // The figure's render leaves the pane's boxes as they were.
    EXPECT_EQ(view->Boxes().Exon(0, 1), paneBox);

    // The next run starts where this one ended; cancelled, it asks for no file.
    host.prompts.modalHooks.push_back([](QDialog& dialog) {
        auto& figure = dynamic_cast<ExportFigureDialog&>(dialog);
        EXPECT_EQ(figure.m_comboFormat->currentText(), "SVG");
        EXPECT_FALSE(figure.m_checkStrand->isChecked());
        EXPECT_TRUE(figure.m_checkLegend->isChecked());
        dialog.reject();
    });
    view->OnExportFigure();
    // The one request is still that of the first run; a prompt after the cancel would make it two.
    EXPECT_EQ(host.prompts.saveRequests.size(), 1u);
}

// Ten rows: the preview is the whole figure shrunk, so its shape is the figure's shape.
TEST_F(FigureExportTest, ThePreviewShowsEveryRow) {
    Parse(MakeGenes(10, 3));
    Grab();
    ASSERT_TRUE(view->Picture().HasBitmap());
    const FigureChoices choices;  // the dialog's first-run choices
    const FigureSource whole{doc.m_GeneArray, view->Layout(), view->Settings(), *view->NameFont(),
                             choices.Options()};
    const Size figure = FigureSizeOf(whole);
    host.prompts.modalHooks.push_back([figure](QDialog& dialog) {
        const QPixmap preview = dynamic_cast<ExportFigureDialog&>(dialog).m_preview->pixmap();
        ASSERT_FALSE(preview.isNull());
        // The tolerance covers rounding to whole pixels: in a preview 300 wide, one row of pixels
        // more or less shifts the ratio by about 0.003. A preview with gene rows cut off would
        // have a smaller ratio.
        EXPECT_NEAR(preview.height() / static_cast<double>(preview.width()),
                    figure.cy / static_cast<double>(figure.cx), 0.02);
        dialog.reject();
    });
    view->OnExportFigure();
}

TEST_F(FigureExportTest, BitmapAtTheChosenResolution) {
    Rendered();
    const fs::path target = dir / "figure.tif";
    host.prompts.modalHooks.push_back([](QDialog& dialog) {
        auto& figure = dynamic_cast<ExportFigureDialog&>(dialog);
        figure.m_comboFormat->setCurrentText("TIFF");
        figure.m_spinDpi->setValue(600);
        dialog.accept();
    });
    host.prompts.saveAnswers.push_back({PathOf(target), 1});
    view->OnExportFigure();
    const QImage image(PathOf(target));
    ASSERT_FALSE(image.isNull());
    // QImage holds whole dots per metre: 600 / 0.0254 = 23622.05 is kept as 23622, which converts
    // back to 599.999, hence a near comparison.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 600, 1);
    // The resolution must add pixels and not only be noted in the file, so the width is held
    // against the pane's bitmap too.
    EXPECT_GT(image.width(), view->Picture().Bitmap().width() * 6);
}

TEST_F(FigureExportTest, NothingRenderedSaysNoImage) {
    view->OnExportFigure();
    EXPECT_EQ(host.messages.Messages(), std::vector<std::string>{"No image to save!"});
    EXPECT_TRUE(host.prompts.modalResults.empty());
}

TEST_F(FigureExportTest, PrintsTheDiagramToAPdfFile) {
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_PLOT_EXPORT_FIGURE}) {
        EXPECT_TRUE(view->HasHandler(id)) << id;
    }
    Parse(MakeGenes(90, 5));
    Grab();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const fs::path pdf = dir / "printed.pdf";
    printer.setOutputFileName(PathOf(pdf));
    ASSERT_TRUE(view->PrintTo(printer));
    KeepForLooking(pdf);
    std::string failure;
    const std::string info = RunProgram(QStringLiteral("pdfinfo"), {PathOf(pdf)}, failure);
    ASSERT_EQ(failure, "");
    int pages = 0;
    // The blank in the format matches any run of spaces, so the padding pdfinfo puts after the
    // label does not matter. A result of 1 means that one number was read.
    ASSERT_EQ(std::sscanf(info.c_str() + info.find("Pages:"), "Pages: %d", &pages), 1);
    EXPECT_GT(pages, 1);
    const std::string text =
        RunProgram(QStringLiteral("pdftotext"), {PathOf(pdf), QStringLiteral("-")}, failure);
    // The line end keeps gene1 from being found in gene10. The names are the first, a middle and
    // the last row, so a print that stops early fails.
    for (const char* name : {"gene1\n", "gene45\n", "gene90\n"}) {
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
    // One top ruler caption per page.
    int captions = 0;
    for (std::size_t at = text.find("Unit : kb"); at != std::string::npos;
         at = text.find("Unit : kb", at + 1)) {
        ++captions;
    }
    EXPECT_EQ(captions, pages);
}

TEST_F(FigureExportTest, HighDensityPartsAreTheDiagramAtTheScreensPixels) {
    Rendered();
    const QImage one = view->Picture().Bitmap();
    const Rect part{0, 0, one.width(), one.height()};
    const QImage sharp = view->PaintedPart(part, 2.0);
    EXPECT_EQ(sharp.width(), 2 * one.width());
    EXPECT_EQ(sharp.height(), 2 * one.height());
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    // Halved again, it is the pane's picture; an exon edge falls on a device pixel edge.
    const QImage back = sharp.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(DarkPixelMismatch(one, back), 0.08);
    const Rect exon = view->Boxes().Exon(0, 0);
    // Pixel (x, y) of the picture covers 2x to 2x + 1 and 2y to 2y + 1 in the sharp one. With the
    // exon at left 100 and top 40, (200, 84) is compared with (100, 42). The OR makes both values
    // opaque, so a difference in alpha alone does not count.
    EXPECT_EQ(sharp.pixel(2 * exon.left, 2 * exon.top + 4) | 0xff000000u,
              one.pixel(exon.left, exon.top + 2) | 0xff000000u);
    // One device pixel further left, 2 * 100 - 1 = 199 in that example, belongs to the pixel
    // before the exon and must be pure white; an edge off by half a pixel would colour it.
    EXPECT_EQ(sharp.pixel(2 * exon.left - 1, 2 * exon.top + 4) | 0xff000000u, qRgb(255, 255, 255));
}

}  // namespace
}  // namespace qv::test
