#include "app/quorvelapp.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>
#include <QPageSetupDialog>
#include <QTextDocument>

#include "app/aboutdlg.h"
#include "app/annotationimport.h"
#include "app/mainframe.h"
#include "textpane/quorvelview.h"
#include "textpane/textfile.h"
#include "textpane/windowmemory.h"
#include "commands/commandids.h"
#include "diagramview/legendview.h"
#include "diagramview/renderprogressdialog.h"
#include "dialogs/recordformatpage.h"
#include "dialogs/userprompts.h"
#include "parse/inputlimit.h"
#include "problems/problemlistmodel.h"
#include "problems/problemsdock.h"
#include "settings/stylestore.h"

namespace qv {

namespace {

const QStringList kFilters = {QStringLiteral("GeneCDS Files (*.txt)"),
                              QStringLiteral("All Files (*)")};

}  // namespace

CQuorvelApp::CQuorvelApp(MessageSink& messages, UserPrompts& prompts)
    : m_messages(messages),
      m_folderPrompts(prompts, [this] { return QString::fromStdString(m_doc.GetPathName()); }),
      m_prompts(m_folderPrompts) {}

CQuorvelApp::~CQuorvelApp() {
    // The panes refer to the document: they go with the frame, before it.
    m_frame.reset();
}

bool CQuorvelApp::InitInstance(const QStringList& files) {
    m_frame = std::make_unique<CMainFrame>(m_messages, m_prompts);
    m_frame->SetRouteTargets(&m_docTarget, this);
    m_frame->SetCloseQuery([this] { return SaveModified(); });
    m_problemSink = std::make_unique<qv::problems::ProblemSink>(m_frame->Problems(), m_messages);
    connect(m_frame->ProblemsDock(), &qv::problems::ProblemsDock::ProblemActivated, this,
            &CQuorvelApp::GoToProblem);
    RegisterCommands();

    // The text pane is the document's first view and the frame's first, active pane.
    m_pTextView = new CQuorvelView(m_doc, m_messages, m_prompts);
    m_pTextView->setObjectName(QStringLiteral("TextPane"));
    m_frame->AddPane(m_pTextView);
    m_pTextView->SetShowDiagram([this] { OnViewDiagram(); });
    m_pTextView->SetProblemSink(m_problemSink.get());
    // The caret read-out belongs to the text: blank while the diagram pane is shown.
    connect(m_pTextView, &CQuorvelView::LocationChanged, m_frame.get(),
            [this](const QString& text) {
                if (m_frame->GetActiveView() == m_pTextView) {
                    m_frame->SetLocationText(text);
                }
            });
    connect(m_pTextView, &CQuorvelView::ProblemsReported, m_frame.get(), &CMainFrame::ShowProblems);
    connect(m_pTextView, &CQuorvelView::SummaryWritten, m_frame.get(), [this](const QString& path) {
        m_frame->ShowFeedback(QStringLiteral("Summary written to ") +
                              QDir::toNativeSeparators(path));
    });
    connect(m_pTextView, &CQuorvelView::SummaryKept, m_frame.get(), [this](const QString& path) {
        m_frame->ShowFeedback(QStringLiteral("Summary not written: ") +
                              QDir::toNativeSeparators(path) + QStringLiteral(" was kept"));
    });
    connect(m_pTextView, &CQuorvelView::RecordFormatRequested, this,
            &CQuorvelApp::OnHelpRecordFormat);
    connect(m_pTextView, &CQuorvelView::CommandStateChanged, m_frame.get(),
            &CMainFrame::ScheduleCommandUIUpdate);
    connect(m_pTextView->document(), &QTextDocument::modificationChanged, m_frame.get(),
            &QWidget::setWindowModified);
    connect(m_pTextView, &CQuorvelView::FileDropped, this, &CQuorvelApp::OpenDocumentFile);
    connect(m_frame.get(), &CMainFrame::FileDropped, this, &CQuorvelApp::OpenDocumentFile);
    RefreshRecentFiles();

    // An annotation file is imported once the window is up; cancelled, the window stays on
    // a new document.
    const bool importFirst = !files.isEmpty() && AnnotationImport::IsAnnotationFile(files.first());
    if (files.isEmpty() || importFirst) {
        InitialUpdateViews();
    } else if (!OpenDocumentFile(files.first())) {
        return false;
    }
    RefreshTitle();
    m_frame->show();

    // The diagram pane: second, hidden, attached to the same document after the text pane.
    m_pDiagramView = new CLegendView(m_doc, *m_frame);
    m_pDiagramView->setObjectName(QStringLiteral("DiagramPane"));
    // One printer for both panes, so that Print Setup holds for the diagram's pages too.
    m_pDiagramView->SharePrinter(&m_pTextView->Printer());
    m_frame->AddPane(m_pDiagramView);
    m_pDiagramView->SetStyle(qv::settings::StyleStore::Load(DiagramSettings{}));
    m_pDiagramView->OnInitialUpdate();
    m_bShowDiagram = false;
    m_frame->UpdateCommandUI();
    if (importFirst) {
        ImportDocumentFile(files.first());
    }
    return true;
}

void CQuorvelApp::RegisterCommands() {
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_IMPORT, [this] { OnFileImport(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    OnCommand(ID_APP_EXIT, [this] { m_frame->close(); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_HELP_RECORD_FORMAT, [this] { OnHelpRecordFormat(); });
    OnCommand(ID_VIEW_CDSTEXT, [this] { OnViewCdsText(); });
    OnCommand(ID_VIEW_DIAGRAM, [this] { OnViewDiagram(); });
    for (int i = 0; i < RecentFileList::kSize; ++i) {
        OnCommand(ID_FILE_MRU_FILE1 + i, [this, i] {
            if (i < m_recent.Files().size()) {
                const QString path = m_recent.Files()[i];  // a copy: opening edits the list
                OpenDocumentFile(path);
            }
        });
        OnUpdate(ID_FILE_MRU_FILE1 + i,
                 [this, i](CommandUI& ui) { ui.Enable(i < m_recent.Files().size()); });
    }

    OnUpdate(ID_VIEW_CDSTEXT, [this](CommandUI& ui) {
        ui.Enable();
        ui.SetCheck(m_frame->GetActiveView() == m_pTextView);
    });
    OnUpdate(ID_VIEW_DIAGRAM, [this](CommandUI& ui) {
        ui.Enable(m_doc.m_bParsed);
        if (m_doc.m_bParsed) {
            ui.SetCheck(m_frame->GetActiveView() == m_pDiagramView);
        }
    });
    OnUpdate(ID_ZOOM_COMBO, [this](CommandUI& ui) { ui.Enable(m_bShowDiagram); });
    OnUpdate(ID_PLOT_PARSE, [this](CommandUI& ui) { ui.SetCheck(m_doc.m_bParsed); });

    m_docTarget.OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    m_docTarget.OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

void CQuorvelApp::ShowPane(QWidget* target, bool diagram) {
    QWidget* active = m_frame->GetActiveView();
    if (active == nullptr || active == target || target == nullptr) {
        return;
    }
    m_frame->SetActiveView(target);
    m_bShowDiagram = diagram;
    // The caret read-out belongs to the text, the coordinates to the diagram.
    if (diagram) {
        m_frame->SetLocationText(QString());
    } else {
        m_frame->SetCoordinatesText(QString());
        m_pTextView->ShowLocation();
    }
    m_frame->UpdateCommandUI();
}

void CQuorvelApp::GoToProblem(const qv::problems::Problem& problem) {
    // Only Parse's rows count lines of the text pane; an import's rows count lines of its
    // annotation file, which the text pane does not hold.
    if (problem.line <= 0 || problem.lineOf != problems::LineOf::Text) {
        return;
    }
    OnViewCdsText();
    m_pTextView->GoToLine(problem.line, true);
}

void CQuorvelApp::OnViewCdsText() {
    ShowPane(m_pTextView, false);
}

void CQuorvelApp::OnViewDiagram() {
    ShowPane(m_pDiagramView, true);
}

void CQuorvelApp::InitialUpdateViews() {
    // Parse's rows pointed into the text that is now gone.
    m_frame->Problems().ClearSource(QString::fromUtf8(problems::kParseSource));
    m_pTextView->OnInitialUpdate();
    if (m_pDiagramView != nullptr) {
        m_pDiagramView->OnInitialUpdate();
    }
    // A new document has no diagram yet: its text is what there is to see and to parse.
    OnViewCdsText();
    RefreshTitle();
    m_frame->ScheduleCommandUIUpdate();
}

void CQuorvelApp::OnFileNew() {
    if (!SaveModified()) {
        return;
    }
    m_doc.ResetForNewContent();
    m_doc.SetPathName({});
    m_pTextView->ClearText();
    InitialUpdateViews();
}

void CQuorvelApp::OnFileOpen() {
    UserPrompts::FileRequest request;
    request.title = QStringLiteral("Open");
    request.filters = kFilters;
    const UserPrompts::FileAnswer answer = m_prompts.GetOpenFileName(m_frame.get(), request);
    if (!answer.path.isEmpty()) {
        OpenDocumentFile(answer.path);
    }
}

void CQuorvelApp::OnFileImport() {
    AnnotationImport import(m_frame.get(), m_prompts, m_messages);
    if (std::optional<AnnotationImport::Outcome> outcome = import.Run()) {
        OpenImported(std::move(*outcome));
    }
}

bool CQuorvelApp::ImportDocumentFile(const QString& path) {
    AnnotationImport import(m_frame.get(), m_prompts, m_messages);
    std::optional<AnnotationImport::Outcome> outcome = import.Run(path);
    return outcome && OpenImported(std::move(*outcome));
}

bool CQuorvelApp::OpenImported(AnnotationImport::Outcome outcome) {
    if (outcome.records.empty()) {
        ShowImportReport(outcome);
        m_messages.Show(QStringLiteral("No gene of \"%1\" could be imported: %2")
                            .arg(outcome.path, outcome.closingLine)
                            .toStdString());
        return false;
    }
    // Cancelled here, the import did not happen: its report is not listed either.
    if (!SaveModified()) {
        return false;
    }
    ShowImportReport(outcome);
    m_frame->ShowFeedback(outcome.closingLine);
    // A new untitled document holding the records, not yet saved.
    m_doc.ResetForNewContent();
    m_doc.SetPathName({});
    m_pTextView->LoadBytes(outcome.records);
    m_pTextView->document()->setModified(true);
    InitialUpdateViews();
    return true;
}

void CQuorvelApp::ShowImportReport(const AnnotationImport::Outcome& outcome) {
    // The rows say which file they are about; this import's rows replace the last one's,
    // whichever file that was.
    problems::ProblemListModel& rows = m_frame->Problems();
    rows.ClearSource(m_importSource, problems::LineOf::File);
    m_importSource = QFileInfo(outcome.path).fileName();
    rows.ClearSource(m_importSource, problems::LineOf::File);
    for (const AnnotationImport::ReportItem& item : outcome.report) {
        rows.Add({m_importSource, item.line, item.text, problems::LineOf::File});
    }
    if (!outcome.report.isEmpty()) {
        m_frame->ShowProblems();
    }
}

bool CQuorvelApp::OpenDocumentFile(const QString& path) {
    // An annotation file is not shown as text: its genes are imported into records.
    if (AnnotationImport::IsAnnotationFile(path)) {
        return ImportDocumentFile(path);
    }
    if (!SaveModified()) {
        return false;
    }
    // Read first: a file that cannot be read leaves the document and its text alone. The
    // text pane takes several times the file's size (a file it shows read-only: the file
    // once, and Parse's genes and diagram); a file that would not fit in memory is refused
    // before it is read.
    const auto size = static_cast<std::uint64_t>(std::max<qint64>(QFileInfo(path).size(), 0));
    const std::uint64_t limit = InputLimit(
        m_pTextView->ShowsReadOnly(size) ? kDiagramBytesPerInputByte : kWindowBytesPerInputByte);
    const std::string name = path.toStdString();
    if (size > limit) {
        m_messages.Show(TooLargeMessage(name, size, limit));
        return false;
    }
    FileBytes bytes;
    QString error;
    bool read = false;
    try {
        read = textfile::Read(path, bytes, error);
    } catch (const std::bad_alloc&) {
        m_messages.Show(TooLargeMessage(name, size, limit));
        return false;
    }
    if (!read) {
        m_messages.Show(
            QStringLiteral("Cannot open the file \"%1\": %2").arg(path, error).toStdString());
        m_recent.Remove(path);
        RefreshRecentFiles();
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_doc.ResetForNewContent();
    m_doc.SetPathName(absolute.toStdString());
    try {
        m_pTextView->LoadBytes(std::move(bytes));
    } catch (const std::bad_alloc&) {
        m_pTextView->LoadBytes(std::string_view());
        m_messages.Show(TooLargeMessage(name, size, limit));
        return false;
    }
    m_recent.Add(absolute);
    RefreshRecentFiles();
    InitialUpdateViews();
    return true;
}

bool CQuorvelApp::OnFileSave() {
    const QString path = QString::fromStdString(m_doc.GetPathName());
    return path.isEmpty() ? OnFileSaveAs() : DoSave(path);
}

bool CQuorvelApp::OnFileSaveAs() {
    UserPrompts::FileRequest request;
    request.title = QStringLiteral("Save As");
    request.filters = kFilters;
    request.defaultSuffix = QStringLiteral("txt");
    const UserPrompts::FileAnswer answer = m_prompts.GetSaveFileName(m_frame.get(), request);
    if (answer.path.isEmpty()) {
        return false;
    }
    QString path = answer.path;
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) {
        path += QStringLiteral(".txt");
    }
    return DoSave(path);
}

bool CQuorvelApp::DoSave(const QString& path) {
    // Bytes the pane holds (a large file) are written from where they are, not copied first.
    const std::optional<std::string_view> held = m_pTextView->HeldBytes();
    const std::string text = held ? std::string() : m_pTextView->TextBytes();
    // Behind the progress box: Cancel stops the write, the old file stays as it was and
    // nothing is left beside it; the text stays unsaved.
    RenderProgressDialog progress(m_frame.get(), QStringLiteral("Saving the file..."));
    QString error;
    if (!textfile::Write(path, held ? *held : std::string_view(text), error, &progress)) {
        if (progress.WasCanceled()) {
            return false;
        }
        m_messages.Show(
            QStringLiteral("Cannot save the file \"%1\": %2").arg(path, error).toStdString());
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_doc.SetPathName(absolute.toStdString());
    m_pTextView->document()->setModified(false);
    m_recent.Add(absolute);
    RefreshRecentFiles();
    RefreshTitle();
    return true;
}

bool CQuorvelApp::IsModified() const {
    return m_pTextView != nullptr && m_pTextView->document()->isModified();
}

bool CQuorvelApp::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    switch (m_prompts.AskSaveChanges(m_frame.get(), DocumentTitle())) {
        case UserPrompts::SaveChanges::Save:
            return OnFileSave();
        case UserPrompts::SaveChanges::Discard:
            return true;
        case UserPrompts::SaveChanges::Cancel:
            break;
    }
    return false;
}

QString CQuorvelApp::DocumentTitle() const {
    const QString path = QString::fromStdString(m_doc.GetPathName());
    return path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
}

void CQuorvelApp::RefreshTitle() {
    m_frame->SetDocumentTitle(DocumentTitle());
    m_frame->setWindowModified(IsModified());
}

void CQuorvelApp::RefreshRecentFiles() {
    m_frame->SetRecentFiles(m_recent.Files());
}

void CQuorvelApp::OnFilePrintSetup() {
    QPageSetupDialog dialog(&m_pTextView->Printer(), m_frame.get());
    m_prompts.RunModal(dialog);
}

void CQuorvelApp::OnHelpRecordFormat() {
    if (m_recordFormat == nullptr) {
        m_recordFormat = new RecordFormatPage(m_frame.get());
    }
    m_recordFormat->show();
    m_recordFormat->raise();
    m_recordFormat->activateWindow();
}

void CQuorvelApp::OnAppAbout() {
    CAboutDlg about(m_frame.get());
    m_prompts.RunModal(about);
}

}  // namespace qv
