#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QDateTime>
#include <QFont>
#include <QPlainTextEdit>

#include "textpane/editortextmode.h"
#include "textpane/filebytes.h"
#include "commands/commandtarget.h"
#include "common/messagesink.h"
#include "model/documentview.h"
#include "model/quorveldoc.h"
#include "search/findtarget.h"

class QLabel;
class QPrinter;

namespace qv {

class LargeTextMode;
class LargeTextView;
class TextPaneMode;
class UserPrompts;

namespace problems {
class ProblemSink;
}

// The text pane: the CDS records as the user edits them. The document's content on disk
// is exactly this pane's text. It handles the edit, print and Parse commands. A file of
// kLargeTextBytes or more is shown read-only instead, its bytes kept as they are, until
// the user asks to edit it anyway.
class CQuorvelView : public QPlainTextEdit,
                     public CommandTarget,
                     public DocumentView,
                     public search::FindTarget {
    Q_OBJECT

public:
    // Past this, the text pane's editor takes seconds to open a file and several times
    // its size in memory.
    static constexpr std::size_t kLargeTextBytes = std::size_t{16} << 20;

    CQuorvelView(CQuorvelDoc& doc, MessageSink& messages, UserPrompts& prompts,
                 QWidget* parent = nullptr);
    ~CQuorvelView() override;

    // At start-up and whenever a document is created or opened.
    void OnInitialUpdate();
    void OnUpdate(DocumentView* sender) override;
    using CommandTarget::OnUpdate;  // the update rules, besides the document's update

    // Plot, Parse: reads the stored lines, fills the document and shows the diagram.
    void OnParse();
    // Called after a parse that ran to its end (the application shows the diagram pane).
    void SetShowDiagram(std::function<void()> showDiagram) {
        m_showDiagram = std::move(showDiagram);
    }
    // Where Parse's messages go while it runs: kept in the Problems list, a few as boxes.
    // Without one they go to the pane's message sink.
    void SetProblemSink(problems::ProblemSink* sink) { m_problemSink = sink; }

    // Puts the caret at the start of a line (counted from 1, as Parse counts), selecting
    // the whole line when asked, scrolls to it and gives the pane the focus.
    void GoToLine(int line, bool selectLine);
    // Edit, Go to Line.
    void OnEditGoToLine();
    // Finding text, from the caret or the match selected now.
    search::FindOutcome Find(const QString& text, search::FindStep step) override;
    // Shows the caret's line and column in the status bar again.
    void ShowLocation() { UpdateLocationPane(); }
    // The link to the record format, shown while the text is empty.
    QLabel* EmptyTextHint() const { return m_emptyHint; }

    // The document's content as the bytes of its file, and the other way round. Loading
    // leaves the text unmodified; the undo history starts afresh.
    std::string TextBytes() const;
    // The bytes themselves, where the pane keeps them (a file shown read-only): no copy.
    std::optional<std::string_view> HeldBytes() const;
    void LoadBytes(std::string_view bytes);
    // The same, keeping the buffer itself when the bytes are shown read-only.
    void LoadBytes(FileBytes&& bytes);
    void ClearText();

    // From this many bytes on, loaded bytes are shown read-only (kLargeTextBytes unless
    // set; at least 1).
    void SetLargeTextThreshold(std::size_t bytes) {
        m_largeTextBytes = std::max<std::size_t>(bytes, 1);
    }
    // Whether a file of this many bytes is shown read-only.
    bool ShowsReadOnly(std::uint64_t bytes) const { return bytes >= m_largeTextBytes; }
    // Whether the editor is still taking in the rest of a long text it shows the start of.
    bool TextLoading() const { return m_mode == &m_editor && m_editor.Loading(); }
    // The read-only viewer while it shows the text, else null.
    LargeTextView* LargeText() const;
    // The read-only text into the editor, where it can be edited: unchanged, as modified
    // and as parsed as it was.
    void EditAnyway();

    int Line() const { return m_nLine; }
    int Column() const { return m_nColumn; }
    // "Ln %d, Col %d", counted from 1.
    QString LocationText() const;

    // The printer that Print, Print Preview and Print Setup share.
    QPrinter& Printer();
    void PrintTo(QPrinter& printer);

Q_SIGNALS:
    void LocationChanged(const QString& text);
    // Something that an enable or check rule depends on changed.
    void CommandStateChanged();
    void FileDropped(const QString& path);
    // A Parse kept messages in the Problems list.
    void ProblemsReported();
    // A Parse wrote its summary to `path`.
    void SummaryWritten(const QString& path);
    // A Parse left the summary at `path` as it was: the user chose not to replace it.
    void SummaryKept(const QString& path);
    // The empty text's link to the record format was followed.
    void RecordFormatRequested();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void RegisterCommands();
    // Reads the selection start into m_nLine and m_nColumn and shows them.
    void OnCaretMessage();
    void UpdateLocationPane();
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void UpdateEmptyTextHint();
    // The pane's way of holding the text: the editor, or bytes shown read-only.
    void ShowEditor();
    void ShowLargeText(FileBytes bytes);
    // Parse's summary step. An untitled document's summary goes to one name in the current
    // folder, which another document or run may have written: that file is replaced only
    // when the user says so. Sets `written` when the summary was written.
    bool WriteSummary(const GeneArray& genes, MessageSink& messages, bool& written);

    CQuorvelDoc& m_doc;
    MessageSink& m_messages;
    UserPrompts& m_prompts;
    std::function<void()> m_showDiagram;
    problems::ProblemSink* m_problemSink = nullptr;
    QLabel* m_emptyHint = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    EditorTextMode m_editor{*this};
    std::unique_ptr<LargeTextMode> m_large;
    TextPaneMode* m_mode = &m_editor;  // m_editor or m_large
    std::size_t m_largeTextBytes = kLargeTextBytes;
    // The untitled summary this document last wrote, as it was then; empty when none.
    struct WrittenSummary {
        QString path;
        QDateTime modified;
        qint64 size = -1;
    };
    WrittenSummary m_summaryWritten;

    QFont m_fontText;
    bool m_bFontCreated = false;
    bool m_bClipboardHasText = false;
    int m_nLine = 0;
    int m_nColumn = 0;
};

}  // namespace qv
