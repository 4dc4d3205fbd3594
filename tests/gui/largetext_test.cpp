#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QUrl>
#include <QWheelEvent>

#include "textpane/bytetextcodec.h"
#include "textpane/largetextview.h"
#include "diagramview/legendview.h"
#include "dialogs/gotolinedlg.h"
#include "parse/summarywriter.h"
#include "tests/support/appfixture.h"
#include "tests/support/cancelprogress.h"

namespace qv::test {

namespace {

using namespace std::string_literals;

// Records in CR LF, with bytes that are no UTF-8 (a Latin-1 'é'), a NUL in a comment line
// and a lone CR: every kind of byte the pane shows escaped.
const std::string kRecords =
    ">geneA first\r\n"
    "join(12..80,200..311)\r\n"
    ">g\xe8neB latin-1 \x00 nul\r\n"s
    "complement(join(1000..1100,1300..1420))\r\n"
    ">g\xc3\xa8neC utf-8 lone\rcr\r\n"
    "500..860\r\n"
    ">geneD\r\n"
    "join(2000..2100,\r\n"
    "2200..2300)\r\n";

class LargeTextTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Text().SetLargeTextThreshold(32);  // every fixture here but one counts as large
        Frame().resize(640, 480);
        Frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }
    bool Open(const std::string& name, const std::string& bytes) {
        WriteFileBytes(m_temp / name, bytes);
        return app->OpenDocumentFile(QPathOf(name));
    }
    LargeTextView& View() {
        LargeTextView* view = Text().LargeText();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    QLabel* Notice() { return Text().findChild<QLabel*>(QStringLiteral("LargeTextNotice")); }
    QString Location() { return Frame().LocationPane()->text(); }
    // The same bytes in the editor: its lines, one per block.
    QStringList EditorLines(const std::string& bytes) {
        CQuorvelView& text = Text();
        text.SetLargeTextThreshold(bytes.size() + 1);
        text.LoadBytes(bytes);
        QStringList lines;
        for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next()) {
            lines.append(block.text());
        }
        text.SetLargeTextThreshold(32);
        return lines;
    }
    QStringList ShownLines() {
        QStringList lines;
        for (int line = 0; line < View().LineCount(); ++line) {
            View().Select({line, 0}, {line, View().LineLength(line)});
            lines.append(View().SelectedText());
        }
        return lines;
    }
};

TEST_F(LargeTextTest, ShowsTheBytesReadOnlyLineByLineAsTheEditorAndSavesThemUnchanged) {
    const std::string cases[] = {
        kRecords,
        // LF breaks with a CR before one of them (kept as a byte), no final break.
        ">geneA\njoin(12..80,200..311)\r\n>geneB\n\xff\xfe invalid \xe2\x82 cut\n500..860"s,
        // A final break opens an empty last line; empty lines in between.
        "\n\n>geneA\n\njoin(12..80,200..311)\n\n\xef\x9c\x80 escape-range character\n"s,
    };
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        const QStringList expected = EditorLines(bytes);
        ASSERT_TRUE(Open("large.txt", bytes));
        ASSERT_NE(Text().LargeText(), nullptr);
        EXPECT_EQ(ShownLines(), expected);
        EXPECT_EQ(Text().TextBytes(), bytes);

        // Read-only: no undo, cut or paste; the empty text's hint is hidden; the notice
        // says why, with the size.
        RefreshStates();
        EXPECT_TRUE(Text().isReadOnly());
        EXPECT_FALSE(Action(ID_EDIT_UNDO).isEnabled());
        EXPECT_FALSE(Action(ID_EDIT_CUT).isEnabled());
        EXPECT_FALSE(Action(ID_EDIT_PASTE).isEnabled());
        View().Select({0, 0}, {1, 0});
        RefreshStates();
        EXPECT_TRUE(Action(ID_EDIT_COPY).isEnabled());
        EXPECT_FALSE(Text().EmptyTextHint()->isVisible());
        ASSERT_NE(Notice(), nullptr);
        EXPECT_TRUE(Notice()->isVisible());
        EXPECT_TRUE(Notice()->text().contains(QStringLiteral("(0.0 MB) is shown read-only")));
        QTest::keyClicks(&View(), "typed");
        EXPECT_FALSE(app->IsModified());

        // Save As writes the very bytes, whatever they are.
        prompts.saveAnswers.push_back({QPathOf("saved.txt"), {}});
        ASSERT_TRUE(Frame().Execute(ID_FILE_SAVE_AS));
        EXPECT_EQ(ReadFileBytes(m_temp / "saved.txt"), bytes);
        EXPECT_EQ(Doc().GetPathName(), PathOf("saved.txt"));
    }
}

// Saving a large file runs behind the progress box (shown at once here); Cancel leaves the
// file under the name as it was (the same inode: nothing was put in its place), nothing
// beside it, no message, and the document where it was. Printing it to a PDF file the same.
TEST_F(LargeTextTest, SavingOrPrintingALargeFileCanBeCancelledAndKeepsTheOldFile) {
    std::string bytes;
    for (int gene = 0; bytes.size() < (std::size_t{40} << 20); ++gene) {
        bytes += ">g" + std::to_string(gene) + "\njoin(12..80,200..311,400..452)\n";
    }
    ASSERT_TRUE(Open("big.txt", bytes));
    WriteFileBytes(m_temp / "old.txt", "old content\n");
    const auto inode = [this](const std::string& name) {
        struct stat info {};
        EXPECT_EQ(::stat(PathOf(name).c_str(), &info), 0);
        return info.st_ino;
    };
    const ino_t before = inode("big.txt");
    {
        CancelProgressBox cancel;
        EXPECT_FALSE(app->OnFileSave());
        EXPECT_EQ(cancel.Take(), 1);
        prompts.saveAnswers.push_back({QPathOf("old.txt"), 1});
        EXPECT_FALSE(app->OnFileSaveAs());
        EXPECT_EQ(cancel.Take(), 1);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QPathOf("old.pdf"));
        WriteFileBytes(m_temp / "old.pdf", "old print");
        Text().PrintTo(printer);
        EXPECT_EQ(cancel.Take(), 1);
    }

    EXPECT_EQ(inode("big.txt"), before);
    EXPECT_TRUE(ReadFileBytes(m_temp / "big.txt") == bytes);
    EXPECT_TRUE(ReadFileBytes(m_temp / "old.txt") == "old content\n");
    EXPECT_TRUE(ReadFileBytes(m_temp / "old.pdf") == "old print");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_temp.Path())) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"big.txt", "old.pdf", "old.txt", "settings"}));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(Doc().GetPathName(), PathOf("big.txt"));
}

TEST_F(LargeTextTest, AFileReadInPartsOnThreadsComesBackByteForByte) {
    // Past 32 MiB the file is read in parts at once: numbered lines show any part misplaced.
    std::string bytes;
    bytes.reserve(std::size_t{41} << 20);
    for (int line = 0; bytes.size() < (std::size_t{40} << 20); ++line) {
        bytes += ">gene" + std::to_string(line) + "\r\njoin(1..2," + std::to_string(line) + ")\r\n";
    }
    bytes += "no final break \xff";
    ASSERT_TRUE(Open("parts.txt", bytes));
    ASSERT_NE(Text().LargeText(), nullptr);
    EXPECT_TRUE(Text().TextBytes() == bytes);
    EXPECT_EQ(View().LineCount(),
              static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
}

TEST_F(LargeTextTest, ParseReadsTheHeldBytesAsTheEditorsTextParses) {
    WriteFileBytes(m_temp / "editor.txt", kRecords);
    Text().SetLargeTextThreshold(kRecords.size() + 1);
    ASSERT_TRUE(app->OpenDocumentFile(QPathOf("editor.txt")));
    ASSERT_EQ(Text().LargeText(), nullptr);
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    const std::size_t editorGenes = Doc().m_GeneArray.size();

    Text().SetLargeTextThreshold(32);
    ASSERT_TRUE(Open("large.txt", kRecords));
    ASSERT_NE(Text().LargeText(), nullptr);
    Frame().Execute(ID_VIEW_CDSTEXT);
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_TRUE(Doc().m_bParsed);
    EXPECT_EQ(Frame().GetActiveView(), static_cast<QWidget*>(app->m_pDiagramView));
    EXPECT_EQ(editorGenes, 4u);
    EXPECT_EQ(Doc().m_GeneArray.size(), editorGenes);
    const auto summary = [this](const char* name) {
        return ReadFileBytes(SummaryWriter::SummaryPathFor(PathOf(name)));
    };
    EXPECT_FALSE(summary("large.txt").empty());
    EXPECT_EQ(summary("large.txt"), summary("editor.txt"));

    // A record that stops Parse: the caret goes to its line, as the read-out says.
    ASSERT_TRUE(Open("bad.txt", kRecords + ">geneE\r\nJOIN(40..50)\r\n"));
    Frame().Execute(ID_VIEW_CDSTEXT);
    Frame().Execute(ID_PLOT_PARSE);
    EXPECT_FALSE(Doc().m_bParsed);
    EXPECT_EQ(Frame().GetActiveView(), static_cast<QWidget*>(app->m_pTextView));
    EXPECT_EQ(View().Caret().line, 10);
    EXPECT_EQ(Location(), "Ln 11, Col 1");
}

TEST_F(LargeTextTest, GoToLineFindCopyAndTheCaretReadOut) {
    ASSERT_TRUE(Open("large.txt", kRecords));
    // Go to line through the dialog, which offers every line.
    int shownMost = 0;
    prompts.modalHooks.push_back([&](QDialog& dialog) {
        auto& dlg = dynamic_cast<GoToLineDlg&>(dialog);
        shownMost = dlg.m_spinLine->maximum();
        dlg.m_spinLine->setValue(6);
        dlg.accept();
    });
    ASSERT_TRUE(Frame().Execute(ID_EDIT_GOTO_LINE));
    EXPECT_EQ(shownMost, 10);
    EXPECT_EQ(Location(), "Ln 6, Col 1");
    EXPECT_TRUE(Text().hasFocus());
    // As a row of the Problems list selects its line: Copy gives the line's text.
    Text().GoToLine(3, true);
    ASSERT_TRUE(Frame().Execute(ID_EDIT_COPY));
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(">g") + QChar(0xF7E8) +
                                                     QStringLiteral("neB latin-1 ") +
                                                     QChar(0xF700) + QStringLiteral(" nul"));

    // Keys move the caret and, with Shift, the selection; columns count characters.
    QTest::keyClick(&View(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Location(), "Ln 1, Col 1");
    QTest::keyClick(&View(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&View(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(Frame().Execute(ID_EDIT_COPY));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(">geneA first\nj"));
    // Left or Right on a selection drops it at its start or end, as in the editor.
    QTest::keyClick(&View(), Qt::Key_Left);
    EXPECT_FALSE(View().HasSelection());
    EXPECT_EQ(Location(), "Ln 1, Col 1");
    QTest::keyClick(&View(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&View(), Qt::Key_Right);
    EXPECT_FALSE(View().HasSelection());
    EXPECT_EQ(Location(), "Ln 2, Col 1");
    QTest::keyClick(&View(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Location(), "Ln 10, Col 1");  // the empty line after the last break
    QTest::keyClick(&View(), Qt::Key_Up);
    QTest::keyClick(&View(), Qt::Key_End);
    EXPECT_EQ(Location(), "Ln 9, Col 12");
    QTest::keyClick(&View(), Qt::Key_A, Qt::ControlModifier);  // select all
    ASSERT_TRUE(Frame().Execute(ID_EDIT_COPY));
    EXPECT_EQ(QApplication::clipboard()->text(), ByteTextCodec::Decode(kRecords).text);

    // A click puts the caret under the pointer.
    const QFontMetricsF metrics(View().font());
    const int lineHeight = static_cast<int>(std::ceil(metrics.height()));
    const QPoint onLine5(4 + static_cast<int>(3 * metrics.horizontalAdvance(u'x')) + 1,
                         4 + 4 * lineHeight + lineHeight / 2);
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, onLine5);
    EXPECT_EQ(Location(), "Ln 5, Col 4");
    // A double click selects the word under the pointer.
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, onLine5);
    ASSERT_TRUE(Frame().Execute(ID_EDIT_COPY));
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("g\xc3\xa8neC"));

    // Find, letter case aside, through the bar's target: next, previous, round the ends.
    using search::FindOutcome;
    using search::FindStep;
    Text().GoToLine(1, false);
    EXPECT_EQ(Text().Find(QStringLiteral("JOIN("), FindStep::TypeAhead), FindOutcome::Found);
    EXPECT_EQ(Location(), "Ln 2, Col 1");
    EXPECT_EQ(View().SelectionEnd(), (TextPoint{1, 5}));
    EXPECT_EQ(Text().Find(QStringLiteral("join("), FindStep::Next), FindOutcome::Found);
    EXPECT_EQ(Location(), "Ln 4, Col 12");
    EXPECT_EQ(Text().Find(QStringLiteral("join("), FindStep::Next), FindOutcome::Found);
    EXPECT_EQ(Location(), "Ln 8, Col 1");
    EXPECT_EQ(Text().Find(QStringLiteral("join("), FindStep::Next), FindOutcome::FoundWrapped);
    EXPECT_EQ(Location(), "Ln 2, Col 1");
    EXPECT_EQ(Text().Find(QStringLiteral("join("), FindStep::Previous), FindOutcome::FoundWrapped);
    EXPECT_EQ(Location(), "Ln 8, Col 1");
    // A character of several bytes is one column, as an escaped byte is.
    EXPECT_EQ(Text().Find(QString::fromUtf8("neC"), FindStep::Next), FindOutcome::FoundWrapped);
    EXPECT_EQ(Location(), "Ln 5, Col 4");
    EXPECT_EQ(Text().Find(QString::fromUtf8("g\xc3\xa8"), FindStep::Next),
              FindOutcome::FoundWrapped);
    EXPECT_EQ(Location(), "Ln 5, Col 2");
    EXPECT_EQ(
        Text().Find(QStringLiteral("LONE") + QChar(0xF70D) + QStringLiteral("cr"), FindStep::Next),
        FindOutcome::Found);
    EXPECT_EQ(Location(), "Ln 5, Col 14");
    // The byte 0xA8 alone is no place in the text: it is inside the 'è' of line 5.
    EXPECT_EQ(Text().Find(QString(QChar(0xF7A8)), FindStep::Next), FindOutcome::NotFound);
    EXPECT_EQ(Text().Find(QStringLiteral("1420))\n>g"), FindStep::Next), FindOutcome::FoundWrapped);
    EXPECT_EQ(View().SelectionEnd(), (TextPoint{4, 2}));
}

TEST_F(LargeTextTest, EditAnywayGivesTheEditorTheSameTextAsModifiedAndParsedAsItWas) {
    ASSERT_TRUE(Open("large.txt", kRecords));
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    Frame().Execute(ID_VIEW_CDSTEXT);
    Text().GoToLine(4, false);
    ASSERT_NE(Notice(), nullptr);
    Q_EMIT Notice()->linkActivated(QStringLiteral("edit"));
    QApplication::processEvents();
    EXPECT_EQ(Text().LargeText(), nullptr);
    EXPECT_FALSE(Text().isReadOnly());
    EXPECT_EQ(Text().toPlainText(), ByteTextCodec::Decode(kRecords).text);
    EXPECT_EQ(Text().TextBytes(), kRecords);
    EXPECT_FALSE(app->IsModified());
    EXPECT_TRUE(Doc().m_bParsed);
    EXPECT_EQ(Location(), "Ln 4, Col 1");
    RefreshStates();
    EXPECT_FALSE(Action(ID_EDIT_UNDO).isEnabled());
    Type(QStringLiteral("x"));
    EXPECT_TRUE(app->IsModified());
    EXPECT_FALSE(Doc().m_bParsed);
}

TEST_F(LargeTextTest, EachOpenPicksTheWayByTheFileSizeAndDropsAndPrintingWork) {
    const std::string small = ">geneA\njoin(12..80,200..311)\n";
    ASSERT_TRUE(Open("large.txt", kRecords));
    EXPECT_NE(Text().LargeText(), nullptr);
    ASSERT_TRUE(Open("small.txt", small));
    EXPECT_EQ(Text().LargeText(), nullptr);
    EXPECT_FALSE(Text().isReadOnly());
    EXPECT_EQ(Text().toPlainText().toStdString(), small);
    EXPECT_EQ(Notice(), nullptr);

    // A file dropped on the viewer opens, as on the editor.
    ASSERT_TRUE(Open("large.txt", kRecords));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QPathOf("small.txt"))});
    const QPoint at = View().viewport()->mapTo(&Frame(), View().viewport()->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame().windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame().windowHandle(), &drop);
    QApplication::processEvents();
    EXPECT_EQ(Doc().GetPathName(), PathOf("small.txt"));
    EXPECT_EQ(Text().LargeText(), nullptr);

    // Printing: every line on paper, over as many pages as it takes.
    std::string many;
    for (int k = 1; k <= 150; ++k) {
        many += ">gene" + std::to_string(k) + "\n";
    }
    ASSERT_TRUE(Open("many.txt", many));
    ASSERT_NE(Text().LargeText(), nullptr);
    // Scrolling: a page the lines in sight, a wheel notch three lines, Ctrl+End to the end.
    const int page = View().VisibleLines();
    ASSERT_LT(page, 100);
    QTest::keyClick(&View(), Qt::Key_PageDown);
    EXPECT_EQ(View().FirstVisibleLine(), page);
    EXPECT_EQ(View().Caret().line, page);
    const QPointF inside(10, 10);
    QWheelEvent wheel(inside, View().viewport()->mapToGlobal(inside), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View().viewport(), &wheel);
    EXPECT_EQ(View().FirstVisibleLine(), page + 3);
    QTest::keyClick(&View(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(View().FirstVisibleLine() + page, 151);  // the empty last line at the bottom
    EXPECT_EQ(Location(), "Ln 151, Col 1");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QPathOf("text.pdf"));
    Text().PrintTo(printer);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QPathOf("text.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished());
    const QString printedText = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(printedText.contains(QStringLiteral(">gene1\n")));
    EXPECT_TRUE(printedText.contains(QStringLiteral(">gene150")));
    EXPECT_GE(printedText.count(QChar(u'\f')), 2);  // pages

    // A new document is the editor's again.
    ASSERT_TRUE(Frame().Execute(ID_FILE_NEW));
    EXPECT_EQ(Text().LargeText(), nullptr);
    EXPECT_TRUE(Text().EmptyTextHint()->isVisible());
}

}  // namespace

}  // namespace qv::test
