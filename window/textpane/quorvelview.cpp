#include "textpane/quorvelview.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>

#include "textpane/droppedfile.h"
#include "textpane/largetextmode.h"
#include "textpane/largetextview.h"
#include "textpane/textpanelinesource.h"
#include "textpane/windowmemory.h"
#include "commands/commandids.h"
#include "diagramview/pdfprintfile.h"
#include "diagramview/renderprogressdialog.h"
#include "dialogs/gotolinedlg.h"
#include "dialogs/userprompts.h"
#include "qtdrawing/fontmapper.h"
#include "parse/inputlimit.h"
#include "parse/parallelism.h"
#include "parse/parsecommand.h"
#include "parse/summarywriter.h"
#include "problems/problemsink.h"

namespace qv {

namespace {

// "Fixedsys" at 12 points, as the font mapper stands a fixed-pitch face in for it.
QFont PaneFont(int pixelsPerInchY) {
    return drawing::FontMapper::ToQFont(
        drawing::Font::FromPointSize("Fixedsys", 120, pixelsPerInchY));
}

// Input that may edit, select or move to where the text is not loaded yet.
bool NeedsWholeText(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

}  // namespace

CQuorvelView::CQuorvelView(CQuorvelDoc& doc, MessageSink& messages, UserPrompts& prompts,
                           QWidget* parent)
    : QPlainTextEdit(parent), m_doc(doc), m_messages(messages), m_prompts(prompts) {
    // Long records wrap at the right edge; there is no horizontal scrolling.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(true);
    m_doc.AddView(this);

    // O(1) per keystroke: a flag and a queued state check, never a look at the whole text.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if ((removed != 0 || added != 0) && !m_editor.Appending()) {
            m_doc.m_bParsed = false;
            Q_EMIT CommandStateChanged();
        }
    });
    // An empty pane says what to type, with a link to the record format.
    m_emptyHint = new QLabel(viewport());
    m_emptyHint->setObjectName(QStringLiteral("EmptyTextHint"));
    m_emptyHint->setTextFormat(Qt::RichText);
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_emptyHint->setText(
        QStringLiteral("Paste or open gene records: &gt;name, then join(12..80,200..311) ...<br>"
                       "<a href=\"record-format\">Record format</a>"));
    m_emptyHint->setForegroundRole(QPalette::PlaceholderText);
    connect(m_emptyHint, &QLabel::linkActivated, this, &CQuorvelView::RecordFormatRequested);
    connect(document(), &QTextDocument::contentsChanged, this, &CQuorvelView::UpdateEmptyTextHint);
    UpdateEmptyTextHint();

    connect(this, &QPlainTextEdit::copyAvailable, this, &CQuorvelView::CommandStateChanged);
    connect(this, &QPlainTextEdit::undoAvailable, this, &CQuorvelView::CommandStateChanged);
    verticalScrollBar()->installEventFilter(this);  // a drag to the end needs the whole text
    RegisterCommands();
}

CQuorvelView::~CQuorvelView() {
    m_doc.RemoveView(this);
}

void CQuorvelView::RegisterCommands() {
    OnCommand(ID_EDIT_UNDO, [this] {
        m_editor.FinishLoading();
        undo();
    });
    OnCommand(ID_EDIT_CUT, [this] {
        m_editor.FinishLoading();
        cut();
    });
    OnCommand(ID_EDIT_COPY, [this] { m_mode->Copy(); });
    OnCommand(ID_EDIT_PASTE, [this] {
        m_editor.FinishLoading();
        paste();
    });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnCommand(ID_PLOT_PARSE, [this] { OnParse(); });
    OnCommand(ID_EDIT_GOTO_LINE, [this] { OnEditGoToLine(); });

    // The edit view's usual rules: cut and copy need a selection, paste needs text on the
    // clipboard, undo something to undo. Read-only text has no undo and an editor with
    // nothing to select: only copy stays.
    OnUpdate(ID_EDIT_UNDO, [this](CommandUI& ui) { ui.Enable(document()->isUndoAvailable()); });
    OnUpdate(ID_EDIT_CUT, [this](CommandUI& ui) { ui.Enable(textCursor().hasSelection()); });
    OnUpdate(ID_EDIT_COPY, [this](CommandUI& ui) { ui.Enable(m_mode->HasSelection()); });
    OnUpdate(ID_EDIT_PASTE,
             [this](CommandUI& ui) { ui.Enable(m_bClipboardHasText && !isReadOnly()); });
    // Asking the clipboard can mean a round trip to another program: only when it changes.
    QClipboard* clipboard = QApplication::clipboard();
    const auto readClipboard = [this, clipboard] {
        const QMimeData* mime = clipboard->mimeData();
        m_bClipboardHasText = mime != nullptr && mime->hasText();
        Q_EMIT CommandStateChanged();
    };
    connect(clipboard, &QClipboard::dataChanged, this, readClipboard);
    readClipboard();
}

void CQuorvelView::OnInitialUpdate() {
    if (!m_bFontCreated) {
        m_fontText = PaneFont(logicalDpiY());
        m_bFontCreated = true;
    }
    setFont(m_fontText);
    setTabStopDistance(8 * QFontMetricsF(m_fontText).horizontalAdvance(QLatin1Char(' ')));
    m_nLine = 0;
    m_nColumn = 0;
    // Another document: the summary the last one wrote is no longer this one's.
    m_summaryWritten = {};
    UpdateLocationPane();
}

void CQuorvelView::OnUpdate(DocumentView*) {
    // The text is the pane's own; nothing in the document changes what it shows.
}

void CQuorvelView::OnParse() {
    m_editor.FinishLoading();
    // Parse takes a copy of the text's bytes and the genes besides the text the pane holds;
    // held bytes it reads in place.
    const std::optional<std::string_view> held = m_mode->HeldBytes();
    const auto size = held ? static_cast<std::uint64_t>(held->size())
                           : static_cast<std::uint64_t>(std::max(document()->characterCount(), 0));
    const std::uint64_t limit = InputLimit(kParseBytesPerInputByte);
    const std::string name = m_doc.GetPathName().empty() ? "Untitled" : m_doc.GetPathName();
    if (m_doc.m_bParsed) {
        return;  // nothing to do, and the list keeps what the last run found
    }
    if (size > limit) {
        m_messages.Show(TooLargeMessage(name, size, limit));
        return;
    }
    // The run's messages go to the Problems list (a few as boxes) where there is one.
    if (m_problemSink != nullptr) {
        m_problemSink->Begin(QString::fromUtf8(problems::kParseSource));
    }
    MessageSink& messages =
        m_problemSink != nullptr ? static_cast<MessageSink&>(*m_problemSink) : m_messages;
    ParseOutcome outcome = ParseOutcome::Stopped;
    bool summaryWritten = false;
    const SummaryOutput summary = [this, &summaryWritten](const GeneArray& genes,
                                                          MessageSink& sink) {
        return WriteSummary(genes, sink, summaryWritten);
    };
    try {
        // The bytes in one piece, parsed in pieces on threads as the command line does.
        if (held) {
            outcome = RunParseText(m_doc, *held, messages, summary);
        } else {
            {
                const std::string bytes = TextPaneBytes(*document());
                outcome = RunParseText(m_doc, bytes, messages, summary);
            }
            // The copy's pages back: the heap would keep them beside the document's text.
            ReturnFreeMemory();
        }
    } catch (const std::bad_alloc&) {
        m_doc.DeleteContents();
        m_messages.Show(TooLargeMessage(name, size, limit));
        return;
    }
    if (m_problemSink != nullptr) {
        if (m_problemSink->End() > 0) {
            Q_EMIT ProblemsReported();
        }
        // A stopped Parse leaves the caret where the record to mend is.
        const auto& last = m_problemSink->LastProblem();
        if (outcome == ParseOutcome::Stopped && last && last->line > 0) {
            GoToLine(last->line, false);
        }
    }
    if (outcome != ParseOutcome::Completed) {
        return;
    }
    const QString summaryPath =
        QFileInfo(QString::fromStdString(SummaryWriter::SummaryPathFor(m_doc.GetPathName())))
            .absoluteFilePath();
    if (summaryWritten) {
        Q_EMIT SummaryWritten(summaryPath);
    } else if (!m_doc.m_GeneArray.empty()) {
        Q_EMIT SummaryKept(summaryPath);
    }
    m_doc.UpdateAllViews(this);
    if (m_showDiagram) {
        m_showDiagram();
    }
    Q_EMIT CommandStateChanged();
}

bool CQuorvelView::WriteSummary(const GeneArray& genes, MessageSink& messages, bool& written) {
    const std::string& document = m_doc.GetPathName();
    const QFileInfo target(QString::fromStdString(SummaryWriter::SummaryPathFor(document)));
    if (document.empty() && target.exists()) {
        const bool ours = target.absoluteFilePath() == m_summaryWritten.path &&
                          target.lastModified() == m_summaryWritten.modified &&
                          target.size() == m_summaryWritten.size;
        if (!ours && !m_prompts.AskReplaceFile(window(), QStringLiteral("Parse"),
                                               target.absoluteFilePath())) {
            return true;  // no summary, by the user's choice; the diagram still follows
        }
    }
    if (!SummaryWriter::Write(genes, document, messages)) {
        return false;
    }
    written = true;
    if (document.empty()) {
        const QFileInfo now(target.absoluteFilePath());
        m_summaryWritten = {now.absoluteFilePath(), now.lastModified(), now.size()};
    }
    return true;
}

std::string CQuorvelView::TextBytes() const {
    return m_mode->Bytes();
}

std::optional<std::string_view> CQuorvelView::HeldBytes() const {
    return m_mode->HeldBytes();
}

void CQuorvelView::LoadBytes(std::string_view bytes) {
    if (ShowsReadOnly(bytes.size())) {
        ShowLargeText(FileBytes(bytes));
    } else {
        ShowEditor();
        m_editor.Load(bytes);
    }
    document()->setModified(false);
}

void CQuorvelView::LoadBytes(FileBytes&& bytes) {
    if (!ShowsReadOnly(bytes.Size())) {
        LoadBytes(bytes.View());
        return;
    }
    ShowLargeText(std::move(bytes));
    document()->setModified(false);
}

void CQuorvelView::ClearText() {
    ShowEditor();
    m_editor.Clear();
    document()->setModified(false);
}

void CQuorvelView::ShowLargeText(FileBytes bytes) {
    ShowEditor();
    // The editor holds nothing meanwhile; the viewer covers it.
    m_editor.Clear();
    setReadOnly(true);
    m_large = std::make_unique<LargeTextMode>(std::move(bytes), *this);
    LargeTextView& view = m_large->View();
    connect(&view, &LargeTextView::CaretMoved, this, &CQuorvelView::OnCaretMessage);
    connect(&view, &LargeTextView::SelectionChanged, this, &CQuorvelView::CommandStateChanged);
    // Queued: opening the dropped file or editing replaces the viewer, and with it the
    // widget whose event sent the signal.
    connect(&view, &LargeTextView::FileDropped, this, &CQuorvelView::FileDropped,
            Qt::QueuedConnection);
    connect(&m_large->Notice(), &QLabel::linkActivated, this, &CQuorvelView::EditAnyway,
            Qt::QueuedConnection);
    m_large->Pane().setGeometry(rect());
    m_large->Pane().show();
    m_large->Pane().raise();
    const bool focused = hasFocus();
    setFocusProxy(&view);
    if (focused) {
        view.setFocus(Qt::OtherFocusReason);
    }
    m_mode = m_large.get();
    UpdateEmptyTextHint();
    Q_EMIT CommandStateChanged();
}

void CQuorvelView::ShowEditor() {
    if (!m_large) {
        return;
    }
    const bool focused = hasFocus();
    setFocusProxy(nullptr);
    m_mode = &m_editor;
    m_large.reset();
    setReadOnly(false);
    if (focused) {
        setFocus(Qt::OtherFocusReason);
    }
    UpdateEmptyTextHint();
    Q_EMIT CommandStateChanged();
}

LargeTextView* CQuorvelView::LargeText() const {
    return m_large ? &m_large->View() : nullptr;
}

void CQuorvelView::EditAnyway() {
    if (!m_large) {
        return;
    }
    const bool modified = document()->isModified();
    const bool parsed = m_doc.m_bParsed;
    const TextLocation at = m_mode->SelectionStart();
    const FileBytes bytes = m_large->TakeBytes();
    ShowEditor();
    m_editor.Load(bytes.View());
    // The same text: still as saved, and as parsed, as it was.
    document()->setModified(modified);
    m_doc.m_bParsed = parsed;
    GoToLine(at.line + 1, false);
    Q_EMIT CommandStateChanged();
}

void CQuorvelView::GoToLine(int line, bool selectLine) {
    if (!m_mode->GoToLine(line, selectLine)) {
        return;
    }
    setFocus(Qt::OtherFocusReason);
    OnCaretMessage();
}

void CQuorvelView::OnEditGoToLine() {
    GoToLineDlg dlg(m_mode->LineCount(), m_nLine + 1, window());
    if (m_prompts.RunModal(dlg) == QDialog::Accepted) {
        GoToLine(dlg.Line(), false);
    }
}

qv::search::FindOutcome CQuorvelView::Find(const QString& text, qv::search::FindStep step) {
    const qv::search::FindOutcome outcome = m_mode->Find(text, step);
    OnCaretMessage();
    return outcome;
}

void CQuorvelView::UpdateEmptyTextHint() {
    const bool empty = m_mode->IsEmpty();
    m_emptyHint->setVisible(empty);
    if (empty) {
        const int margin = static_cast<int>(document()->documentMargin());
        m_emptyHint->setGeometry(margin, margin, viewport()->width() - 2 * margin,
                                 m_emptyHint->heightForWidth(viewport()->width() - 2 * margin));
    }
}

void CQuorvelView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    if (m_large) {
        m_large->Pane().setGeometry(rect());
    }
    UpdateEmptyTextHint();
}

QString CQuorvelView::LocationText() const {
    return QStringLiteral("Ln %1, Col %2").arg(m_nLine + 1).arg(m_nColumn + 1);
}

void CQuorvelView::OnCaretMessage() {
    // The selection's first character, whichever end the caret is at.
    const TextLocation start = m_mode->SelectionStart();
    m_nLine = start.line;
    m_nColumn = start.column;
    UpdateLocationPane();
}

void CQuorvelView::UpdateLocationPane() {
    Q_EMIT LocationChanged(LocationText());
}

bool CQuorvelView::event(QEvent* event) {
    if (NeedsWholeText(event->type())) {
        m_editor.FinishLoading();
    }
    return QPlainTextEdit::event(event);
}

bool CQuorvelView::viewportEvent(QEvent* event) {
    if (NeedsWholeText(event->type())) {
        m_editor.FinishLoading();
    }
    return QPlainTextEdit::viewportEvent(event);
}

bool CQuorvelView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == verticalScrollBar() && NeedsWholeText(event->type())) {
        m_editor.FinishLoading();
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void CQuorvelView::keyPressEvent(QKeyEvent* event) {
    OnCaretMessage();  // before the key acts: the read-out lags while a key is held
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        // A plain line break: a soft one would make a display line that is no stored line.
        textCursor().insertText(QStringLiteral("\n"));
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CQuorvelView::keyReleaseEvent(QKeyEvent* event) {
    OnCaretMessage();
    QPlainTextEdit::keyReleaseEvent(event);
}

void CQuorvelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        OnCaretMessage();
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

void CQuorvelView::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void CQuorvelView::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void CQuorvelView::dropEvent(QDropEvent* event) {
    // A dropped file opens as the document, as a drop on the frame does; it is not text.
    const QString path = DroppedFile(event->mimeData());
    if (!path.isEmpty()) {
        event->acceptProposedAction();
        Q_EMIT FileDropped(path);
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

QPrinter& CQuorvelView::Printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

void CQuorvelView::PrintTo(QPrinter& printer) {
    // Behind the progress box. Cancel drops the print job rather than send part of it; a print
    // to a PDF file is written beside the file, so that Cancel keeps the old one.
    RenderProgressDialog progress(window(), QStringLiteral("Printing..."));
    if (PrintsToPdfFile(printer)) {
        PrintToPdfFile(printer,
                       [&](QPagedPaintDevice& pdf) { return m_mode->Print(pdf, &progress); });
    } else {
        m_mode->Print(printer, &progress);
    }
}

void CQuorvelView::OnFilePrint() {
    QPrintDialog dialog(&Printer(), this);
    if (m_prompts.RunModal(dialog) == QDialog::Accepted) {
        PrintTo(Printer());
    }
}

void CQuorvelView::OnFilePrintDirect() {
    // Without a printer there is nowhere to send pages but a file: ask for one then.
    QPrinter& printer = Printer();
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        OnFilePrint();
        return;
    }
    PrintTo(printer);
}

void CQuorvelView::OnFilePrintPreview() {
    QPrintPreviewDialog preview(&Printer(), this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { m_mode->Print(*printer, nullptr); });
    m_prompts.RunModal(preview);
}

}  // namespace qv
