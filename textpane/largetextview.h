#pragma once

#include <algorithm>

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <QString>

#include "textpane/largetextbuffer.h"

class QTextLayout;

namespace qv {

// A place in the shown text: a line counted from 0 and a column counted in the line's
// characters (UTF-16 units, as the text pane counts them).
struct TextPoint {
    int line = 0;
    int column = 0;
    bool operator==(const TextPoint&) const = default;
    bool operator<(const TextPoint& other) const {
        return line != other.line ? line < other.line : column < other.column;
    }
};

// A read-only view of a LargeTextBuffer that lays out and paints only the lines in sight,
// each line decoded as the text pane decodes it. Lines do not wrap: long ones scroll
// sideways. A caret and a selection move with the mouse and the keys as in an editor.
class LargeTextView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit LargeTextView(const LargeTextBuffer& buffer, QWidget* parent = nullptr);

    TextPoint Caret() const { return m_caret; }
    TextPoint SelectionStart() const { return std::min(m_anchor, m_caret); }
    TextPoint SelectionEnd() const { return std::max(m_anchor, m_caret); }
    bool HasSelection() const { return m_anchor != m_caret; }
    // The selection from anchor to caret (both held to the text), the caret in sight.
    void Select(TextPoint anchor, TextPoint caret);
    void SelectAll();
    // The selected lines joined with '\n', as the text pane copies them.
    QString SelectedText() const;
    int LineCount() const;
    int LineLength(int line) const;
    TextPoint End() const;
    // Scrolls so that the caret's line is near the middle of the view.
    void CenterCaret();
    int FirstVisibleLine() const;
    int VisibleLines() const;

Q_SIGNALS:
    void CaretMoved();
    void SelectionChanged();
    void FileDropped(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateMetrics();
    void UpdateScrollBars();
    void LayOut(QTextLayout& layout) const;
    TextPoint Held(TextPoint point) const;
    // The place nearest to a point of the viewport, or the character under it.
    TextPoint PointAt(const QPoint& position, bool onCharacter = false) const;
    TextPoint Stepped(TextPoint from, int key, bool wordWise) const;
    void MoveCaret(TextPoint to, bool keepAnchor);
    void EnsureCaretVisible();

    const LargeTextBuffer& m_buffer;
    TextPoint m_anchor;
    TextPoint m_caret;
    int m_lineHeight = 1;
    int m_charWidth = 1;
    qreal m_tabStop = 8;
    int m_contentWidth = 0;  // the widest line seen so far, in pixels
    // While a drag is held past the view's edge: the text scrolls on towards the pointer.
    QBasicTimer m_dragScroll;
    QPoint m_dragAt;
};

}  // namespace qv
