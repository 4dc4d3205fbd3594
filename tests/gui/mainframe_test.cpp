/*
 * Checks the main window from the outside: its menu texts, shortcuts, tool bar, status bar, zoom
 * box and About box. Each test starts from its own fixture, drives the window by running command
 * IDs or sending Qt events, then reads the result from the widgets, the diagram pane's settings or
 * the messages and prompts the fixture recorded. The expected lists are compared whole and in
 * order, so a command that is added, moved or renamed needs the matching list changed here too.
 * Tests that need layout or status tips show the window and wait until it is exposed first.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

#include "app/maintoolbar.h"
#include "diagramview/legendview.h"
#include "tests/support/appfixture.h"

namespace qv::test {

namespace {

// A menu as text: items by their text, separators as "-".
QStringList MenuItems(QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions()) {
        // Separators are tested before visibility, so a hidden separator would still be listed as
        // "-".
        if (action->isSeparator()) {
            items << "-";
        } else if (action->isVisible()) {
            // Hidden actions are left out but disabled ones are kept, which is how the disabled
            // "Recent File" placeholder gets into the expected list.
            items << action->text();
        }
    }
    return items;
}

class MainFrameTest : public AppFixture {};

// Compares the menu bar first, then each popup by its index, so Menu(0) has to be File and Menu(4)
// Help. The part of an item's text after the tab is only the key hint the menu displays; the
// shortcuts that really work are compared separately in the table at the end.
TEST_F(MainFrameTest, MenusHoldTheCommandTableInOrder) {
    QStringList popups;
    for (QAction* action : Frame().menuBar()->actions()) {
        popups << action->text();
    }
    EXPECT_EQ(popups, QStringList({"&File", "&Edit", "&Plot", "&View", "&Help"}));
    EXPECT_EQ(MenuItems(Frame().Menu(0)),
              QStringList({"&New\tCtrl+N", "&Open...\tCtrl+O", "&Import...", "&Save\tCtrl+S",
                           "Save &As...", "-", "&Print...\tCtrl+P", "Print Pre&view",
                           "P&rint Setup...", "-", "Recent File", "-", "E&xit"}));
    EXPECT_EQ(MenuItems(Frame().Menu(1)),
              QStringList({"&Undo\tCtrl+Z", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V",
                           "-", "&Find...\tCtrl+F", "&Go to Line...\tCtrl+G"}));
    EXPECT_EQ(MenuItems(Frame().Menu(2)), QStringList({"P&arse\tF5",
                                                       "-",
                                                       "&Scale",
                                                       "&Color",
                                                       "&Font",
                                                       "Shorten &Introns",
                                                       "&Reset Style",
                                                       "-",
                                                       "Rows from Their &Own Start",
                                                       "Rows at the Start &Codon",
                                                       "Rows at the S&top Codon",
                                                       "Rows on the &Genome",
                                                       "-",
                                                       "No Exon &Numbers",
                                                       "Number the C&DS Exons",
                                                       "Nu&mber All Exons",
                                                       "Gene Co&lors...",
                                                       "Clear Gene Colors",
                                                       "-",
                                                       "&Tree...",
                                                       "Feat&ures...",
                                                       "Tree as a Cladogram",
                                                       "Support &Values",
                                                       "Clear Tree and Features",
                                                       "-",
                                                       "Save as &bitmap",
                                                       "Save as &EMF",
                                                       "E&xport figure..."}));
    EXPECT_EQ(MenuItems(Frame().Menu(3)),
              QStringList({"&Toolbar", "&Status Bar", "&Problems", "-", "&CDS Text", "&Diagram",
                           "-", "Zoom &In\tCtrl++", "Zoom &Out\tCtrl+-", "&Actual Size\tCtrl+0",
                           "Zoom to Fit &Width", "Fit &Names"}));
    EXPECT_EQ(MenuItems(Frame().Menu(4)),
              QStringList({"&Record Format\tF1", "-", "&About Quorvel..."}));
    // With no recent files the placeholder shows, disabled.
    RefreshStates();
    EXPECT_FALSE(Action(ID_FILE_MRU_FILE1).isEnabled());

    // One command and all its shortcuts, joined with "; " in the order the action holds them. Qt
    // treats the first as the primary one, so Parse lists F5 before Ctrl+R, matching the hint in
    // its menu text.
    struct Keys {
        int id;
        const char* keys;
    };
    const Keys table[] = {
        {ID_EDIT_UNDO, "Ctrl+Z; Alt+Backspace"},
        {ID_EDIT_CUT, "Ctrl+X; Shift+Del"},
        {ID_EDIT_COPY, "Ctrl+C; Ctrl+Ins"},
        {ID_EDIT_PASTE, "Ctrl+V; Shift+Ins"},
        {ID_NEXT_PANE, "F6"},
        {ID_PREV_PANE, "Shift+F6"},
        {ID_FILE_PRINT, "Ctrl+P"},
        {ID_PLOT_PARSE, "F5; Ctrl+R"},
        {ID_EDIT_FIND, "Ctrl+F"},
        {ID_EDIT_GOTO_LINE, "Ctrl+G"},
        {ID_VIEW_ZOOM_IN, "Ctrl++; Ctrl+="},
        {ID_VIEW_ZOOM_OUT, "Ctrl+-"},
        {ID_VIEW_ZOOM_100, "Ctrl+0"},
        {ID_HELP_RECORD_FORMAT, "F1"},
    };
    for (const Keys& row : table) {
        QStringList keys;
        for (const QKeySequence& key : Action(row.id).shortcuts()) {
            // PortableText spells keys the same on every platform and in every language; the
            // native form could differ and break the comparison.
            keys << key.toString(QKeySequence::PortableText);
        }
        EXPECT_EQ(keys.join("; "), row.keys) << row.id;
    }
}

TEST_F(MainFrameTest, ToolbarIsFixedWithTheButtonsAndTheZoomBox) {
    CMainToolBar* bar = Frame().ToolBar();
    EXPECT_FALSE(bar->isMovable());
    EXPECT_FALSE(bar->isFloatable());
    // Zero stands for a separator, the rest are command IDs from left to right.
    const int order[] = {ID_FILE_NEW,     ID_FILE_OPEN,  ID_FILE_SAVE,    0,
                         ID_EDIT_CUT,     ID_EDIT_COPY,  ID_EDIT_PASTE,   0,
                         ID_VIEW_CDSTEXT, ID_PLOT_PARSE, ID_VIEW_DIAGRAM, ID_PLOT_COLOR,
                         ID_PLOT_FONT};
    const QList<QAction*> actions = bar->actions();
    // Stops the test on a wrong count, because the loop and the check after it index up to
    // actions[13].
    ASSERT_EQ(actions.size(), 14);  // the thirteen items and the zoom box
    for (int i = 0; i < 13; ++i) {
        if (order[i] == 0) {
            EXPECT_TRUE(actions[i]->isSeparator()) << i;
        } else {
            // Compares addresses: the button has to be the command's one shared action, not a
            // copy, so that its enabled and checked states follow the command.
            EXPECT_EQ(actions[i], &Action(order[i])) << i;
            EXPECT_FALSE(actions[i]->icon().isNull()) << i;
        }
    }
    // A widget put on a QToolBar is wrapped in an action, so the combo box is reached through that
    // last action.
    EXPECT_EQ(bar->widgetForAction(actions[13]), Frame().ZoomCombo());

    QComboBox* zoom = Frame().ZoomCombo();
    QStringList items;
    for (int i = 0; i < zoom->count(); ++i) {
        items << zoom->itemText(i);
    }
    EXPECT_EQ(items, QStringList({"10%", "25%", "50%", "75%", "100%", "150%", "200%", "500%"}));
    EXPECT_EQ(zoom->currentText(), "100%");
    EXPECT_TRUE(zoom->isEditable());
    EXPECT_EQ(zoom->width(), 80);
    EXPECT_EQ(Action(ID_PLOT_PARSE).toolTip(), "Parse'n draw");
    EXPECT_EQ(zoom->toolTip(), "Scale");
}

TEST_F(MainFrameTest, PromptsShowWhileHoveredAndReadyAfter) {
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    EXPECT_EQ(Frame().MessagePane()->text(), "Ready");
    // Sends the status tip that hovering over the button would; it travels up from the tool bar to
    // the frame.
    Action(ID_PLOT_PARSE).showStatusText(Frame().ToolBar());
    EXPECT_EQ(Frame().statusBar()->currentMessage(),
              "Parse gene structure data and draw the diagram");
    // An empty tip is what Qt sends when the pointer leaves, and it clears the temporary message.
    // The message pane is a separate label and keeps its own text throughout.
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(&Frame(), &leave);
    EXPECT_TRUE(Frame().statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(Frame().MessagePane()->text(), "Ready");
    Frame().SetMessageText("geneA : Exon1(69)");
    EXPECT_EQ(Frame().MessagePane()->text(), "geneA : Exon1(69)");
}

TEST_F(MainFrameTest, BarTogglesCarryCheckMarksAndFreeTheirSpace) {
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    RefreshStates();
    EXPECT_TRUE(Action(ID_VIEW_TOOLBAR).isChecked());
    EXPECT_TRUE(Action(ID_VIEW_STATUS_BAR).isChecked());
    // Taken once the window is exposed, since the height means nothing before the first layout.
    const int before = Text().height();
    Frame().Execute(ID_VIEW_TOOLBAR);
    Frame().Execute(ID_VIEW_STATUS_BAR);
    // The layout is recomputed through posted events, so the text pane grows only after these have
    // run.
    QApplication::processEvents();
    EXPECT_FALSE(Action(ID_VIEW_TOOLBAR).isChecked());
    EXPECT_FALSE(Action(ID_VIEW_STATUS_BAR).isChecked());
    EXPECT_GT(Text().height(), before);
    Frame().Execute(ID_VIEW_TOOLBAR);
    // Read straight after the command with no RefreshStates, so running the command must itself
    // leave the check mark up to date.
    EXPECT_TRUE(Action(ID_VIEW_TOOLBAR).isChecked());
    EXPECT_FALSE(Frame().ToolBar()->isHidden());
}

TEST_F(MainFrameTest, ZoomBoxPicksAndEnterReachTheDiagramPane) {
    Type(">geneA\njoin(12..80,200..311)\n");
    Frame().Execute(ID_PLOT_PARSE);
    ASSERT_TRUE(Frame().ZoomCombo()->isEnabled());
    QComboBox* zoom = Frame().ZoomCombo();

    zoom->setCurrentIndex(6);
    // setCurrentIndex from code does not emit activated, so the signal is sent by hand. Index 6 is
    // "200%", hence the scale of 2.0.
    Q_EMIT zoom->activated(6);  // the user's pick from the list
    EXPECT_FLOAT_EQ(app->m_pDiagramView->Settings().m_fScale, 2.0f);

    zoom->lineEdit()->setText("75%");
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    EXPECT_FLOAT_EQ(app->m_pDiagramView->Settings().m_fScale, 0.75f);
    EXPECT_EQ(zoom->count(), 8);  // typed text is not added to the list

    // A real keyboard's Enter arrives at the combo box, which has the focus.
    zoom->lineEdit()->setText("120 %");
    QTest::keyClick(zoom, Qt::Key_Return);
    EXPECT_FLOAT_EQ(app->m_pDiagramView->Settings().m_fScale, 1.2f);
    // The space in "120 %" is accepted, giving 1.2, and the field is then rewritten in the
    // standard form.
    EXPECT_EQ(zoom->lineEdit()->text(), "120%");
}

// Sends Enter once to the combo box and once to its line edit. Exactly two messages are expected;
// a key handled by both widgets would add a third.
TEST_F(MainFrameTest, EnterInTheZoomFieldRunsTheCommandOnce) {
    Type(">geneA\njoin(12..80,200..311)\n");
    Frame().Execute(ID_PLOT_PARSE);
    QComboBox* zoom = Frame().ZoomCombo();
    zoom->lineEdit()->setText("5%");  // out of range: one message per Enter
    QTest::keyClick(zoom, Qt::Key_Return);
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"Scale value must be integer between 10 and 1000!",
                                        "Scale value must be integer between 10 and 1000!"}));
}

TEST_F(MainFrameTest, AboutBoxNamesTheProgramAndCloses) {
    QStringList texts;
    QString title;
    // Queued before the command runs, because the modal dialog holds up Execute until the hook
    // closes it. The labels are copied out here, while the dialog still exists.
    prompts.modalHooks.push_back([&](QDialog& dialog) {
        title = dialog.windowTitle();
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
        }
        QTest::keyClick(&dialog, Qt::Key_Return);  // OK is the default button
    });
    ASSERT_TRUE(Frame().Execute(ID_APP_ABOUT));
    EXPECT_EQ(title, "About Quorvel");
    EXPECT_TRUE(texts.contains("Quorvel Version 2.0"));
    // The count is asserted first so that reading element 0 cannot go past the end.
    ASSERT_EQ(prompts.modalResults.size(), 1u);
    EXPECT_EQ(prompts.modalResults[0], QDialog::Accepted);
}

}  // namespace

}  // namespace qv::test
