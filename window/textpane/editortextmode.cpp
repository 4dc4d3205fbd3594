#include "textpane/editortextmode.h"

#include <algorithm>
#include <utility>

#include <QPlainTextEdit>
#include <QPagedPaintDevice>
#include <QTextBlock>

namespace qv {

void EditorTextMode::Load(std::string_view bytes) {
    ByteTextCodec::Decoded decoded = ByteTextCodec::Decode(bytes);
    m_lineBreak = decoded.lineBreak;
    m_loader.Load(std::move(decoded.text));
}

void EditorTextMode::Clear() {
    m_loader.Cancel();
    m_lineBreak = ByteTextCodec::LineBreak::Lf;
    m_editor.setPlainText(QString());
}

std::string EditorTextMode::Bytes() const {
    m_loader.Finish();
    std::string bytes;
    const QTextDocument* document = m_editor.document();
    const char* breakBytes = m_lineBreak == ByteTextCodec::LineBreak::CrLf ? "\r\n" : "\n";
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin()) {
            bytes += breakBytes;
        }
        ByteTextCodec::AppendLine(block.text(), bytes);
    }
    return bytes;
}

bool EditorTextMode::IsEmpty() const {
    // Cheap on every change: an empty document has one empty block.
    const QTextDocument* document = m_editor.document();
    return document->blockCount() == 1 && document->firstBlock().length() <= 1;
}

int EditorTextMode::LineCount() const {
    m_loader.Finish();
    return m_editor.document()->blockCount();
}

TextLocation EditorTextMode::SelectionStart() const {
    // Lines are the stored lines, as Parse numbers them.
    const int start = m_editor.textCursor().selectionStart();
    const QTextBlock block = m_editor.document()->findBlock(start);
    if (!block.isValid()) {
        return {};
    }
    return {block.blockNumber(), start - block.position()};
}

bool EditorTextMode::HasSelection() const {
    return m_editor.textCursor().hasSelection();
}

bool EditorTextMode::GoToLine(int line, bool selectLine) {
    m_loader.Finish();
    const QTextBlock block = m_editor.document()->findBlockByNumber(std::max(0, line - 1));
    if (!block.isValid()) {
        return false;
    }
    QTextCursor cursor(block);
    if (selectLine) {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    m_editor.setTextCursor(cursor);
    // The line near the middle of the pane, not at its bottom edge.
    m_editor.centerCursor();
    return true;
}

search::FindOutcome EditorTextMode::Find(const QString& text, search::FindStep step) {
    m_loader.Finish();
    return m_finder.Find(text, step);
}

void EditorTextMode::Copy() {
    m_loader.Finish();
    m_editor.copy();
}

bool EditorTextMode::Print(QPagedPaintDevice& device, RenderProgress*) {
    // Page by page in the pane's font, wrapped to the page width; the editor's text is small
    // enough (the pane shows larger files read-only) that it needs no progress.
    m_loader.Finish();
    m_editor.print(&device);
    return true;
}

}  // namespace qv
