#include "textpane/editortextloader.h"

#include <utility>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "parse/parallelism.h"

namespace qv {

EditorTextLoader::EditorTextLoader(QPlainTextEdit& editor) : m_editor(editor) {
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, &m_editor,
                     [this] { AppendUpTo(SliceEnd(m_next, kSliceChars)); });
}

qsizetype EditorTextLoader::SliceEnd(qsizetype from, qsizetype chars) const {
    if (m_text.size() - from <= chars) {
        return m_text.size();
    }
    const qsizetype lineBreak = m_text.indexOf(QLatin1Char('\n'), from + chars);
    return lineBreak < 0 ? m_text.size() : lineBreak;
}

void EditorTextLoader::Load(QString text) {
    Cancel();
    if (text.size() <= kSliceChars) {
        m_editor.setPlainText(text);
        return;
    }
    m_text = std::move(text);
    // The scroll bar the whole text needs, there before the text: the view's width does not
    // change under a long document, which would lay out every line and keep a layout object
    // per line (some 320 bytes each).
    m_barPolicy = m_editor.verticalScrollBarPolicy();
    m_editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_next = SliceEnd(0, kFirstSliceChars);
    m_editor.setPlainText(QStringView(m_text).left(m_next).toString());
    m_timer.start();
}

void EditorTextLoader::AppendUpTo(qsizetype end) {
    // Once only: a handler of the document's change signals may ask for the whole text.
    if (!Loading() || m_appending) {
        return;
    }
    QTextDocument& document = *m_editor.document();
    const bool modified = document.isModified();
    const bool undo = document.isUndoRedoEnabled();
    m_appending = true;
    // Part of the loaded text, not an edit to undo: there can be no edit before it, since
    // every input finishes the load first.
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringView(m_text).mid(m_next, end - m_next).toString());
    document.setUndoRedoEnabled(undo);
    document.setModified(modified);
    m_appending = false;
    m_next = end;
    if (!Loading()) {
        Done();
    }
}

void EditorTextLoader::Finish() {
    AppendUpTo(m_text.size());
}

void EditorTextLoader::Cancel() {
    if (!m_text.isEmpty()) {
        Done();
    }
}

void EditorTextLoader::Done() {
    m_timer.stop();
    m_text = QString();
    m_next = 0;
    m_editor.setVerticalScrollBarPolicy(m_barPolicy);
    // The decoded copy, the file's bytes and the slices were freed into the heap, which
    // would keep them (some 7 MB for a 6 MB file).
    ReturnFreeMemory();
}

}  // namespace qv
