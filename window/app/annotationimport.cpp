/*
 * Brings an annotation file in as gene records. Run without a path only asks for one and passes it
 * on; Run with a path shows the choices, imports under a progress window and returns the records
 * with report lines for display. Both return nothing when the user backs out or the file cannot be
 * read, and only the second case shows a message. IsAnnotationFile stands apart: it judges a file
 * by its first bytes and shows nothing.
 */
#include "app/annotationimport.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QSettings>

#include "dialogs/cimportdlg.h"
#include "dialogs/userprompts.h"
#include "import/annotationformat.h"
#include "import/bytesource.h"
#include "import/genelist.h"
#include "import/importer.h"
#include "import/linereader.h"
#include "parse/inputlimit.h"

namespace qv {

namespace {

const QStringList kAnnotationFilters = {
    QStringLiteral("Annotation Files (*.gff *.gff3 *.gtf *.gff2 *.gb *.gbk *.genbank *.embl "
                   "*.bed *.gz)"),
    QStringLiteral("All Files (*)")};

// The bar runs in thousandths, because 64-bit progress counts might not fit the int that
// QProgressDialog takes.
constexpr int kProgressSteps = 1000;

// The import dialog's last choices, in the settings' "Import" group.
CImportDlg::Choices LoadChoices() {
    // On a first run nothing is stored, so the flags come back false and the gene list empty.
    QSettings store(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
    store.beginGroup(QStringLiteral("Import"));
    CImportDlg::Choices choices;
    choices.listedGenes = store.value(QStringLiteral("listedGenes"), false).toBool();
    choices.geneList = store.value(QStringLiteral("geneList")).toString();
    choices.allTranscripts = store.value(QStringLiteral("allTranscripts"), false).toBool();
    choices.nonCoding = store.value(QStringLiteral("nonCoding"), false).toBool();
    return choices;
}

// The group and key names must match those in LoadChoices, or a choice would silently return to
// its default.
void SaveChoices(const CImportDlg::Choices& choices) {
    QSettings store(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
    store.beginGroup(QStringLiteral("Import"));
    store.setValue(QStringLiteral("listedGenes"), choices.listedGenes);
    store.setValue(QStringLiteral("geneList"), choices.geneList);
    store.setValue(QStringLiteral("allTranscripts"), choices.allTranscripts);
    store.setValue(QStringLiteral("nonCoding"), choices.nonCoding);
}

}  // namespace

bool AnnotationImport::IsAnnotationFile(const QString& path) {
    import::ByteSource source;
    std::string error;
    if (!source.Open(path.toStdString(), error)) {
        return false;  // opening it as a document says why
    }
    import::LineReader lines(source);
    const std::string_view head = lines.Head();
    // Gene records start with a '>' header; no annotation format does.
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    // An empty or blank file is no annotation file. Leading white space is skipped first: in
    // "\n\n>geneA" the first character that counts is the '>' at index 2, so the answer is false.
    if (first == std::string_view::npos || head[first] == '>') {
        return false;
    }
    return import::DetectFormat(head).has_value();
}

AnnotationImport::AnnotationImport(QWidget* parent, UserPrompts& prompts, MessageSink& messages)
    : m_parent(parent), m_prompts(prompts), m_messages(messages) {}

std::optional<AnnotationImport::Outcome> AnnotationImport::Run() {
    UserPrompts::FileRequest request;
    request.title = QStringLiteral("Import");
    request.filters = kAnnotationFilters;
    const UserPrompts::FileAnswer answer = m_prompts.GetOpenFileName(m_parent, request);
    if (answer.path.isEmpty()) {
        return std::nullopt;
    }
    return Run(answer.path);
}

std::optional<AnnotationImport::Outcome> AnnotationImport::Run(const QString& path) {
    CImportDlg dialog(m_parent);
    dialog.SetChoices(LoadChoices());
    if (m_prompts.RunModal(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    // Saved as soon as the dialog is accepted, so the choices survive an import that is then
    // cancelled or fails.
    SaveChoices(dialog.GetChoices());
    import::GeneList genes;
    import::ImportOptions options;
    const QString listText = dialog.GeneListText();
    // A list of nothing but white space leaves options.genes unset, as if no list had been given.
    if (!listText.trimmed().isEmpty()) {
        genes = import::GeneList::FromText(listText.toStdString());
        // The options hold only a pointer, so the list is a local of this function and outlives
        // the import below.
        options.genes = &genes;
    }
    options.memoryLimit = InputLimit(kImportBytesPerKeptByte);
    options.transcripts =
        dialog.AllTranscripts() ? import::TranscriptChoice::All : import::TranscriptChoice::Longest;
    options.nonCoding = dialog.NonCoding();

    // One thread, as everywhere in the window: the import lets the progress window
    // handle its events each time it reports.
    QProgressDialog progress(QStringLiteral("Importing %1...").arg(path), QStringLiteral("Cancel"),
                             0, kProgressSteps, m_parent);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // A short import finishes without the window flashing up.
    progress.setMinimumDuration(500);
    progress.setValue(0);
    const import::ImportResult result = import::ImportFile(
        path.toStdString(), options, [&](std::uint64_t done, std::uint64_t total) {
            // A total of zero would divide by zero, so the bar then stays where it is.
            if (total > 0) {
                // Multiplying first keeps the fraction: 300 of 1200 gives 300000 / 1200 = 250,
                // while 300 / 1200 would be 0 in whole numbers.
                progress.setValue(static_cast<int>(done * kProgressSteps / total));
            }
            // Lets a click on Cancel arrive even when the bar was not moved; the return value then
            // tells the import whether to go on.
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    // Takes the progress window down before any message is shown.
    progress.reset();
    switch (result.status) {
        // The user asked for this, so nothing is reported.
        case import::ImportResult::Status::Cancelled:
            return std::nullopt;
        case import::ImportResult::Status::Unreadable:
            m_messages.Show(QStringLiteral("Cannot import the file \"%1\": %2")
                                .arg(path, QString::fromStdString(result.error))
                                .toStdString());
            return std::nullopt;
        case import::ImportResult::Status::Done:
            break;
    }
    Outcome outcome;
    outcome.path = path;
    outcome.records = result.records;
    outcome.closingLine = QString::fromStdString(result.report.ClosingLine());
    for (const import::ReportLine& line : result.report.Lines()) {
        const bool fromList = line.source == import::ReportLine::Source::GeneList;
        // Lines of the pasted list have no line of the file: their text says what they are.
        outcome.report.push_back({fromList ? 0 : static_cast<int>(line.line),
                                  QString::fromStdString(fromList ? line.Format() : line.text)});
    }
    // The count is said even when there is nothing else to say.
    outcome.report.push_back({0, outcome.closingLine});
    return outcome;
}

}  // namespace qv
