/*
 * Drives the whole application window through its commands and checks what it tells the user.
 * OpenAndParse writes a small gene file, opens it, runs the parse command and forces a paint,
 * after which the diagram's boxes can be used to aim the pointer. The tests then read the window's
 * message, coordinates and location panes as plain text. The last test needs no file: it starts
 * from the empty text and follows its hint to the record format page.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTextBrowser>

#include "diagramview/legendview.h"
#include "dialogs/recordformatpage.h"
#include "tests/support/appfixture.h"

namespace qv::test {
namespace {

const char* const kGenes = ">geneA\njoin(1200..1444,2000..2100)\n>geneB\n12..80\n";

class FeedbackTest : public AppFixture {
protected:
    // Has to return void, as ASSERT_TRUE returns from the function it stands in; a failure here
    // ends this helper and not the calling test.
    void OpenAndParse() {
        WriteFileBytes(m_temp / "genes.txt", kGenes);
        ASSERT_TRUE(app->OpenDocumentFile(QPathOf("genes.txt")));
        ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
        app->m_pDiagramView->grab();  // painted: the boxes are stored
    }
    std::string Message() { return Frame().MessagePane()->text().toStdString(); }
    std::string Coordinates() { return Frame().CoordinatesPane()->text().toStdString(); }
    // The middle of an element's box, in the pane.
    QPoint Over(const Rect& box) {
        const QPoint scroll(app->m_pDiagramView->ScrollPosition().x,
                            app->m_pDiagramView->ScrollPosition().y);
        // Boxes are kept in diagram coordinates, so the scroll offset comes off to get a point in
        // the pane. A box from 100 to 140 across, with the pane scrolled by 30, gives x = 120 - 30
        // = 90.
        return QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2) - scroll;
    }
};

TEST_F(FeedbackTest, TheStatusBarSaysWhereTheSummaryAndTheExportWent) {
    OpenAndParse();
    const QString summary = QDir::toNativeSeparators(QPathOf("genes_sum.txt"));
    EXPECT_EQ(Message(), "Summary written to " + summary.toStdString());
    // The pointer passing over empty diagram does not wipe it; an element's read-out does.
    app->m_pDiagramView->OnMouseMove(QPoint(1, 1));
    EXPECT_EQ(Message(), "Summary written to " + summary.toStdString());
    // Indexes count from zero, so this is geneB's first exon. The range 12..80 takes in both ends:
    // 80 - 12 + 1 = 69.
    app->m_pDiagramView->OnMouseMove(Over(app->m_pDiagramView->Boxes().Exon(1, 0)));
    EXPECT_EQ(Message(), "geneB : Exon1(69)");

    // The answer is queued before the command runs, since the command asks for the file name while
    // it executes.
    prompts.saveAnswers.push_back({QPathOf("genes.png"), 1});
    ASSERT_TRUE(Frame().Execute(ID_PLOT_SAVE_BITMAP));
    EXPECT_EQ(Message(), "Saved " + QDir::toNativeSeparators(QPathOf("genes.png")).toStdString());
    prompts.saveAnswers.push_back({QPathOf("genes.emf"), 1});
    ASSERT_TRUE(Frame().Execute(ID_PLOT_SAVE_EMF));
    EXPECT_EQ(Message(), "Saved " + QDir::toNativeSeparators(QPathOf("genes.emf")).toStdString());
    EXPECT_TRUE(std::filesystem::exists(m_temp / "genes.emf"));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(FeedbackTest, HoverCoordinatesHaveAPaneOfTheirOwnAndLnColIsTheTexts) {
    OpenAndParse();
    EXPECT_EQ(Frame().LocationPane()->text().toStdString(), "");
    const ElementBoxes& boxes = app->m_pDiagramView->Boxes();
    // The intron is what lies between geneA's exons, from 1444 + 1 to 2000 - 1, and so 1999 - 1445
    // + 1 = 555 long.
    const struct {
        Rect box;
        const char* status;
        const char* coordinates;
    } cases[] = {
        {boxes.Exon(0, 0), "geneA : Exon1(245)", "1,200..1,444"},
        {boxes.Intron(0, 0), "geneA : Intron1(555)", "1,445..1,999"},
        {boxes.Exon(0, 1), "geneA : Exon2(101)", "2,000..2,100"},
        {boxes.Exon(1, 0), "geneB : Exon1(69)", "12..80"},
    };
    for (const auto& c : cases) {
        app->m_pDiagramView->OnMouseMove(Over(c.box));
        EXPECT_EQ(Message(), c.status);
        EXPECT_EQ(Coordinates(), c.coordinates);
    }
    app->m_pDiagramView->OnMouseMove(QPoint(1, 1));
    EXPECT_EQ(Message(), "Ready");
    EXPECT_EQ(Coordinates(), "");

    // Back in the text, the caret's place shows again.
    ASSERT_TRUE(Frame().Execute(ID_VIEW_CDSTEXT));
    EXPECT_EQ(Frame().LocationPane()->text(), Text().LocationText());
    EXPECT_FALSE(Frame().LocationPane()->text().isEmpty());
    EXPECT_EQ(Coordinates(), "");
}

TEST_F(FeedbackTest, TheRecordFormatPageFromHelpAndFromTheEmptyText) {
    QLabel* hint = Text().EmptyTextHint();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().startsWith(
        "Paste or open gene records: &gt;name, then join(12..80,200..311) ..."));
    // The link is the hint's second line: a real click on it.
    const int line = hint->fontMetrics().height();
    // With a line height of 16 the click lands at y = 24, halfway down the line that runs from 16
    // to 32.
    QTest::mouseClick(hint, Qt::LeftButton, {}, QPoint(10, line + line / 2));
    RecordFormatPage* page = app->FormatPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->windowTitle(), "Record format");
    const QString text = page->Browser()->toPlainText();
    for (const char* example : {">geneA\njoin(12..80,200..311,400..452)",
                                ">geneB\ncomplement(join(1000..1100,", ">geneC\n500..860"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(example))) << example;
    }
    page->close();

    ASSERT_TRUE(Frame().Execute(ID_HELP_RECORD_FORMAT));
    // The pointer taken before close() is used again here, so closing the page must hide it and
    // not delete it.
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(app->FormatPage(), page);  // one page, raised again

    // Text typed takes the hint away; emptied again, it comes back.
    QTest::keyClick(&Text(), Qt::Key_X);
    EXPECT_FALSE(hint->isVisible());
    QTest::keyClick(&Text(), Qt::Key_Backspace);
    EXPECT_TRUE(hint->isVisible());
}

}  // namespace
}  // namespace qv::test
