#include "app/annotationimport.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "dialogs/cimportdlg.h"
#include "dialogs/userprompts.h"
#include "import/genelist.h"
#include "import/importer.h"

namespace qv {

namespace {

const QStringList kAnnotationFilters = {
    QStringLiteral("Annotation Files (*.gff *.gff3 *.gtf *.gff2 *.gb *.gbk *.genbank *.embl "
                   "*.bed *.gz)"),
    QStringLiteral("All Files (*)")};

constexpr int kProgressSteps = 1000;

}  // namespace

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
    CImportDlg dialog(m_parent);
    if (m_prompts.RunModal(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    import::GeneList genes;
    import::ImportOptions options;
    const QString listText = dialog.GeneListText();
    if (!listText.trimmed().isEmpty()) {
        genes = import::GeneList::FromText(listText.toStdString());
        options.genes = &genes;
    }
    options.transcripts =
        dialog.AllTranscripts() ? import::TranscriptChoice::All : import::TranscriptChoice::Longest;

    // One thread, as everywhere in the window: the import lets the progress window
    // handle its events each time it reports.
    QProgressDialog progress(QStringLiteral("Importing %1...").arg(answer.path),
                             QStringLiteral("Cancel"), 0, kProgressSteps, m_parent);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setValue(0);
    const import::ImportResult result = import::ImportFile(
        answer.path.toStdString(), options, [&](std::uint64_t done, std::uint64_t total) {
            if (total > 0) {
                progress.setValue(static_cast<int>(done * kProgressSteps / total));
            }
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.reset();
    switch (result.status) {
        case import::ImportResult::Status::Cancelled:
            return std::nullopt;
        case import::ImportResult::Status::Unreadable:
            m_messages.Show(QStringLiteral("Cannot import the file \"%1\": %2")
                                .arg(answer.path, QString::fromStdString(result.error))
                                .toStdString());
            return std::nullopt;
        case import::ImportResult::Status::Done:
            break;
    }
    Outcome outcome;
    outcome.path = answer.path;
    outcome.records = result.records;
    outcome.closingLine = QString::fromStdString(result.report.ClosingLine());
    for (const import::ReportLine& line : result.report.Lines()) {
        const bool fromList = line.source == import::ReportLine::Source::GeneList;
        // Lines of the pasted list have no line of the file: their text says what they are.
        outcome.report.push_back({fromList ? 0 : static_cast<int>(line.line),
                                  QString::fromStdString(fromList ? line.Format() : line.text)});
    }
    if (!outcome.report.isEmpty()) {
        outcome.report.push_back({0, outcome.closingLine});
    }
    return outcome;
}

}  // namespace qv
