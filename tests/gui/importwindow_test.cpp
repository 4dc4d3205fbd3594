#include <filesystem>

#include <QCheckBox>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <QTreeView>

#include "diagramview/legendview.h"
#include "import/importer.h"
#include "problems/problemlistmodel.h"
#include "problems/problemsdock.h"
#include "tests/support/appfixture.h"
#include "tests/support/runquorvel.h"
#include "tests/support/testpaths.h"

namespace qv::test {
namespace {

QString CasePath(const char* folder, const char* file) {
    return QString::fromStdString((DataDir() / "import" / folder / file).string());
}

// Answers the import dialog: the names pasted (none: all genes), and the transcripts.
ScriptedUserPrompts::ModalHook AnswerImport(const QString& names, bool allTranscripts) {
    return [names, allTranscripts](QDialog& dialog) {
        if (!names.isEmpty()) {
            dialog.findChild<QRadioButton*>("radioListedGenes")->click();
            auto* edit = dialog.findChild<QPlainTextEdit*>("editGenes");
            ASSERT_TRUE(edit->isEnabled());
            edit->insertPlainText(names);
        }
        if (allTranscripts) {
            dialog.findChild<QRadioButton*>("radioAllTranscripts")->click();
        }
        dialog.accept();
    };
}

// The Problems list's rows as "source|line|text".
std::vector<std::string> ProblemRows(CMainFrame& frame) {
    std::vector<std::string> rows;
    for (const problems::Problem& p : frame.Problems().Problems()) {
        rows.push_back(
            QStringLiteral("%1|%2|%3").arg(p.source).arg(p.line).arg(p.text).toStdString());
    }
    return rows;
}
using Rows = std::vector<std::string>;

class ImportWindowTest : public AppFixture {};

TEST_F(ImportWindowTest, ImportedRecordsOpenAsANewUntitledDocumentThatParses) {
    prompts.openAnswers.push_back({CasePath("gff3-gene-list", "input.gff3"), 1});
    prompts.modalHooks.push_back(AnswerImport("delta, eps\nmissing\ngamma\nalpha\n", true));
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));

    ASSERT_EQ(prompts.openRequests.size(), 1u);
    EXPECT_EQ(prompts.openRequests[0].title, "Import");
    // The records are those the command line writes for the same choice.
    import::ImportOptions options;
    const import::GeneList list = import::GeneList::FromText("delta, eps\nmissing\ngamma\nalpha\n");
    options.genes = &list;
    options.transcripts = import::TranscriptChoice::All;
    const import::ImportResult expected =
        import::ImportFile(CasePath("gff3-gene-list", "input.gff3").toStdString(), options);
    EXPECT_EQ(Text().toPlainText().toStdString(), expected.records);
    EXPECT_EQ(Text().toPlainText().count('>'), 3);  // delta, alpha's two transcripts
    EXPECT_EQ(app->DocumentTitle(), "Untitled");
    EXPECT_TRUE(app->IsModified());

    // There was something to report: the Problems list shows it under the file's name,
    // with the count last.
    EXPECT_TRUE(Frame().ProblemsDock()->isVisible());
    EXPECT_EQ(ProblemRows(Frame()),
              Rows({"input.gff3|0|gene list line 2: missing: not found",
                    "input.gff3|22|gamma: no CDS; left out",
                    "input.gff3|0|2 genes written, 1 without CDS, 0 skipped"}));

    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_TRUE(Doc().m_bParsed);
    EXPECT_EQ(Doc().m_GeneArray.size(), 3u);
    EXPECT_EQ(Doc().m_GeneArray[0].m_strName, "delta, eps|t6");
    EXPECT_EQ(Doc().m_GeneArray[1].m_strName, "alpha|t1");
    EXPECT_EQ(messages.Messages(), std::vector<std::string>());
    // The Parse kept the import's rows.
    EXPECT_EQ(Frame().Problems().rowCount(), 3);
}

// An import's row counts a line of the annotation file, not of the records: a double-click
// or Enter on it leaves the text pane's caret and selection where they were.
TEST_F(ImportWindowTest, ActivatingAnImportRowLeavesTheTextPaneAlone) {
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    // The report's first row is about line 6 of the BED file; the records have six lines
    // too, so going to it would move the caret.
    prompts.openAnswers.push_back({CasePath("bed12", "input.bed"), 1});
    prompts.modalHooks.push_back(AnswerImport({}, false));
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    ASSERT_GE(Text().document()->blockCount(), 6);
    QTextCursor caret(Text().document()->findBlockByNumber(2));
    caret.movePosition(QTextCursor::Right);
    Text().setTextCursor(caret);
    const int position = Text().textCursor().position();
    QApplication::processEvents();

    QTreeView& list = *Frame().ProblemsDock()->View();
    ASSERT_EQ(Frame().Problems().At(0).line, 6);
    const QRect row = list.visualRect(Frame().Problems().index(0, 1));
    ASSERT_FALSE(row.isEmpty());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(Text().textCursor().position(), position);
    EXPECT_FALSE(Text().textCursor().hasSelection());
    EXPECT_EQ(Frame().GetActiveView(), static_cast<QWidget*>(app->m_pTextView));

    // A Parse row of the same list still goes to its line.
    Text().selectAll();
    Type(">a\njoin()\n");
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    ASSERT_EQ(ProblemRows(Frame()).back(), "Parse|2|a: Null gene (no exons) skipped");
    QApplication::processEvents();
    const QRect parseRow = list.visualRect(Frame().Problems().index(3, 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, parseRow.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, parseRow.center());
    EXPECT_EQ(Text().textCursor().blockNumber() + 1, 2);
}

// An annotation file may be called anything, "Parse" too: its rows still count lines of
// that file, and a Parse of the text neither takes them for its own nor clears them.
TEST_F(ImportWindowTest, AnImportedFileNamedParseKeepsItsRowsApartFromParse) {
    std::filesystem::copy_file(CasePath("bed12", "input.bed").toStdString(), PathOf("Parse"));
    prompts.openAnswers.push_back({QString::fromStdString(PathOf("Parse")), 1});
    prompts.modalHooks.push_back(AnswerImport({}, false));
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    const Rows imported = ProblemRows(Frame());
    ASSERT_FALSE(imported.empty());
    ASSERT_EQ(imported.front(), "Parse|6|not a BED line (chrom, start, end ...); left out");

    Text().setTextCursor(QTextCursor(Text().document()->findBlockByNumber(1)));
    Q_EMIT Frame().ProblemsDock()->ProblemActivated(Frame().Problems().At(0));
    EXPECT_EQ(Text().textCursor().blockNumber(), 1);

    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    EXPECT_EQ(ProblemRows(Frame()), imported);
}

// Each import's rows replace the last import's, whichever file it read.
TEST_F(ImportWindowTest, ANewImportReplacesTheLastImportsRows) {
    prompts.openAnswers.push_back({CasePath("bed12", "input.bed"), 1});
    prompts.modalHooks.push_back(AnswerImport({}, false));
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    EXPECT_EQ(ProblemRows(Frame()),
              Rows({"input.bed|6|not a BED line (chrom, start, end ...); left out",
                    "input.bed|7|unreadable blocks (blockCount, blockSizes, blockStarts); "
                    "left out",
                    "input.bed|0|3 genes written, 1 without CDS, 0 skipped"}));

    prompts.openAnswers.push_back({CasePath("gff3-gene-list", "input.gff3"), 1});
    prompts.modalHooks.push_back(AnswerImport("missing\nalpha\n", false));
    prompts.saveChangesAnswers.push_back(UserPrompts::SaveChanges::Discard);
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    EXPECT_EQ(ProblemRows(Frame()),
              Rows({"input.gff3|0|gene list line 1: missing: not found",
                    "input.gff3|0|1 gene written, 0 without CDS, 0 skipped"}));
}

// What happened is said even when nothing went wrong: the count in the status bar and as
// the Problems list's one row.
TEST_F(ImportWindowTest, TheCountIsReportedEvenWithNothingElseToSay) {
    prompts.openAnswers.push_back({CasePath("real", "NC_005816.gb.gz"), 1});
    prompts.modalHooks.push_back(AnswerImport({}, false));
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    EXPECT_EQ(Text().toPlainText().count('>'), 10);
    EXPECT_TRUE(Frame().ProblemsDock()->isVisible());
    EXPECT_EQ(ProblemRows(Frame()),
              Rows({"NC_005816.gb.gz|0|10 genes written, 0 without CDS, 0 skipped"}));
    EXPECT_EQ(Frame().MessagePane()->text(), "10 genes written, 0 without CDS, 0 skipped");
    EXPECT_EQ(messages.Messages(), std::vector<std::string>());
}

// Non-coding transcripts too (FlyBase's ncRNA genes, GENCODE's processed transcripts): the
// records are the command line's with --noncoding, and the choice is kept for the next import.
TEST_F(ImportWindowTest, NonCodingTranscriptsTooAsTheCommandLineWritesThem) {
    for (const char* file : {"flybase-dmel-r5.49-head.gff3.gz", "gencode-v19-excerpt.gtf"}) {
        SCOPED_TRACE(file);
        prompts.openAnswers.push_back({CasePath("real", file), 1});
        prompts.modalHooks.push_back([](QDialog& dialog) {
            dialog.findChild<QRadioButton*>("radioAllTranscripts")->click();
            dialog.findChild<QCheckBox*>("checkNonCoding")->setChecked(true);
            dialog.accept();
        });
        ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
        const ProcessResult run = RunQuorvel(
            {"import", CasePath("real", file).toStdString(), "--transcripts", "all", "--noncoding"},
            m_temp.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string records = Text().toPlainText().toStdString();
        EXPECT_EQ(records, run.out);
        // The exons are written, and the count names the non-coding records.
        EXPECT_NE(records.find("\nmRNA "), std::string::npos);
        EXPECT_NE(Frame().MessagePane()->text().indexOf("non-coding record"), -1)
            << Frame().MessagePane()->text().toStdString();
        Text().document()->setModified(false);
    }
    prompts.openAnswers.push_back({CasePath("real", "flybase-dmel-r5.49-head.gff3.gz"), 1});
    prompts.modalHooks.push_back([](QDialog& dialog) {
        auto* nonCoding = dialog.findChild<QCheckBox*>("checkNonCoding");
        EXPECT_TRUE(nonCoding->isChecked());
        nonCoding->setChecked(false);
        dialog.accept();
    });
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    EXPECT_EQ(Frame().MessagePane()->text().indexOf("non-coding record"), -1);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>());
}

// The dialog starts from the last import's choices, in this run and the next.
TEST_F(ImportWindowTest, TheDialogRemembersTheLastGeneListAndMode) {
    prompts.openAnswers.push_back({CasePath("gff3-gene-list", "input.gff3"), 1});
    prompts.modalHooks.push_back(AnswerImport("delta, eps\nalpha\n", true));
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    const auto expectLast = [](QDialog& dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("radioListedGenes")->isChecked());
        EXPECT_TRUE(dialog.findChild<QPlainTextEdit*>("editGenes")->isEnabled());
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("editGenes")->toPlainText(),
                  "delta, eps\nalpha\n");
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("radioAllTranscripts")->isChecked());
        dialog.reject();
    };
    prompts.openAnswers.push_back({CasePath("gff3-gene-list", "input.gff3"), 1});
    prompts.modalHooks.push_back(expectLast);
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    ASSERT_TRUE(StartApp({}));
    prompts.openAnswers.push_back({CasePath("gff3-gene-list", "input.gff3"), 1});
    prompts.modalHooks.push_back(expectLast);
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    EXPECT_EQ(prompts.modalResults,
              (std::vector<int>{QDialog::Accepted, QDialog::Rejected, QDialog::Rejected}));
}

// Imported while the diagram is shown: the new records' text is shown, ready to parse.
TEST_F(ImportWindowTest, AnImportWhileTheDiagramIsShownShowsTheRecords) {
    Type(">g\njoin(1..10,20..30)\n");
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    ASSERT_EQ(Frame().GetActiveView(), static_cast<QWidget*>(app->m_pDiagramView));
    prompts.openAnswers.push_back({CasePath("bed12", "input.bed"), 1});
    prompts.modalHooks.push_back(AnswerImport({}, false));
    prompts.saveChangesAnswers.push_back(UserPrompts::SaveChanges::Discard);
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    Frame().UpdateCommandUI();
    EXPECT_EQ(Frame().GetActiveView(), static_cast<QWidget*>(app->m_pTextView));
    EXPECT_TRUE(Text().toPlainText().startsWith(">twoExons\n"));
    EXPECT_TRUE(Action(ID_PLOT_PARSE).isEnabled());
}

// An annotation file opened as a document (File > Open, a drop, the command line) is told
// from its content, here a GFF3 file named .txt, and goes through the import.
TEST_F(ImportWindowTest, OpeningAnAnnotationFileImportsIt) {
    const std::string gff3 = ReadFileBytes(CasePath("gff3-gene-list", "input.gff3").toStdString());
    WriteFileBytes(m_temp / "genes.txt", gff3);
    import::ImportOptions options;
    const std::string expected =
        import::ImportFile(CasePath("gff3-gene-list", "input.gff3").toStdString(), options).records;
    ASSERT_FALSE(expected.empty());

    prompts.openAnswers.push_back({QPathOf("genes.txt"), 1});
    prompts.modalHooks.push_back(AnswerImport({}, false));
    ASSERT_TRUE(Frame().Execute(ID_FILE_OPEN));
    EXPECT_EQ(prompts.modalResults, std::vector<int>{QDialog::Accepted});
    EXPECT_EQ(Text().toPlainText().toStdString(), expected);
    EXPECT_EQ(app->DocumentTitle(), "Untitled");

    Type("edited");
    prompts.saveChangesAnswers.push_back(UserPrompts::SaveChanges::Discard);
    prompts.modalHooks.push_back(AnswerImport({}, false));
    Q_EMIT Frame().FileDropped(QPathOf("genes.txt"));
    EXPECT_EQ(prompts.modalResults.size(), 2u);
    EXPECT_EQ(Text().toPlainText().toStdString(), expected);

    // From the command line the window opens on the imported records.
    prompts.modalHooks.push_back(AnswerImport({}, false));
    ASSERT_TRUE(StartApp({QPathOf("genes.txt")}));
    EXPECT_EQ(prompts.modalResults.size(), 3u);
    EXPECT_EQ(Text().toPlainText().toStdString(), expected);
    EXPECT_TRUE(Frame().isVisible());
    // Cancelled there, the window opens on a new document.
    prompts.modalHooks.push_back(ScriptedUserPrompts::Reject());
    ASSERT_TRUE(StartApp({QPathOf("genes.txt")}));
    EXPECT_TRUE(Text().toPlainText().isEmpty());

    // Gzipped too: a GenBank file opened by name imports its genes.
    prompts.modalHooks.push_back(AnswerImport({}, false));
    ASSERT_TRUE(app->OpenDocumentFile(CasePath("real", "NC_005816.gb.gz")));
    EXPECT_EQ(prompts.modalResults.size(), 5u);
    EXPECT_EQ(Text().toPlainText().count('>'), 10);

    // A record file still opens as it is, whatever its name.
    WriteFileBytes(m_temp / "records.gff3", ">g\njoin(1..10,20..30)\n");
    prompts.saveChangesAnswers.push_back(UserPrompts::SaveChanges::Discard);
    ASSERT_TRUE(app->OpenDocumentFile(QPathOf("records.gff3")));
    EXPECT_EQ(Text().toPlainText(), ">g\njoin(1..10,20..30)\n");
    EXPECT_EQ(prompts.modalResults.size(), 5u);
}

TEST_F(ImportWindowTest, CancelledOrFailedImportsLeaveTheDocumentAlone) {
    Type("kept text");
    // Cancelled at the file dialog, then at the import dialog.
    prompts.openAnswers.push_back({});
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    prompts.openAnswers.push_back({CasePath("bed12", "input.bed"), 1});
    prompts.modalHooks.push_back(ScriptedUserPrompts::Reject());
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    EXPECT_EQ(Text().toPlainText(), "kept text");

    // A file of no format we read, and one with no gene to write.
    prompts.openAnswers.push_back({CasePath("gff3-gene-list", "genes.txt"), 1});
    prompts.modalHooks.push_back(AnswerImport({}, false));
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    prompts.openAnswers.push_back({CasePath("real", "gencode-v19-excerpt.gtf"), 1});
    prompts.modalHooks.push_back(AnswerImport({}, false));
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_TRUE(QString::fromStdString(messages.Messages()[0])
                    .startsWith("Cannot import the file \"" +
                                CasePath("gff3-gene-list", "genes.txt") + "\": not a GFF3, GTF"));
    EXPECT_EQ(messages.Messages()[1],
              "No gene of \"" + CasePath("real", "gencode-v19-excerpt.gtf").toStdString() +
                  "\" could be imported: 0 genes written, 1 without CDS, 0 skipped");
    EXPECT_EQ(Text().toPlainText(), "kept text");
    EXPECT_TRUE(prompts.saveChangesTitles.empty());  // nothing was about to replace it
}

// The progress window's Cancel stops the import: the document stays as it was.
TEST_F(ImportWindowTest, CancelInTheProgressWindowStopsTheImport) {
    std::string rows = "##gff-version 3\n";
    for (int i = 0; i < 300000; ++i) {
        rows += "c1\ts\tCDS\t" + std::to_string(i * 10 + 1) + "\t" + std::to_string(i * 10 + 5) +
                "\t.\t+\t0\tParent=t" + std::to_string(i) + "\n";
    }
    WriteFileBytes(m_temp / "big.gff3", rows);
    Type("kept text");
    prompts.openAnswers.push_back({QPathOf("big.gff3"), 1});
    prompts.modalHooks.push_back([this](QDialog& dialog) {
        // Once the import runs, the first time it lets events through.
        QTimer::singleShot(0, &Frame(), [this] {
            auto* progress = Frame().findChild<QProgressDialog*>("ImportProgress");
            ASSERT_NE(progress, nullptr);
            progress->cancel();
        });
        dialog.accept();
    });
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    EXPECT_EQ(Text().toPlainText(), "kept text");
    EXPECT_EQ(messages.Messages(), std::vector<std::string>());
    EXPECT_TRUE(prompts.saveChangesTitles.empty());
}

TEST_F(ImportWindowTest, UnsavedTextIsOfferedForSavingFirst) {
    Type("unsaved");
    prompts.openAnswers.push_back({CasePath("bed12", "input.bed"), 1});
    prompts.modalHooks.push_back(AnswerImport({}, false));
    prompts.saveChangesAnswers.push_back(UserPrompts::SaveChanges::Cancel);
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    EXPECT_EQ(prompts.saveChangesTitles, std::vector<QString>{"Untitled"});
    EXPECT_EQ(Text().toPlainText(), "unsaved");
    // Cancelled there, the import's report is not listed either.
    EXPECT_EQ(Frame().Problems().rowCount(), 0);

    prompts.openAnswers.push_back({CasePath("bed12", "input.bed"), 1});
    prompts.modalHooks.push_back(AnswerImport({}, false));
    prompts.saveChangesAnswers.push_back(UserPrompts::SaveChanges::Discard);
    ASSERT_TRUE(Frame().Execute(ID_FILE_IMPORT));
    EXPECT_TRUE(Text().toPlainText().startsWith(">twoExons\n"));
}

}  // namespace
}  // namespace qv::test
