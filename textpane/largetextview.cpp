/*
 * Shows a large buffer by decoding and laying out single lines on demand. The scroll bars hold the
 * view's position, the vertical one in lines and the horizontal one in pixels. Keys and mouse turn
 * into a TextPoint through Stepped or PointAt, and MoveCaret then holds it to the text, scrolls to
 * it, repaints and emits the signals. Painting, hit testing and caret placement share LayOut, so
 * that they agree on where each character is. The selection is whatever lies between m_anchor and
 * m_caret, in either order.
 */
#include "textpane/largetextview.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include "textpane/droppedfile.h"

namespace qv {

namespace {

// As the text pane's document margin.
constexpr int kMargin = 4;

}  // namespace

// The buffer is held by reference and must outlive the view. The scroll ranges are worked out from
// its line count and longest line, so its contents are expected to stay the same meanwhile.
LargeTextView::LargeTextView(const LargeTextBuffer& buffer, QWidget* parent)
    : QAbstractScrollArea(parent), m_buffer(buffer) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    UpdateMetrics();
}

int LargeTextView::LineCount() const {
    // Scroll bars and TextPoint count in int, so lines beyond INT_MAX cannot be reached.
    return static_cast<int>(std::min<std::size_t>(m_buffer.LineCount(), INT_MAX));
}

// Decodes the whole line to count its UTF-16 units, so the cost grows with the line's length.
int LargeTextView::LineLength(int line) const {
    return static_cast<int>(m_buffer.LineText(static_cast<std::size_t>(line)).size());
}

TextPoint LargeTextView::End() const {
    const int last = LineCount() - 1;
    return {last, LineLength(last)};
}

int LargeTextView::FirstVisibleLine() const {
    return verticalScrollBar()->value();
}

int LargeTextView::VisibleLines() const {
    // Counts whole rows only: a height of 210 with 20-pixel lines gives (210 - 4) / 20 = 10. The
    // minimum of 1 keeps paging moving in a view too low for a single row.
    return std::max(1, (viewport()->height() - kMargin) / m_lineHeight);
}

void LargeTextView::UpdateMetrics() {
    const QFontMetricsF metrics(font());
    // Whole pixels let a scroll shift the painted rows exactly, and the minimum of 1 protects the
    // divisions by m_lineHeight.
    m_lineHeight = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    m_charWidth = std::max(1, static_cast<int>(std::ceil(metrics.horizontalAdvance(u'M'))));
    m_tabStop = 8 * metrics.horizontalAdvance(QLatin1Char(' '));
    UpdateScrollBars();
    viewport()->update();
}

void LargeTextView::UpdateScrollBars() {
    QScrollBar* vertical = verticalScrollBar();
    const int visible = VisibleLines();
    vertical->setRange(0, std::max(0, LineCount() - visible));
    vertical->setPageStep(visible);
    vertical->setSingleStep(1);
    // Bytes are at least as many as characters: the longest line's bytes bound its width
    // but for tabs, which widen the range when such a line is painted.
    const auto estimate = static_cast<long long>(m_buffer.LongestLine()) * m_charWidth;
    // The sum is made in long long and then capped, since a long line times the character width
    // can exceed int. With 1000 bytes at 9 pixels the content is 9008 wide; in an 800-pixel
    // viewport the range ends at 8208.
    const int content = static_cast<int>(
        std::min<long long>(std::max<long long>(estimate, m_contentWidth) + 2 * kMargin, INT_MAX));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, content - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(m_charWidth * 4);
}

// With no wrapping and no width set, the whole text becomes one line, which callers read back as
// lineAt(0). A change to the font or tab stops here moves painting and hit testing together.
void LargeTextView::LayOut(QTextLayout& layout) const {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(m_tabStop);
    layout.setTextOption(option);
    layout.setFont(font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

TextPoint LargeTextView::Held(TextPoint point) const {
    // The line is held first, because the limit for the column is that line's length. The column
    // may equal the length, which is the place after the last character.
    point.line = std::clamp(point.line, 0, LineCount() - 1);
    point.column = std::clamp(point.column, 0, LineLength(point.line));
    return point;
}

void LargeTextView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int first = FirstVisibleLine();
    // One row more than VisibleLines() is painted, to cover a row cut off at the bottom edge.
    const int last = std::min(LineCount() - 1, first + VisibleLines());
    const TextPoint start = SelectionStart();
    const TextPoint end = SelectionEnd();
    // The text's left edge in the viewport, negative once scrolled past the margin. PointAt does
    // the reverse, so the two must change together.
    const qreal x = kMargin - horizontalScrollBar()->value();
    const QPalette& colours = palette();
    int widest = m_contentWidth;
    for (int line = first; line <= last; ++line) {
        const qreal y = kMargin + (line - first) * m_lineHeight;
        if (!event->region().intersects(
                QRect(0, static_cast<int>(y), viewport()->width(), m_lineHeight))) {
            continue;  // not exposed: a scroll moved what it shows
        }
        QTextLayout layout(m_buffer.LineText(static_cast<std::size_t>(line)));
        LayOut(layout);
        const int length = static_cast<int>(layout.text().size());
        QList<QTextLayout::FormatRange> selections;
        if (HasSelection() && line >= start.line && line <= end.line) {
            QTextLayout::FormatRange range;
            range.start = line == start.line ? start.column : 0;
            range.length = (line == end.line ? end.column : length) - range.start;
            range.format.setBackground(colours.brush(QPalette::Highlight));
            range.format.setForeground(colours.brush(QPalette::HighlightedText));
            selections.append(range);
            if (line < end.line) {
                // The selected line break, one blank's width past the line's end.
                const qreal width = layout.lineAt(0).naturalTextWidth();
                painter.fillRect(QRectF(x + width, y, m_charWidth, m_lineHeight),
                                 colours.brush(QPalette::Highlight));
            }
        }
        painter.setPen(colours.color(QPalette::Text));
        layout.draw(&painter, QPointF(x, y), selections);
        // The caret shows only with the focus, which is why both focus events repaint the
        // viewport.
        if (line == m_caret.line && hasFocus()) {
            layout.drawCursor(&painter, QPointF(x, y), m_caret.column, 1);
        }
        widest = std::max(widest, static_cast<int>(std::ceil(layout.lineAt(0).naturalTextWidth())));
    }
    // The scroll range is widened after the loop, so that the horizontal position x stays right
    // for all the rows of this pass.
    if (widest > m_contentWidth) {
        m_contentWidth = widest;
        UpdateScrollBars();
    }
}

void LargeTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// dx is already in pixels, while dy counts lines and has to be multiplied by the line height.
void LargeTextView::scrollContentsBy(int dx, int dy) {
    // What is shown moves; only what comes into sight is painted. The top margin stays
    // blank over the first line shown.
    viewport()->scroll(dx, dy * m_lineHeight);
    if (dy != 0) {
        viewport()->update(QRect(0, 0, viewport()->width(), kMargin));
    }
}

void LargeTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Row height, character width, tab stops and scroll ranges all come from the font.
    if (event->type() == QEvent::FontChange) {
        UpdateMetrics();
    }
}

TextPoint LargeTextView::PointAt(const QPoint& position, bool onCharacter) const {
    // Integer division rounds towards zero, so a point just above the first row would also give
    // row 0. The test against kMargin below picks the line before the first visible one instead.
    const int row = (position.y() - kMargin) / m_lineHeight;
    const int line =
        std::clamp(FirstVisibleLine() + (position.y() < kMargin ? -1 : row), 0, LineCount() - 1);
    QTextLayout layout(m_buffer.LineText(static_cast<std::size_t>(line)));
    LayOut(layout);
    // From viewport to layout coordinates: at x 24 with the bar at 100, the place in the line is
    // 120.
    const qreal x = position.x() - kMargin + horizontalScrollBar()->value();
    return {line, layout.lineAt(0).xToCursor(x, onCharacter ? QTextLine::CursorOnCharacter
                                                            : QTextLine::CursorBetweenCharacters)};
}

// Works out where a key leads without moving anything. wordWise makes Left and Right step by words
// and Home and End go to the ends of the text; the other keys ignore it.
TextPoint LargeTextView::Stepped(TextPoint from, int key, bool wordWise) const {
    const int last = LineCount() - 1;
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const bool left = key == Qt::Key_Left;
            QTextLayout layout(m_buffer.LineText(static_cast<std::size_t>(from.line)));
            LayOut(layout);
            const int length = static_cast<int>(layout.text().size());
            // The layout knows a single line only, so crossing to the line before or after is
            // handled here. At the very start or end of the text the point stays where it is.
            if (left && from.column == 0) {
                return from.line == 0 ? from : TextPoint{from.line - 1, LineLength(from.line - 1)};
            }
            if (!left && from.column >= length) {
                return from.line == last ? from : TextPoint{from.line + 1, 0};
            }
            // The layout steps between valid cursor positions, so a surrogate pair is passed as
            // one character although it takes two columns.
            const QTextLayout::CursorMode mode =
                wordWise ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
            return {from.line, left ? layout.previousCursorPosition(from.column, mode)
                                    : layout.nextCursorPosition(from.column, mode)};
        }
        case Qt::Key_Up:
            // A shorter line pulls the column in, and the earlier column is not remembered: from
            // column 40 onto a line of 10 characters gives 10, and further moves start from there.
            return Held({from.line - 1, from.column});
        case Qt::Key_Down:
            return Held({from.line + 1, from.column});
        case Qt::Key_PageUp:
            return Held({from.line - VisibleLines(), from.column});
        case Qt::Key_PageDown:
            return Held({from.line + VisibleLines(), from.column});
        case Qt::Key_Home:
            return wordWise ? TextPoint{} : TextPoint{from.line, 0};
        case Qt::Key_End:
            return wordWise ? End() : TextPoint{from.line, LineLength(from.line)};
        default:
            return from;
    }
}

void LargeTextView::keyPressEvent(QKeyEvent* event) {
    // Tested before the plain keys, as the platform's key sequence decides what selects all.
    if (event == QKeySequence::SelectAll) {
        SelectAll();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: {
            const Qt::KeyboardModifiers modifiers = event->modifiers();
            // With Shift the selection is extended instead, and with Control the caret steps by a
            // word from where it is.
            const bool sideways = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
            // As in the editor, Left or Right on a selection drops it at its start or end.
            const bool collapse = sideways && HasSelection() &&
                                  !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier));
            const TextPoint to =
                collapse ? (event->key() == Qt::Key_Left ? SelectionStart() : SelectionEnd())
                         : Stepped(m_caret, event->key(), modifiers & Qt::ControlModifier);
            const int scroll = event->key() == Qt::Key_PageUp     ? -VisibleLines()
                               : event->key() == Qt::Key_PageDown ? VisibleLines()
                                                                  : 0;
            // A page keeps the caret's place in the view, as in the text pane.
            verticalScrollBar()->setValue(verticalScrollBar()->value() + scroll);
            MoveCaret(to, modifiers & Qt::ShiftModifier);
            event->accept();
            return;
        }
        default:
            // Read-only: typed text goes nowhere.
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void LargeTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Shift keeps the anchor, so the click extends the selection; a plain click drops it.
        MoveCaret(PointAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void LargeTextView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        // Kept for timerEvent, since a pointer held still outside the view sends no further moves.
        m_dragAt = event->position().toPoint();
        MoveCaret(PointAt(m_dragAt), true);
        // The timer is started only when idle. Starting it again on each move would put off its
        // next tick for as long as the pointer keeps moving.
        if (viewport()->rect().contains(m_dragAt)) {
            m_dragScroll.stop();
        } else if (!m_dragScroll.isActive()) {
            m_dragScroll.start(50, this);
        }
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void LargeTextView::mouseReleaseEvent(QMouseEvent* event) {
    m_dragScroll.stop();
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void LargeTextView::timerEvent(QTimerEvent* event) {
    // Other timers of this object belong to the base class and must reach it.
    if (event->timerId() != m_dragScroll.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // A line or a few characters a tick, towards the pointer.
    const QRect inside = viewport()->rect();
    // PointAt reads the present scroll position. Past the left or right edge, each move of the
    // caret scrolls the view, so the next tick finds a column further on. Above or below the view,
    // the line is counted from the caret instead, one a tick.
    TextPoint to = PointAt(m_dragAt);
    if (m_dragAt.y() < inside.top()) {
        to.line = m_caret.line - 1;
    } else if (m_dragAt.y() > inside.bottom()) {
        to.line = m_caret.line + 1;
    }
    MoveCaret(Held(to), true);
}

void LargeTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // The word under the pointer (letters, digits, '_'), else the one character there.
    const TextPoint at = PointAt(event->position().toPoint(), true);
    const QString text = m_buffer.LineText(static_cast<std::size_t>(at.line));
    // False on either side of the text, which is what stops the two loops below at the line's
    // ends.
    const auto inWord = [&text](int k) {
        return k >= 0 && k < text.size() && (text[k].isLetterOrNumber() || text[k] == u'_');
    };
    // In "foo bar_1;" a double click at column 5 gives 4 to 9. Past the end of the line, start and
    // end stay equal and nothing is selected.
    int start = at.column;
    int end = at.column;
    if (inWord(at.column)) {
        while (inWord(start - 1)) {
            --start;
        }
        while (inWord(end)) {
            ++end;
        }
    } else if (at.column < text.size()) {
        ++end;
    }
    Select({at.line, start}, {at.line, end});
}

void LargeTextView::contextMenuEvent(QContextMenuEvent* event) {
    // What an editor's menu offers that read-only text can do; the keys only as hints, the
    // window's own Copy has the shortcut.
    const auto withKey = [](const char* text, QKeySequence::StandardKey key) {
        return QString::fromUtf8(text) + QLatin1Char('\t') +
               QKeySequence(key).toString(QKeySequence::NativeText);
    };
    // The menu can live on the stack because exec returns only once it has closed.
    QMenu menu(this);
    QAction* copy = menu.addAction(withKey("&Copy", QKeySequence::Copy), this,
                                   [this] { QApplication::clipboard()->setText(SelectedText()); });
    copy->setEnabled(HasSelection());
    menu.addSeparator();
    menu.addAction(withKey("Select All", QKeySequence::SelectAll), this, &LargeTextView::SelectAll);
    menu.exec(event->globalPos());
}

void LargeTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void LargeTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// The common path for changes of the caret. Without keepAnchor the anchor follows the caret, which
// drops the selection. Scrolling comes before the signals, so a listener already finds the caret
// in sight.
void LargeTextView::MoveCaret(TextPoint to, bool keepAnchor) {
    const bool hadSelection = HasSelection();
    const TextPoint before = m_caret;
    m_caret = Held(to);
    if (!keepAnchor) {
        m_anchor = m_caret;
    }
    EnsureCaretVisible();
    viewport()->update();
    if (m_caret != before) {
        Q_EMIT CaretMoved();
    }
    // Looking at the state before and after also reports a selection that has just been dropped.
    if (hadSelection || HasSelection()) {
        Q_EMIT SelectionChanged();
    }
}

// The anchor is already new when MoveCaret looks for a selection, so dropping one with the caret
// left in place would go unnoticed there. Both signals are therefore emitted here in any case, and
// a listener may get them twice for one call.
void LargeTextView::Select(TextPoint anchor, TextPoint caret) {
    m_anchor = Held(anchor);
    MoveCaret(caret, true);
    Q_EMIT CaretMoved();
    Q_EMIT SelectionChanged();
}

void LargeTextView::SelectAll() {
    // The caret goes to the end of the text, so the view scrolls there too.
    Select({}, End());
}

QString LargeTextView::SelectedText() const {
    const TextPoint start = SelectionStart();
    const TextPoint end = SelectionEnd();
    QString text;
    for (int line = start.line; line <= end.line; ++line) {
        const QString lineText = m_buffer.LineText(static_cast<std::size_t>(line));
        const int from = line == start.line ? start.column : 0;
        // Without a selection, start and end coincide and the single pass adds no characters.
        // Escaped bytes are copied as the characters shown for them.
        const int to = line == end.line ? end.column : static_cast<int>(lineText.size());
        text += QStringView(lineText).mid(from, to - from);
        if (line < end.line) {
            text += QChar(u'\n');
        }
    }
    return text;
}

void LargeTextView::EnsureCaretVisible() {
    QScrollBar* vertical = verticalScrollBar();
    const int visible = VisibleLines();
    if (m_caret.line < vertical->value()) {
        vertical->setValue(m_caret.line);
    } else if (m_caret.line >= vertical->value() + visible) {
        vertical->setValue(m_caret.line - visible + 1);
    }
    QTextLayout layout(m_buffer.LineText(static_cast<std::size_t>(m_caret.line)));
    LayOut(layout);
    const int x = static_cast<int>(layout.lineAt(0).cursorToX(m_caret.column));
    // A caret beyond the widest line known so far needs a wider range first, or setValue below
    // would stop at the old maximum.
    if (x + 2 * kMargin > m_contentWidth) {
        m_contentWidth = x + 2 * kMargin;
        UpdateScrollBars();
    }
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width() - 2 * kMargin;
    if (x < horizontal->value()) {
        horizontal->setValue(x);
    } else if (x > horizontal->value() + width) {
        // In an 800-pixel viewport the usable width is 792, so a caret at 900 scrolls to 108.
        horizontal->setValue(x - width);
    }
}

void LargeTextView::CenterCaret() {
    verticalScrollBar()->setValue(m_caret.line - VisibleLines() / 2);
    EnsureCaretVisible();
}

void LargeTextView::dragEnterEvent(QDragEnterEvent* event) {
    // Qt sends the later moves and the drop only to a widget that accepted the drag here.
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void LargeTextView::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void LargeTextView::dropEvent(QDropEvent* event) {
    // As on the text pane: a dropped file opens as the document.
    const QString path = DroppedFile(event->mimeData());
    // The view opens nothing itself: it passes the path on, and its own buffer stays as it is.
    if (!path.isEmpty()) {
        event->acceptProposedAction();
        Q_EMIT FileDropped(path);
    }
}

}  // namespace qv
