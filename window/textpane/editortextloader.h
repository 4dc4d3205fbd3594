#pragma once

#include <QString>
#include <QTimer>
#include <Qt>

class QPlainTextEdit;

namespace qv {

// Puts a long text into the editor a slice at a time: the first slice at once, so that the
// pane shows the start of the file straight away, the rest from the event loop. The editor's
// document takes a few microseconds a line to fill, half a second for a whole human
// annotation. Whoever needs the whole text (a reader of it, a key, a click) finishes the load
// first.
class EditorTextLoader final {
public:
    // Texts of up to this many characters are set in one go (about 5,000 record lines), and
    // the rest of a longer one is added this many at a time.
    static constexpr qsizetype kSliceChars = qsizetype{1} << 18;
    // What a longer text shows at once: some 1,200 record lines, more than a screen.
    static constexpr qsizetype kFirstSliceChars = qsizetype{1} << 16;

    explicit EditorTextLoader(QPlainTextEdit& editor);

    // The editor's text replaced by `text` (lines separated by '\n'), the undo history
    // afresh; the rest of a long text follows. The modified flag the document has when a
    // slice is added is kept.
    void Load(QString text);
    // The rest of the text at once.
    void Finish();
    // Drops the rest: the text is about to be replaced.
    void Cancel();
    bool Loading() const { return m_next < m_text.size(); }
    // Whether the document change under way is a slice of the loaded file, not an edit.
    bool Appending() const { return m_appending; }

private:
    // A slice's end: the line break at or after `from` + `chars`, else the text's end.
    qsizetype SliceEnd(qsizetype from, qsizetype chars) const;
    void AppendUpTo(qsizetype end);
    void Done();

    QPlainTextEdit& m_editor;
    QTimer m_timer;
    QString m_text;
    qsizetype m_next = 0;  // where the rest starts, at a '\n'
    bool m_appending = false;
    Qt::ScrollBarPolicy m_barPolicy = Qt::ScrollBarAsNeeded;
};

}  // namespace qv
