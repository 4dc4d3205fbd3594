#include <gtest/gtest.h>

#include <filesystem>

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QSettings>

#include "diagramview/legendview.h"
#include "dialogs/csetcolordlg.h"
#include "dialogs/swatchbutton.h"
#include "tests/support/appfixture.h"

namespace qv::test {
namespace {

const char* const kOneGene = ">geneA\njoin(12..80,200..311)\n";

class KeptSettingsTest : public AppFixture {
protected:
    const DiagramSettings& Style() { return app->m_pDiagramView->Settings(); }
    // Parses the text and shows the diagram, where the Plot commands work.
    void ParseOneGene() {
        // The summary an earlier run left here would be asked about; styles are the point.
        std::filesystem::remove(m_temp / "Quorvel_sum.txt");
        Type(QString::fromUtf8(kOneGene));
        ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    }
};

TEST_F(KeptSettingsTest, TheStyleChosenLastsIntoTheNextRunAndResetPutsTheDefaultsBack) {
    ParseOneGene();
    prompts.colorAnswers.push_back(drawing::Rgb(220, 0, 0));
    prompts.modalHooks.push_back([](QDialog& dialog) {
        auto& dlg = dynamic_cast<CSetColorDlg&>(dialog);
        QTest::mouseClick(dlg.m_btnExon, Qt::LeftButton);
        QTest::mouseClick(dlg.m_chkShowPhase, Qt::LeftButton);
        QTest::mouseClick(dlg.m_radRight, Qt::LeftButton);
        dlg.accept();
    });
    ASSERT_TRUE(Frame().Execute(ID_PLOT_COLOR));
    ASSERT_EQ(Style().m_clrExon, drawing::Rgb(220, 0, 0));

    // What the settings file holds, readable there.
    QSettings stored("Quorvel", "Quorvel");
    EXPECT_EQ(stored.value("Style/Exon").toString(), "#dc0000");
    EXPECT_EQ(stored.value("Style/ShowPhase").toBool(), false);
    EXPECT_EQ(stored.value("Style/PhaseAlign").toInt(), 2);

    // A new run starts with it; the zoom is the document's and starts at 100%.
    ASSERT_TRUE(StartApp({}));
    DiagramSettings expected;
    expected.m_clrExon = drawing::Rgb(220, 0, 0);
    expected.m_bShowPhase = false;
    expected.m_nPhaseAlign = 2;
    EXPECT_EQ(Style(), expected);

    // A cancelled dialog keeps nothing new.
    ParseOneGene();
    prompts.colorAnswers.push_back(drawing::Rgb(0, 0, 220));
    prompts.modalHooks.push_back([](QDialog& dialog) {
        auto& dlg = dynamic_cast<CSetColorDlg&>(dialog);
        QTest::mouseClick(dlg.m_btnExon, Qt::LeftButton);
        dlg.reject();
    });
    Frame().Execute(ID_PLOT_COLOR);
    EXPECT_EQ(QSettings("Quorvel", "Quorvel").value("Style/Exon").toString(), "#dc0000");

    // Reset Style: the defaults, now and in the next run.
    ASSERT_TRUE(Frame().Execute(ID_PLOT_RESET_STYLE));
    EXPECT_EQ(Style(), DiagramSettings{});
    EXPECT_FALSE(app->m_pDiagramView->IsPictureValid());
    ASSERT_TRUE(StartApp({}));
    EXPECT_EQ(Style(), DiagramSettings{});
}

TEST_F(KeptSettingsTest, StoredValuesOutOfRangeFallBackToTheDefaults) {
    {
        QSettings stored("Quorvel", "Quorvel");
        stored.setValue("Style/Exon", "no colour");
        stored.setValue("Style/PhaseAlign", 7);
        stored.setValue("Style/Phase1", "#102030");
    }
    ASSERT_TRUE(StartApp({}));
    DiagramSettings expected;
    expected.m_clrPhase1 = drawing::Rgb(0x10, 0x20, 0x30);
    EXPECT_EQ(Style(), expected);
}

TEST_F(KeptSettingsTest, FileDialogsStartInTheDocumentsFolderElseTheLastUsed) {
    std::filesystem::create_directories(m_temp / "records");
    std::filesystem::create_directories(m_temp / "pictures");
    const QString records = QDir::cleanPath(QPathOf("records"));
    const QString pictures = QDir::cleanPath(QPathOf("pictures"));
    WriteFileBytes(m_temp / "records" / "genes.txt", kOneGene);

    // Untitled, with no folder used yet: nowhere in particular.
    prompts.openAnswers.push_back({});
    Frame().Execute(ID_FILE_OPEN);
    ASSERT_EQ(prompts.openRequests.size(), 1u);
    EXPECT_EQ(prompts.openRequests[0].initialPath, "");

    // Opened from the records folder: Save As and the exports start there.
    prompts.openAnswers.push_back({records + "/genes.txt", 1});
    Frame().Execute(ID_FILE_OPEN);
    ASSERT_EQ(Doc().m_GeneArray.size(), 0u);
    Frame().Execute(ID_PLOT_PARSE);
    QApplication::processEvents();
    app->m_pDiagramView->grab();  // the first paint renders the picture to save
    prompts.saveAnswers.push_back({pictures + "/genes.png", 1});
    Frame().Execute(ID_PLOT_SAVE_BITMAP);
    prompts.saveAnswers.push_back({});
    Frame().Execute(ID_PLOT_SAVE_EMF);
    ASSERT_EQ(prompts.saveRequests.size(), 2u);
    EXPECT_EQ(prompts.saveRequests[0].initialPath, records);
    // The document's folder comes first, even after another folder was used.
    EXPECT_EQ(prompts.saveRequests[1].initialPath, records);

    // A new untitled document: the folder used last, in this run or the one before.
    prompts.saveChangesAnswers.push_back(UserPrompts::SaveChanges::Discard);
    Frame().Execute(ID_FILE_NEW);
    ASSERT_TRUE(StartApp({}));
    prompts.saveAnswers.push_back({});
    Frame().Execute(ID_FILE_SAVE_AS);
    ASSERT_EQ(prompts.saveRequests.size(), 3u);
    EXPECT_EQ(prompts.saveRequests[2].initialPath, pictures);
}

}  // namespace
}  // namespace qv::test
