/*
 * Tests the find bar and the go-to-line dialog through key events in an active window. The bar
 * works on the pane it was opened from: in the diagram a hit is a marked gene row, in the text it
 * is a selection. The fixture types 200 records of two lines each, and the expected rows, lines
 * and columns follow from a gene's number. Tests of the diagram call ParseAndShow first, since the
 * set-up leaves the text unparsed.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>

#include "diagramview/legendview.h"
#include "dialogs/gotolinedlg.h"
#include "search/findbar.h"
#include "tests/support/appfixture.h"

namespace qv::test {
namespace {

// 200 genes, alpha0, beta1, alpha2, ...: far more rows than the pane shows.
QString ManyGenes() {
    QString text;
    for (int i = 0; i < 200; ++i) {
        // Gene i takes up text blocks 2i and 2i + 1, counted from zero, and its last number is 900
        // + i. Gene 199 is thus beta199 in blocks 398 and 399, ending in 1099.
        text += QStringLiteral(">%1%2\njoin(100..400,600..%3)\n")
                    .arg(i % 2 == 0 ? "alpha" : "beta")
                    .arg(i)
                    .arg(900 + i);
    }
    return text;
}

class FindTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Type(ManyGenes());
        Frame().activateWindow();
        // A widget has keyboard focus only while its window is active, so the hasFocus checks
        // depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }
    void ParseAndShow() {
        ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
        ASSERT_EQ(Frame().GetActiveView(), app->m_pDiagramView);
        QApplication::processEvents();
    }
    CLegendView& Diagram() { return *app->m_pDiagramView; }
    qv::search::FindBar& Bar() { return *Frame().FindBar(); }
    QLineEdit& Field() { return *Bar().Field(); }
    std::optional<std::size_t> Marked() { return Diagram().MarkedGene(); }
    // The marked row lies wholly inside the pane's visible part.
    bool MarkedRowVisible() {
        // The band and the scroll bar both count from the top of the diagram. Scrolled to 500 in a
        // viewport 300 high, a band of 490..510 fails and one of 780..800 passes. A gene must be
        // marked before this is called.
        const Rect band = Diagram().GeneRowBand(*Marked());
        const int top = Diagram().verticalScrollBar()->value();
        return band.top >= top && band.bottom <= top + Diagram().viewport()->height();
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&Field(), static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(FindTest, FindsGenesAsTypedThenNextPreviousAndRoundTheEnds) {
    ParseAndShow();
    QTest::keyClick(&Diagram(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(Bar().isVisible());
    ASSERT_TRUE(Field().hasFocus());

    // Rows 19, 191, 193, 195, 197 and 199 match, as the even numbers from 190 on are alpha genes.
    QTest::keyClicks(&Field(), "BETA19");  // letter case aside
    EXPECT_EQ(Marked(), 19u);
    EXPECT_TRUE(MarkedRowVisible());
    EXPECT_EQ(Bar().StateText(), "");

    Press(Qt::Key_Return);  // beta191, far down the diagram
    EXPECT_EQ(Marked(), 191u);
    EXPECT_TRUE(MarkedRowVisible());
    EXPECT_GT(Diagram().verticalScrollBar()->value(), 0);
    for (std::size_t row : {193u, 195u, 197u, 199u}) {
        Press(Qt::Key_Return);
        EXPECT_EQ(Marked(), row);
    }
    Press(Qt::Key_Return);  // past the last: round to the first
    EXPECT_EQ(Marked(), 19u);
    EXPECT_EQ(Bar().StateText(), "Wrapped");
    EXPECT_TRUE(MarkedRowVisible());
    Press(Qt::Key_Return, Qt::ShiftModifier);  // and back
    EXPECT_EQ(Marked(), 199u);
    EXPECT_EQ(Bar().StateText(), "Wrapped");
    // This step does not pass an end, so the "Wrapped" of the step before has to go.
    Press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Marked(), 197u);
    EXPECT_EQ(Bar().StateText(), "");

    Field().clear();
    QTest::keyClicks(&Field(), "gamma");
    EXPECT_FALSE(Marked().has_value());
    EXPECT_EQ(Bar().StateText(), "Not found");

    Press(Qt::Key_Escape);
    EXPECT_FALSE(Bar().isVisible());
    EXPECT_TRUE(Diagram().hasFocus());
}

TEST_F(FindTest, TheMarkIsOnTheWindowOnlyAndGoesWithTheNextAction) {
    ParseAndShow();
    Frame().Execute(ID_EDIT_FIND);
    QTest::keyClicks(&Field(), "alpha0");
    ASSERT_EQ(Marked(), 0u);
    QImage shown = Diagram().viewport()->grab().toImage();
    const Rect band = Diagram().GeneRowBand(0);
    // A point of the row's band left of the name: white in the picture, tinted on screen.
    const int x = 2;
    // The band is in diagram coordinates and the grab in the viewport's, so the scroll offset
    // comes off. One pixel down lies inside the row.
    const int y = band.top + 1 - Diagram().verticalScrollBar()->value();
    const QImage& picture = Diagram().Picture().Bitmap();
    EXPECT_EQ(picture.pixelColor(x, band.top + 1), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(x, y), QColor(Qt::white));

    // A click in the pane takes the mark away.
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Marked().has_value());  // closing the bar keeps what it found in view
    QTest::mouseClick(Diagram().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Marked().has_value());
    shown = Diagram().viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(x, y), QColor(Qt::white));
}

TEST_F(FindTest, InTheTextPaneCtrlFFindsTextAndCtrlGGoesToALine) {
    // Makes the search independent of where typing left the caret.
    Text().moveCursor(QTextCursor::Start);
    QTest::keyClick(&Text(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(Bar().isVisible());
    QTest::keyClicks(&Field(), "600..1099");
    EXPECT_EQ(Text().textCursor().selectedText(), "600..1099");
    EXPECT_EQ(Text().textCursor().blockNumber(), 399);
    // The text "join(100..400," is 14 characters long, so the match starts at column 15. The
    // read-out gives the start of the selection, not its end at column 24.
    EXPECT_EQ(Frame().LocationPane()->text().toStdString(), "Ln 400, Col 15");
    Press(Qt::Key_Return);  // the only match: round to itself
    EXPECT_EQ(Text().textCursor().blockNumber(), 399);
    EXPECT_EQ(Bar().StateText(), "Wrapped");
    Field().selectAll();
    QTest::keyClicks(&Field(), ">beta");
    // beta1 has its name in block 2 * 1 = 2; going back from there wraps to beta199 in block 398.
    EXPECT_EQ(Text().textCursor().blockNumber(), 2);
    Press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Text().textCursor().blockNumber(), 398);
    EXPECT_EQ(Bar().StateText(), "Wrapped");
    Field().selectAll();
    QTest::keyClicks(&Field(), "complement");
    EXPECT_EQ(Bar().StateText(), "Not found");
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Text().hasFocus());

    // Go to line, through the dialog.
    int shownMost = 0;
    // The hook runs inside the key click below, while the dialog is open, so the local captured by
    // reference is still alive. A value left at 0 would mean that no dialog came up.
    prompts.modalHooks.push_back([&](QDialog& dialog) {
        auto& dlg = dynamic_cast<GoToLineDlg&>(dialog);
        shownMost = dlg.m_spinLine->maximum();
        dlg.m_spinLine->selectAll();
        QTest::keyClicks(dlg.m_spinLine, "123");
        QTest::keyClick(dlg.m_spinLine, Qt::Key_Return);
    });
    QTest::keyClick(&Text(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(shownMost, 401);  // the last line break opens an empty last line
    EXPECT_EQ(Text().textCursor().blockNumber(), 122);
    EXPECT_EQ(Text().textCursor().positionInBlock(), 0);
    EXPECT_EQ(Frame().LocationPane()->text().toStdString(), "Ln 123, Col 1");

    // Go to line belongs to the text: the diagram pane has none.
    ParseAndShow();
    // The active pane has just changed, so the actions are brought up to date before their states
    // are read.
    RefreshStates();
    EXPECT_FALSE(Action(ID_EDIT_GOTO_LINE).isEnabled());
    EXPECT_TRUE(Action(ID_EDIT_FIND).isEnabled());
}

}  // namespace
}  // namespace qv::test
