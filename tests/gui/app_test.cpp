#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QStackedWidget>
#include <QStatusBar>
#include <QWindow>
#include <QTextBlock>
#include <QUrl>

#include "diagramview/legendview.h"
#include "tests/support/appfixture.h"

namespace qv::test {

namespace {

using SaveChanges = UserPrompts::SaveChanges;

const char* const kThreeGenes =
    ">geneA\njoin(12..80,200..311,400..452)\n>geneB\ncomplement(join(1000..1100,1300..1420))\n"
    ">geneC\n500..860\n";

class AppTest : public AppFixture {
protected:
    QWidget* Shown() { return Frame().GetActiveView(); }
    bool ZoomEnabled() { return Frame().ZoomCombo()->isEnabled(); }
};

TEST_F(AppTest, StartsWithTheTextPaneAndNothingParsed) {
    RefreshStates();
    EXPECT_EQ(Shown(), app->m_pTextView);
    EXPECT_TRUE(app->m_pTextView->isVisible());
    EXPECT_FALSE(app->m_pDiagramView->isVisible());
    EXPECT_FALSE(app->m_bShowDiagram);
    EXPECT_TRUE(Action(ID_VIEW_CDSTEXT).isChecked());
    EXPECT_FALSE(Action(ID_VIEW_DIAGRAM).isEnabled());
    EXPECT_FALSE(Action(ID_VIEW_DIAGRAM).isChecked());
    EXPECT_TRUE(Action(ID_PLOT_PARSE).isEnabled());
    EXPECT_FALSE(Action(ID_PLOT_PARSE).isChecked());
    EXPECT_FALSE(ZoomEnabled());
    EXPECT_EQ(Frame().windowTitle(), "Untitled[*] - Quorvel");
    EXPECT_FALSE(Frame().isWindowModified());
    // The document lists the text pane first, the diagram pane second.
    ASSERT_EQ(Doc().Views().size(), 2u);
    EXPECT_EQ(Doc().Views()[0], static_cast<DocumentView*>(app->m_pTextView));
    EXPECT_EQ(Doc().Views()[1], static_cast<DocumentView*>(app->m_pDiagramView));
}

TEST_F(AppTest, ParseFromThePaneShowsTheDiagramAndTypingTakesItBack) {
    Type(QString::fromUtf8(kThreeGenes));
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(Doc().m_bParsed);
    ASSERT_EQ(Doc().m_GeneArray.size(), 3u);
    EXPECT_EQ(Doc().m_GeneArray[1].m_strName, "geneB");
    EXPECT_FALSE(ReadFileBytes(m_temp / "Quorvel_sum.txt").empty());  // untitled: here

    EXPECT_EQ(Shown(), app->m_pDiagramView);
    EXPECT_TRUE(app->m_bShowDiagram);
    EXPECT_TRUE(Action(ID_VIEW_DIAGRAM).isEnabled());
    EXPECT_TRUE(Action(ID_VIEW_DIAGRAM).isChecked());
    EXPECT_FALSE(Action(ID_VIEW_CDSTEXT).isChecked());
    EXPECT_TRUE(Action(ID_PLOT_PARSE).isChecked());
    EXPECT_FALSE(Action(ID_PLOT_PARSE).isEnabled());  // no handler on the diagram's route
    EXPECT_TRUE(ZoomEnabled());
    EXPECT_GT(app->m_pDiagramView->Layout().m_nMaxLength, 0);

    // Back to the text, one keystroke: the diagram is gone until the next parse.
    ASSERT_TRUE(Frame().Execute(ID_VIEW_CDSTEXT));
    EXPECT_EQ(Shown(), app->m_pTextView);
    EXPECT_FALSE(ZoomEnabled());
    QTest::keyClick(app->m_pTextView, Qt::Key_X);
    EXPECT_FALSE(Doc().m_bParsed);
    RefreshStates();
    EXPECT_FALSE(Action(ID_VIEW_DIAGRAM).isEnabled());
    EXPECT_FALSE(Action(ID_PLOT_PARSE).isChecked());
    EXPECT_FALSE(Frame().Execute(ID_VIEW_DIAGRAM));  // disabled: does not run
    EXPECT_EQ(Shown(), app->m_pTextView);
}

TEST_F(AppTest, ShowingTheShownPaneChangesNothing) {
    RefreshStates();
    Frame().Execute(ID_VIEW_CDSTEXT);
    EXPECT_EQ(Shown(), app->m_pTextView);
    EXPECT_FALSE(app->m_bShowDiagram);

    Type(QString::fromUtf8(kThreeGenes));
    Frame().Execute(ID_PLOT_PARSE);
    ASSERT_EQ(Shown(), app->m_pDiagramView);
    app->OnViewDiagram();
    EXPECT_EQ(Shown(), app->m_pDiagramView);
    EXPECT_TRUE(app->m_bShowDiagram);
}

TEST_F(AppTest, EachPaneOffersOnlyItsOwnCommands) {
    const int textOnly[] = {ID_EDIT_UNDO, ID_PLOT_PARSE};
    const int diagramOnly[] = {ID_PLOT_SCALE,       ID_PLOT_COLOR,    ID_PLOT_FONT,
                               ID_PLOT_SAVE_BITMAP, ID_PLOT_SAVE_EMF, ID_PLOT_EXPORT_FIGURE};
    // Each pane prints what it shows: the text, or the diagram.
    const int always[] = {ID_FILE_NEW,         ID_FILE_OPEN,       ID_FILE_SAVE,
                          ID_FILE_SAVE_AS,     ID_FILE_PRINT,      ID_FILE_PRINT_PREVIEW,
                          ID_FILE_PRINT_SETUP, ID_APP_EXIT,        ID_APP_ABOUT,
                          ID_VIEW_TOOLBAR,     ID_VIEW_STATUS_BAR, ID_VIEW_CDSTEXT};
    Type(QString::fromUtf8(kThreeGenes));
    RefreshStates();
    for (int id : textOnly) {
        EXPECT_TRUE(Action(id).isEnabled()) << id;
    }
    for (int id : diagramOnly) {
        EXPECT_FALSE(Action(id).isEnabled()) << id;
    }
    Frame().Execute(ID_PLOT_PARSE);
    for (int id : textOnly) {
        EXPECT_FALSE(Action(id).isEnabled()) << id;
    }
    for (int id : diagramOnly) {
        EXPECT_TRUE(Action(id).isEnabled()) << id;
    }
    for (int id : always) {
        EXPECT_TRUE(Action(id).isEnabled()) << id;
    }
    // F6 and Shift+F6 have no handler anywhere: nothing runs.
    EXPECT_FALSE(Frame().Execute(ID_NEXT_PANE));
    EXPECT_FALSE(Frame().Execute(ID_PREV_PANE));
}

TEST_F(AppTest, OpenNewAndADropShowTheNewTextReadyToParse) {
    WriteFileBytes(m_temp / "b.txt", kThreeGenes);
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    const auto parseAndZoom = [this] {
        Frame().Execute(ID_VIEW_CDSTEXT);
        if (Text().toPlainText().isEmpty()) {
            Type(QString::fromUtf8(kThreeGenes));
        }
        ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
        ASSERT_EQ(Shown(), app->m_pDiagramView);
        Frame().ZoomCombo()->setCurrentIndex(6);
    };
    // Each way of replacing the document while the diagram is shown: afterwards the new
    // text is shown, Parse runs, and no diagram of the old document is left behind.
    const auto expectTextReadyToParse = [this](const char* how) {
        RefreshStates();
        EXPECT_EQ(Shown(), app->m_pTextView) << how;
        EXPECT_TRUE(app->m_pTextView->isVisible()) << how;
        EXPECT_FALSE(app->m_bShowDiagram) << how;
        EXPECT_FALSE(Doc().m_bParsed) << how;
        EXPECT_TRUE(Action(ID_PLOT_PARSE).isEnabled()) << how;
        EXPECT_FALSE(Action(ID_VIEW_DIAGRAM).isEnabled()) << how;
        EXPECT_FALSE(ZoomEnabled()) << how;
        EXPECT_EQ(Frame().ZoomCombo()->currentText(), "100%") << how;
        EXPECT_EQ(app->m_pDiagramView->Layout().m_nMaxLength, 0) << how;
        EXPECT_FALSE(app->m_pDiagramView->IsPictureValid()) << how;
    };

    parseAndZoom();
    prompts.saveChangesAnswers.push_back(SaveChanges::Discard);
    ASSERT_TRUE(app->OpenDocumentFile(QPathOf("b.txt")));
    expectTextReadyToParse("Open");
    EXPECT_EQ(Frame().windowTitle(), "b.txt[*] - Quorvel");
    EXPECT_EQ(Text().toPlainText().toStdString(), kThreeGenes);
    EXPECT_TRUE(Frame().Execute(ID_PLOT_PARSE));  // F5 works at once
    EXPECT_EQ(Shown(), app->m_pDiagramView);

    Frame().ZoomCombo()->setCurrentIndex(6);
    ASSERT_TRUE(Frame().Execute(ID_FILE_NEW));  // unmodified: no question
    expectTextReadyToParse("New");
    EXPECT_TRUE(Text().toPlainText().isEmpty());
    EXPECT_EQ(Frame().windowTitle(), "Untitled[*] - Quorvel");

    prompts.replaceAnswers.push_back(true);  // the first document's summary, not this one's
    parseAndZoom();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QPathOf("b.txt"))});
    const QPoint at = Frame().statusBar()->mapTo(&Frame(), Frame().statusBar()->rect().center());
    prompts.saveChangesAnswers.push_back(SaveChanges::Discard);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame().windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame().windowHandle(), &drop);
    expectTextReadyToParse("drop");
    EXPECT_EQ(Doc().GetPathName(), PathOf("b.txt"));
}

// An untitled Parse writes Quorvel_sum.txt in the current folder; a summary found there that
// this document did not write in this run is replaced only when the user says so.
TEST_F(AppTest, UntitledParseAsksBeforeReplacingASummaryItDidNotWrite) {
    const std::string theirs = "another import's summary\n";
    WriteFileBytes(m_temp / "Quorvel_sum.txt", theirs);
    const QString summary = QPathOf("Quorvel_sum.txt");

    Type(QString::fromUtf8(kThreeGenes));
    prompts.replaceAnswers.push_back(false);
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_EQ(prompts.replaceAsked, std::vector<QString>{summary});
    EXPECT_EQ(ReadFileBytes(m_temp / "Quorvel_sum.txt"), theirs);  // No: kept, no summary
    EXPECT_EQ(Frame().MessagePane()->text(),
              "Summary not written: " + QDir::toNativeSeparators(summary) + " was kept");
    EXPECT_TRUE(Doc().m_bParsed);  // the diagram is shown all the same
    EXPECT_EQ(Shown(), app->m_pDiagramView);
    EXPECT_TRUE(messages.Messages().empty());

    // Yes replaces it; from then on the file is this document's own and is not asked about.
    Frame().Execute(ID_VIEW_CDSTEXT);
    Type(QStringLiteral("\n"));
    prompts.replaceAnswers.push_back(true);
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_EQ(prompts.replaceAsked.size(), 2u);
    const std::string ours = ReadFileBytes(m_temp / "Quorvel_sum.txt");
    EXPECT_NE(ours, theirs);
    Frame().Execute(ID_VIEW_CDSTEXT);
    Type(QStringLiteral(">geneD\n1..90\n"));
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_EQ(prompts.replaceAsked.size(), 2u);
    EXPECT_NE(ReadFileBytes(m_temp / "Quorvel_sum.txt"), ours);

    // Changed by someone else since, or met by another document, it is asked about again.
    WriteFileBytes(m_temp / "Quorvel_sum.txt", theirs + "more\n");
    Frame().Execute(ID_VIEW_CDSTEXT);
    Type(QStringLiteral("\n"));
    prompts.replaceAnswers.push_back(false);
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_EQ(prompts.replaceAsked.size(), 3u);
    EXPECT_EQ(ReadFileBytes(m_temp / "Quorvel_sum.txt"), theirs + "more\n");

    prompts.saveChangesAnswers.push_back(SaveChanges::Discard);
    ASSERT_TRUE(Frame().Execute(ID_FILE_NEW));
    Type(QString::fromUtf8(kThreeGenes));
    prompts.replaceAnswers.push_back(false);
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_EQ(prompts.replaceAsked.size(), 4u);

    // A titled document's summary beside it is written as before, without a question.
    WriteFileBytes(m_temp / "named.txt", kThreeGenes);
    WriteFileBytes(m_temp / "named_sum.txt", theirs);
    prompts.saveChangesAnswers.push_back(SaveChanges::Discard);
    ASSERT_TRUE(app->OpenDocumentFile(QPathOf("named.txt")));
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_EQ(prompts.replaceAsked.size(), 4u);
    EXPECT_NE(ReadFileBytes(m_temp / "named_sum.txt"), theirs);
}

TEST_F(AppTest, AskingToSaveChangesCanCancelOrSave) {
    Type("edited");
    prompts.saveChangesAnswers.push_back(SaveChanges::Cancel);
    Frame().Execute(ID_FILE_NEW);
    EXPECT_EQ(Text().toPlainText(), "edited");  // cancelled: kept
    ASSERT_EQ(prompts.saveChangesTitles.size(), 1u);
    EXPECT_EQ(prompts.saveChangesTitles[0], "Untitled");

    prompts.saveChangesAnswers.push_back(SaveChanges::Save);
    prompts.saveAnswers.push_back({QPathOf("kept"), 1});
    Frame().Execute(ID_FILE_NEW);
    EXPECT_EQ(ReadFileBytes(m_temp / "kept.txt"), "edited");  // ".txt" added
    EXPECT_TRUE(Text().toPlainText().isEmpty());

    // Closing the window asks too; a cancel keeps it open.
    Type("more");
    Frame().show();
    prompts.saveChangesAnswers.push_back(SaveChanges::Cancel);
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());
    prompts.saveChangesAnswers.push_back(SaveChanges::Discard);
    EXPECT_TRUE(Frame().close());
}

TEST_F(AppTest, OpenAndSaveKeepEveryByte) {
    // Not UTF-8 anywhere, CR LF breaks, a lone CR, a NUL, our own escape range written
    // out as UTF-8, a line separator, a four-byte character and no final break.
    using namespace std::string_literals;
    const std::string withNul =
        ">g\xe9ne\r\njoin(1..5,\xff\xfe 9..12)\r\n\r\nx\ry\0z\r\n\xef\x9c\x80\xe2\x80\xa8"
        "\xf0\x9f\x98\x80 end"s;
    ASSERT_NE(withNul.find('\0'), std::string::npos);
    WriteFileBytes(m_temp / "in.txt", withNul);
    ASSERT_TRUE(app->OpenDocumentFile(QPathOf("in.txt")));
    EXPECT_EQ(Text().document()->blockCount(), 5);
    prompts.saveAnswers.push_back({QPathOf("out.txt"), 1});
    ASSERT_TRUE(Frame().Execute(ID_FILE_SAVE_AS));
    EXPECT_EQ(ReadFileBytes(m_temp / "out.txt"), withNul);
    EXPECT_EQ(Frame().windowTitle(), "out.txt[*] - Quorvel");

    // UTF-8 shows as its characters; a line typed into a CR LF file gets CR LF too.
    const std::string utf8 = ">gène\nexon–1\n";
    WriteFileBytes(m_temp / "utf8.txt", utf8);
    ASSERT_TRUE(app->OpenDocumentFile(QPathOf("utf8.txt")));
    EXPECT_EQ(Text().document()->firstBlock().text(), QString::fromUtf8(">gène"));
    ASSERT_TRUE(app->OpenDocumentFile(QPathOf("out.txt")));
    QTextCursor end = Text().textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText("\nnew");
    ASSERT_TRUE(Frame().Execute(ID_FILE_SAVE));
    EXPECT_EQ(ReadFileBytes(m_temp / "out.txt"), withNul + "\r\nnew");
}

TEST_F(AppTest, FailedOpenOrSaveSaysSoAndChangesNothing) {
    Type("my text");
    prompts.saveChangesAnswers.push_back(SaveChanges::Discard);
    EXPECT_FALSE(app->OpenDocumentFile(QPathOf("missing.txt")));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].find("missing.txt"), std::string::npos);
    EXPECT_EQ(Text().toPlainText(), "my text");
    EXPECT_TRUE(app->IsModified());

    // A folder cannot take the file: the message names it, the text stays unsaved.
    std::filesystem::create_directory(m_temp / "folder.txt");
    prompts.saveAnswers.push_back({QPathOf("folder.txt"), 1});
    EXPECT_FALSE(app->OnFileSaveAs());
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_NE(messages.Messages()[1].find("folder.txt"), std::string::npos);
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(Doc().GetPathName().empty());
}

TEST_F(AppTest, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
    WriteFileBytes(m_temp / "doc.txt", "old content\n");
    ASSERT_TRUE(app->OpenDocumentFile(QPathOf("doc.txt")));
    Type(QString(20000, QLatin1Char('x')));
    // A file size limit makes the write fail part way, as a full disk would.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = app->OnFileSave();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFileBytes(m_temp / "doc.txt"), "old content\n");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].find("doc.txt"), std::string::npos);
    EXPECT_TRUE(app->IsModified());
    int files = 0;  // no half-written temporary file left behind
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_temp.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 2);  // doc.txt and the settings folder
}

TEST_F(AppTest, CommandLineOpensTheFileOrFails) {
    WriteFileBytes(m_temp / "start.txt", kThreeGenes);
    ASSERT_TRUE(StartApp({QPathOf("start.txt")}));
    EXPECT_EQ(Text().toPlainText().toStdString(), kThreeGenes);
    EXPECT_EQ(Doc().GetPathName(), PathOf("start.txt"));
    EXPECT_FALSE(app->IsModified());
    EXPECT_TRUE(Frame().isVisible());

    messages.Clear();
    EXPECT_FALSE(StartApp({QPathOf("nowhere.txt")}));
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_FALSE(Frame().isVisible());
}

TEST_F(AppTest, RecentFilesKeepTheLatestFourAcrossRuns) {
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"}) {
        WriteFileBytes(m_temp / name, name);
        ASSERT_TRUE(app->OpenDocumentFile(QPathOf(name)));
    }
    const QStringList expected = {QPathOf("5.txt"), QPathOf("4.txt"), QPathOf("3.txt"),
                                  QPathOf("2.txt")};
    EXPECT_EQ(app->RecentFiles().Files(), expected);
    EXPECT_EQ(Action(ID_FILE_MRU_FILE1).text(), "&1 " + QPathOf("5.txt"));

    StartApp({});
    EXPECT_EQ(app->RecentFiles().Files(), expected);
    // Opening an entry from the menu moves it to the top.
    ASSERT_TRUE(Frame().Execute(ID_FILE_MRU_FILE1 + 2));
    EXPECT_EQ(Text().toPlainText(), "3.txt");
    EXPECT_EQ(app->RecentFiles().Files().first(), QPathOf("3.txt"));
    // An entry whose file is gone is reported and dropped.
    std::filesystem::remove(m_temp / "2.txt");
    Frame().Execute(ID_FILE_MRU_FILE1 + 3);
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(app->RecentFiles().Files().size(), 3);
    RefreshStates();
    EXPECT_FALSE(Action(ID_FILE_MRU_FILE1 + 3).isVisible());
}

TEST_F(AppTest, ADroppedFileOpensWhereverItLands) {
    WriteFileBytes(m_temp / "dropped.txt", kThreeGenes);
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QPathOf("dropped.txt"))});
    mime.setText(QPathOf("dropped.txt"));  // file managers offer the path as text too
    // Over the text pane and over the status bar: delivered as the window system does.
    for (QWidget* target :
         {static_cast<QWidget*>(Text().viewport()), static_cast<QWidget*>(Frame().statusBar())}) {
        Type("changed");
        prompts.saveChangesAnswers.push_back(SaveChanges::Discard);
        const QPoint at = target->mapTo(&Frame(), target->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Frame().windowHandle(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Frame().windowHandle(), &drop);
        EXPECT_EQ(Text().toPlainText().toStdString(), kThreeGenes);
        EXPECT_EQ(Doc().GetPathName(), PathOf("dropped.txt"));
    }
    EXPECT_EQ(prompts.saveChangesTitles.size(), 2u);
}

TEST_F(AppTest, TheTextPaneGetsTheResizedClientArea) {
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    Type(QString::fromUtf8(kThreeGenes));
    Frame().Execute(ID_PLOT_PARSE);
    Frame().resize(Frame().width() + 120, Frame().height() + 80);
    QApplication::processEvents();
    Frame().Execute(ID_VIEW_CDSTEXT);
    QApplication::processEvents();
    EXPECT_EQ(Text().size(), Frame().centralWidget()->size());
    EXPECT_TRUE(Text().hasFocus() || !Frame().isActiveWindow());
}

}  // namespace

}  // namespace qv::test
