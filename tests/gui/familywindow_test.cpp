#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <QtTest/QTest>

#include "diagramview/exportfiguredialog.h"
#include "diagramview/legendview.h"
#include "problems/problemlistmodel.h"
#include "problems/problemsdock.h"
#include "tests/support/appfixture.h"
#include "tests/support/runquorvel.h"
#include "tests/support/testpaths.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The KIN family of the fixture folder (records from Biopython's GenBank file, a FastTree tree
// and HMMER's domain table: see its README) drawn through the window's Plot menu.
class FamilyWindowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        for (const char* name : {"kin.txt", "kin.tree", "kin.hmmscan.domtbl"}) {
            fs::copy_file(DataDir() / "family" / name, m_temp / name);
        }
    }

    CLegendView& Pane() { return *app->m_pDiagramView; }

    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (const GeneStruct& gene : Pane().Rows()) {
            names.push_back(gene.m_strName);
        }
        return names;
    }

    // File > Open of the records and Parse, which shows the diagram.
    void OpenAndParse() {
        prompts.openAnswers.push_back({QPathOf("kin.txt"), 1});
        ASSERT_TRUE(Frame().Execute(ID_FILE_OPEN));
        ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
        ASSERT_EQ(Frame().GetActiveView(), &Pane());
    }
    // Plot > Tree... and Plot > Features... with the fixture's files.
    void LoadFamily() {
        prompts.openAnswers.push_back({QPathOf("kin.tree"), 1});
        ASSERT_TRUE(Frame().Execute(ID_PLOT_TREE));
        prompts.openManyAnswers.push_back({QPathOf("kin.hmmscan.domtbl")});
        ASSERT_TRUE(Frame().Execute(ID_PLOT_FEATURES));
    }
    // The pane's whole picture as rendered now.
    QImage PanePicture() {
        QCoreApplication::processEvents();
        Pane().viewport()->repaint();
        return Pane().Picture().Bitmap().convertToFormat(QImage::Format_RGB32);
    }
    std::vector<std::string> Problems(const QString& source) {
        std::vector<std::string> texts;
        for (const problems::Problem& problem : Frame().Problems().Problems()) {
            if (problem.source == source) {
                texts.push_back(std::to_string(problem.line) + ": " + problem.text.toStdString());
            }
        }
        return texts;
    }

    const std::vector<std::string> kLeafOrder{"kin", "BN28a", "kin1", "csp14", "cor6.6", "kin2"};
    const std::vector<std::string> kFileOrder{"cor6.6", "kin2", "kin1", "csp14", "kin", "BN28a"};
};

TEST_F(FamilyWindowTest, PlotMenuDrawsTheCommandLinesFigureAndKeepsItUntilANewDocument) {
    OpenAndParse();
    EXPECT_EQ(RowNames(), kFileOrder);
    RefreshStates();
    EXPECT_FALSE(Action(ID_PLOT_CLEAR_FAMILY).isEnabled());
    LoadFamily();
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(RowNames(), kLeafOrder);
    // The record order of the document itself is left alone (its summary is the records').
    EXPECT_EQ(Doc().m_GeneArray.front().m_strName, "cor6.6");

    // The pane shows what the command line draws for the same files, to the pixel.
    const ProcessResult run =
        RunExport({"cli.png", "kin.txt", "--tree", "kin.tree", "--features", "kin.hmmscan.domtbl"},
                  m_temp.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage cli = QImage(QPathOf("cli.png")).convertToFormat(QImage::Format_RGB32);
    const QImage pane = PanePicture();
    ASSERT_EQ(pane.size(), cli.size());
    EXPECT_TRUE(pane == cli);

    // Without the tree and features the picture is another: the tree and the key are gone.
    const QImage plain = [&] {
        const ProcessResult bare = RunExport({"bare.png", "kin.txt"}, m_temp.Path());
        EXPECT_EQ(bare.exitCode, 0) << bare.err;
        return QImage(QPathOf("bare.png")).convertToFormat(QImage::Format_RGB32);
    }();
    EXPECT_NE(plain.size(), pane.size());

    // A new Parse of the same document keeps them.
    Frame().Execute(ID_VIEW_CDSTEXT);
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_EQ(RowNames(), kLeafOrder);
    EXPECT_TRUE(PanePicture() == cli);

    // Clear Tree and Features gives the records' order and picture back.
    ASSERT_TRUE(Frame().Execute(ID_VIEW_DIAGRAM));
    RefreshStates();
    ASSERT_TRUE(Action(ID_PLOT_CLEAR_FAMILY).isEnabled());
    ASSERT_TRUE(Frame().Execute(ID_PLOT_CLEAR_FAMILY));
    EXPECT_EQ(RowNames(), kFileOrder);
    EXPECT_TRUE(PanePicture() == plain);

    // A new document drops them: opening the records again draws them without.
    LoadFamily();
    EXPECT_EQ(RowNames(), kLeafOrder);
    OpenAndParse();
    EXPECT_EQ(RowNames(), kFileOrder);
    EXPECT_TRUE(PanePicture() == plain);
}

TEST_F(FamilyWindowTest, TreeStyleAndSaveAsBitmapFollowTheCommandLine) {
    OpenAndParse();
    LoadFamily();
    ASSERT_TRUE(Frame().Execute(ID_PLOT_TREE_CLADOGRAM));
    ASSERT_TRUE(Frame().Execute(ID_PLOT_TREE_SUPPORT));
    RefreshStates();
    EXPECT_TRUE(Action(ID_PLOT_TREE_CLADOGRAM).isChecked());
    EXPECT_TRUE(Action(ID_PLOT_TREE_SUPPORT).isChecked());
    const ProcessResult run = RunExport({"cli.png", "kin.txt", "--tree", "kin.tree", "--features",
                                         "kin.hmmscan.domtbl", "--cladogram", "--support"},
                                        m_temp.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage cli = QImage(QPathOf("cli.png")).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(PanePicture() == cli);
    // Plot > Save as bitmap writes the same picture, tree and features with it.
    prompts.saveAnswers.push_back({QPathOf("saved.png"), 1});
    ASSERT_TRUE(Frame().Execute(ID_PLOT_SAVE_BITMAP));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(QImage(QPathOf("saved.png")).convertToFormat(QImage::Format_RGB32) == cli);
}

TEST_F(FamilyWindowTest, FindingsGoToTheProblemsListUnderTheirFiles) {
    WriteFileBytes(m_temp / "few.tree", "((kin,ghost:1):1,kin2:2);\n(a,b);\n");
    // A plain table in CDS bases: kin2's bases 58..63 are aa 20-21.
    WriteFileBytes(m_temp / "extra.tsv", "kin2\t58\t63\tmotif\nnobody 1 5 motif\nkin2 x 9 motif\n");
    OpenAndParse();
    prompts.openAnswers.push_back({QPathOf("few.tree"), 1});
    ASSERT_TRUE(Frame().Execute(ID_PLOT_TREE));
    prompts.openManyAnswers.push_back({QPathOf("extra.tsv")});
    prompts.itemAnswers.push_back(1);  // CDS bases
    ASSERT_TRUE(Frame().Execute(ID_PLOT_FEATURES));
    ASSERT_EQ(prompts.itemsOffered.size(), 1u);
    EXPECT_EQ(prompts.itemsOffered[0].size(), 3);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"kin", "ghost", "kin2", "cor6.6", "kin1",
                                                    "csp14", "BN28a"}));
    EXPECT_EQ(Problems("few.tree"),
              (std::vector<std::string>{
                  "0: holds 2 trees: the first is drawn",
                  "0: 1 leaf has no record, drawn as rows without a gene: ghost",
                  "0: 4 records are not in the tree, drawn after its rows: cor6.6, kin1, csp14, "
                  "BN28a"}));
    const std::vector<std::string> extra = Problems("extra.tsv");
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_EQ(extra[0].substr(0, 3), "3: ");  // the bad line, by its number
    EXPECT_EQ(extra[1], "0: 1 sequence matches no record: nobody");
    EXPECT_TRUE(Frame().ProblemsDock()->isVisible());
    // The motif in CDS bases 58..63 of kin2: its second exon's first bases.
    const family::FamilyPanel* panel = Pane().Family();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->features[2].size(), 1u);
    EXPECT_EQ(panel->features[2][0].placement.aaStart, 20);
    EXPECT_EQ(panel->features[2][0].placement.pieces.front().recordStart, 320);

    // The row of the leaf without a record has nothing to read out; the one after it has.
    QCoreApplication::processEvents();
    Pane().viewport()->repaint();
    const Rect kin2Exon = Pane().Boxes().Exon(2, 0);
    const int pitch = Pane().GeneRowBand(2).top - Pane().GeneRowBand(1).top;
    const Point scroll = Pane().ScrollPosition();
    QTest::mouseMove(Pane().viewport(),
                     QPoint(kin2Exon.left + 1 - scroll.x, kin2Exon.top + 2 - pitch - scroll.y));
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().CoordinatesPane()->text(), QString());
    QTest::mouseMove(Pane().viewport(),
                     QPoint(kin2Exon.left + 1 - scroll.x, kin2Exon.top + 2 - scroll.y));
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().CoordinatesPane()->text(), QStringLiteral("104..160"));

    // Cleared, their rows go.
    ASSERT_TRUE(Frame().Execute(ID_PLOT_CLEAR_FAMILY));
    EXPECT_TRUE(Problems("few.tree").empty());
    EXPECT_TRUE(Problems("extra.tsv").empty());

    // A bad tree is a message with its place, and the figure stays as it was.
    WriteFileBytes(m_temp / "bad.nwk", "((kin,kin2);\n");
    prompts.openAnswers.push_back({QPathOf("bad.nwk"), 1});
    ASSERT_TRUE(Frame().Execute(ID_PLOT_TREE));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].rfind("bad.nwk:1:", 0), 0u) << messages.Messages()[0];
    EXPECT_NE(messages.Messages()[0].find("')' expected"), std::string::npos);
    EXPECT_EQ(Pane().Family(), nullptr);
    EXPECT_EQ(RowNames(), kFileOrder);
}

TEST_F(FamilyWindowTest, HoverOverAFeatureReadsOutItsNameAminoAcidsAndBases) {
    OpenAndParse();
    LoadFamily();
    PanePicture();
    // kin2, the last row, has the KIN domain (aa 1-67) over its three exons.
    const std::size_t kin2 = 5;
    const Rect exon = Pane().Boxes().Exon(kin2, 1);
    const Point scroll = Pane().ScrollPosition();
    QTest::mouseMove(Pane().viewport(), QPoint(exon.left + 2 - scroll.x, exon.top + 2 - scroll.y));
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().MessagePane()->text().toStdString().rfind("kin2 : KIN", 0), 0u)
        << Frame().MessagePane()->text().toStdString();
    EXPECT_TRUE(Frame().MessagePane()->text().endsWith(QStringLiteral(", aa 1-67")));
    EXPECT_EQ(Frame().CoordinatesPane()->text(), QStringLiteral("320..390"));
    // Above the exon's top, where only the feature reaches.
    QTest::mouseMove(Pane().viewport(), QPoint(exon.left + 2 - scroll.x, exon.top - 1 - scroll.y));
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().CoordinatesPane()->text(), QStringLiteral("320..390"));
    // The intron beside it has no feature: its own read-out.
    const Rect intron = Pane().Boxes().Intron(kin2, 1);
    QTest::mouseMove(Pane().viewport(),
                     QPoint((intron.left + intron.right) / 2 - scroll.x, intron.top - scroll.y));
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().MessagePane()->text().toStdString().rfind("kin2 : Intron2", 0), 0u)
        << Frame().MessagePane()->text().toStdString();
}

TEST_F(FamilyWindowTest, ExportFigureTakesItsOwnRowAlignmentAndTheFamily) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QPathOf("settings"));
    OpenAndParse();
    LoadFamily();
    PanePicture();  // shown, as the user sees it before exporting
    prompts.modalHooks.push_back([](QDialog& dialog) {
        auto& figure = dynamic_cast<ExportFigureDialog&>(dialog);
        // The pane's alignment to start with.
        EXPECT_EQ(figure.m_comboAlign->currentData().toInt(), static_cast<int>(RowAlignment::Row));
        figure.m_comboFormat->setCurrentText("SVG");
        figure.m_checkLegend->setChecked(false);
        figure.m_checkStrand->setChecked(false);
        figure.m_checkFitNames->setChecked(false);
        figure.m_comboAlign->setCurrentIndex(
            figure.m_comboAlign->findData(static_cast<int>(RowAlignment::Genome)));
        dialog.accept();
    });
    prompts.saveAnswers.push_back({QPathOf("window.svg"), 1});
    ASSERT_TRUE(Frame().Execute(ID_PLOT_EXPORT_FIGURE));
    EXPECT_TRUE(messages.Messages().empty()) << messages.Messages().front();
    // The pane keeps its own.
    EXPECT_EQ(Pane().Layout().m_align, RowAlignment::Row);

    const ProcessResult run = RunExport({"cli.svg", "kin.txt", "--tree", "kin.tree", "--features",
                                         "kin.hmmscan.domtbl", "--align", "genome"},
                                        m_temp.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string window = ReadFileBytes(m_temp / "window.svg");
    EXPECT_EQ(window, ReadFileBytes(m_temp / "cli.svg"));
    EXPECT_NE(window.find("<g id=\"tree\""), std::string::npos);
    EXPECT_NE(window.find("class=\"feature\""), std::string::npos);
    // On the genome axis the rows start at their records' own positions: not the pane's.
    const ProcessResult own =
        RunExport({"own.svg", "kin.txt", "--tree", "kin.tree", "--features", "kin.hmmscan.domtbl"},
                  m_temp.Path());
    ASSERT_EQ(own.exitCode, 0) << own.err;
    EXPECT_NE(window, ReadFileBytes(m_temp / "own.svg"));
}

// PDF pages of a family figure are drawn as --page draws them (each page its rows' part of
// the tree; paging itself is tested on the command line).
TEST_F(FamilyWindowTest, ExportFigurePagesAFamilyFigureAsTheCommandLineDoes) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QPathOf("settings"));
    OpenAndParse();
    LoadFamily();
    PanePicture();
    prompts.modalHooks.push_back([](QDialog& dialog) {
        auto& figure = dynamic_cast<ExportFigureDialog&>(dialog);
        figure.m_comboFormat->setCurrentText("PDF");
        figure.m_checkLegend->setChecked(false);
        figure.m_checkStrand->setChecked(false);
        figure.m_checkFitNames->setChecked(false);
        figure.m_comboPage->setCurrentIndex(figure.m_comboPage->findData(1));  // A4
        figure.m_spinFont->setValue(24);
        dialog.accept();
    });
    prompts.saveAnswers.push_back({QPathOf("window.pdf"), 1});
    ASSERT_TRUE(Frame().Execute(ID_PLOT_EXPORT_FIGURE));
    EXPECT_TRUE(messages.Messages().empty()) << messages.Messages().front();
    const ProcessResult run =
        RunExport({"cli.pdf", "kin.txt", "--tree", "kin.tree", "--features", "kin.hmmscan.domtbl",
                   "--page", "a4", "--font-size", "24pt"},
                  m_temp.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string window = ReadFileBytes(m_temp / "window.pdf");
    EXPECT_TRUE(window == ReadFileBytes(m_temp / "cli.pdf"));  // not printed: a binary file
    EXPECT_NE(window.find("/MediaBox [0 0 595.2756 841.8898]"), std::string::npos);
}

TEST_F(FamilyWindowTest, ExonNumbersAndGeneColoursFromThePlotMenu) {
    WriteFileBytes(m_temp / "colors.tsv", "kin*\t#d62728\n@intron\t#1f77b4\n");
    OpenAndParse();
    ASSERT_TRUE(Frame().Execute(ID_PLOT_EXON_NUMBERS_ALL));
    RefreshStates();
    EXPECT_TRUE(Action(ID_PLOT_EXON_NUMBERS_ALL).isChecked());
    EXPECT_FALSE(Action(ID_PLOT_EXON_NUMBERS_OFF).isChecked());
    prompts.openAnswers.push_back({QPathOf("colors.tsv"), 1});
    ASSERT_TRUE(Frame().Execute(ID_PLOT_GENE_COLORS));
    EXPECT_TRUE(messages.Messages().empty());
    const ProcessResult run = RunExport(
        {"cli.png", "kin.txt", "--exon-numbers", "all", "--colors", "colors.tsv"}, m_temp.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(PanePicture() == QImage(QPathOf("cli.png")).convertToFormat(QImage::Format_RGB32));

    // Cleared and numbered off: the plain picture.
    ASSERT_TRUE(Frame().Execute(ID_PLOT_CLEAR_GENE_COLORS));
    ASSERT_TRUE(Frame().Execute(ID_PLOT_EXON_NUMBERS_OFF));
    WriteFileBytes(m_temp / "kinds.tsv", "@intron\t#1f77b4\n");
    const ProcessResult kinds =
        RunExport({"kinds.png", "kin.txt", "--colors", "kinds.tsv"}, m_temp.Path());
    ASSERT_EQ(kinds.exitCode, 0) << kinds.err;
    // The kinds' colours stay as Color dialog choices would.
    EXPECT_TRUE(PanePicture() ==
                QImage(QPathOf("kinds.png")).convertToFormat(QImage::Format_RGB32));

    // A table that is not one is a message naming the line.
    WriteFileBytes(m_temp / "bad.tsv", "kin #12\n");
    prompts.openAnswers.push_back({QPathOf("bad.tsv"), 1});
    ASSERT_TRUE(Frame().Execute(ID_PLOT_GENE_COLORS));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].rfind("bad.tsv: line 1", 0), 0u) << messages.Messages()[0];
}

}  // namespace
}  // namespace qv::test
