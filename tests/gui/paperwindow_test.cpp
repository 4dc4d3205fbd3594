#include <filesystem>
#include <fstream>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QSettings>

#include "diagramview/exportfiguredialog.h"
#include "diagramview/legendview.h"
#include "tests/support/appfixture.h"
#include "tests/support/runquorvel.h"
#include "tests/support/testpaths.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Names longer than an 85 mm figure's name column holds at 8 pt.
constexpr const char* kLongNames =
    ">Drosophila melanogaster lethal (2) giant larvae, isoform A\n"
    "join(1..300,500..700,1700..2100)\n"
    ">Drosophila melanogaster lethal (2) giant larvae, isoform B\n"
    "join(1..150,300..450)\n"
    ">short\n"
    "join(1..900)\n";

// Rows with untranslated exons before their start codons, apart by long introns: geneA's lead
// is 100 + 1399 + 500 bp as on the genome, 100 + 100 + 500 with introns shortened to 100.
constexpr const char* kLeadingUtrs =
    ">geneA\n"
    "join(2000..2300,2500..2700)\n"
    "mRNA join(1..100,1500..2300,2500..2900)\n"
    ">geneB\n"
    "join(300..600,800..1000,3000..3200)\n"
    "mRNA join(100..600,800..1000,3000..3400)\n";

// The window's paper-size figure choices, drawn as the command line draws the same options.
class PaperWindowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QPathOf("settings"));
    }

    CLegendView& Pane() { return *app->m_pDiagramView; }

    void OpenAndParse(const char* records) {
        std::ofstream(m_temp / "rows.txt", std::ios::binary) << records;
        prompts.openAnswers.push_back({QPathOf("rows.txt"), 1});
        ASSERT_TRUE(Frame().Execute(ID_FILE_OPEN));
        ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
        ASSERT_EQ(Frame().GetActiveView(), &Pane());
    }
    void Shown() {
        QCoreApplication::processEvents();
        Pane().viewport()->repaint();
    }
    // Export figure as an SVG of `widthMm` without the additions the bare command line lacks;
    // `extra` sets the rest.
    void ExportSvg(const char* file, int widthMm,
                   const std::function<void(ExportFigureDialog&)>& extra = {}) {
        prompts.modalHooks.push_back([widthMm, extra](QDialog& dialog) {
            auto& figure = dynamic_cast<ExportFigureDialog&>(dialog);
            figure.m_comboFormat->setCurrentText("SVG");
            figure.m_checkLegend->setChecked(false);
            figure.m_checkStrand->setChecked(false);
            figure.m_checkFitNames->setChecked(false);
            figure.m_comboWidth->setCurrentIndex(figure.m_comboWidth->findData(widthMm));
            if (extra) {
                extra(figure);
            }
            dialog.accept();
        });
        prompts.saveAnswers.push_back({QPathOf(file), 1});
        ASSERT_TRUE(Frame().Execute(ID_PLOT_EXPORT_FIGURE));
        EXPECT_TRUE(messages.Messages().empty()) << messages.Messages().front();
    }
    std::string Cli(const std::vector<std::string>& args) {
        const ProcessResult run = RunExport(args, m_temp.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadFileBytes(m_temp / args.front());
    }
};

TEST_F(PaperWindowTest, LongNamesFittedOrEllipsisedAsTheCommandLineAndRemembered) {
    OpenAndParse(kLongNames);
    Shown();
    ExportSvg("fit.svg", 85, [](ExportFigureDialog& figure) {
        EXPECT_TRUE(figure.m_comboLongNames->isEnabled());
        // Ellipsised to start with, as the command line without the option.
        EXPECT_FALSE(figure.m_comboLongNames->currentData().toBool());
        figure.m_comboLongNames->setCurrentIndex(figure.m_comboLongNames->findData(true));
    });
    const std::string fit = ReadFileBytes(m_temp / "fit.svg");
    EXPECT_EQ(fit, Cli({"cli-fit.svg", "rows.txt", "--width", "85mm", "--long-names", "fit"}));
    // Whole names in the fitted figure; cut ones in the other.
    EXPECT_NE(fit.find("isoform A</text>"), std::string::npos);

    // The next run starts with names fitted; switched back, the command line's ellipsis.
    ExportSvg("cut.svg", 85, [](ExportFigureDialog& figure) {
        EXPECT_TRUE(figure.m_comboLongNames->currentData().toBool());
        figure.m_comboLongNames->setCurrentIndex(figure.m_comboLongNames->findData(false));
    });
    const std::string cut = ReadFileBytes(m_temp / "cut.svg");
    EXPECT_EQ(cut, Cli({"cli-cut.svg", "rows.txt", "--width", "85mm", "--long-names", "ellipsis"}));
    EXPECT_EQ(cut.find("isoform A</text>"), std::string::npos);

    // At the diagram's own size there is no paper column to fit.
    prompts.modalHooks.push_back([](QDialog& dialog) {
        auto& figure = dynamic_cast<ExportFigureDialog&>(dialog);
        figure.m_comboWidth->setCurrentIndex(figure.m_comboWidth->findData(0));
        EXPECT_FALSE(figure.m_comboLongNames->isEnabled());
        dialog.reject();
    });
    ASSERT_TRUE(Frame().Execute(ID_PLOT_EXPORT_FIGURE));
}

// Shorten Introns turned on with the rows at their start codons: the row that leads most starts
// where it would on its own, not as far right as its unshortened lead would put it.
TEST_F(PaperWindowTest, ShortenedIntronsAtTheStartCodonLeadByTheShortenedParts) {
    OpenAndParse(kLeadingUtrs);
    ASSERT_TRUE(Frame().Execute(ID_PLOT_ALIGN_START));
    Shown();
    ASSERT_TRUE(Frame().Execute(ID_PLOT_SHORTEN_INTRONS));
    Shown();
    const Rect atStart = Pane().Boxes().Exon(0, 0);
    const Rect otherAtStart = Pane().Boxes().Exon(1, 0);
    EXPECT_EQ(atStart.left, otherAtStart.left);  // the start codons lined up

    ASSERT_TRUE(Frame().Execute(ID_PLOT_ALIGN_ROW));
    Shown();
    EXPECT_EQ(Pane().Boxes().Exon(0, 0), atStart);

    // Export figure at paper size shortens them as the pane does, as the command line.
    ASSERT_TRUE(Frame().Execute(ID_PLOT_ALIGN_START));
    Shown();
    ExportSvg("window.svg", 180);
    EXPECT_EQ(ReadFileBytes(m_temp / "window.svg"), Cli({"cli.svg", "rows.txt", "--width", "180mm",
                                                         "--shorten-introns", "--align", "start"}));
}

}  // namespace
}  // namespace qv::test
