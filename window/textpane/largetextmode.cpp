#include "textpane/largetextmode.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "textpane/largetextprinter.h"
#include "textpane/largetextview.h"

namespace qv {

namespace {

// The bytes of what the find bar holds: its lines joined with the file's line break.
std::string Needle(const QString& text, ByteTextCodec::LineBreak lineBreak) {
    std::string needle;
    const char* breakBytes = lineBreak == ByteTextCodec::LineBreak::CrLf ? "\r\n" : "\n";
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(u'\n', start);
        ByteTextCodec::AppendLine(QStringView(text).mid(start, end < 0 ? -1 : end - start), needle);
        if (end < 0) {
            return needle;
        }
        needle += breakBytes;
        start = end + 1;
    }
}

}  // namespace

LargeTextMode::LargeTextMode(FileBytes bytes, QWidget& parent)
    : m_buffer(std::move(bytes)), m_pane(std::make_unique<QWidget>(&parent)) {
    m_pane->setObjectName(QStringLiteral("LargeTextPane"));
    auto* layout = new QVBoxLayout(m_pane.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_notice = new QLabel(NoticeText(m_buffer.Bytes().size()), m_pane.get());
    m_notice->setObjectName(QStringLiteral("LargeTextNotice"));
    // In the window's font, not the records' fixed-pitch one.
    m_notice->setFont(QApplication::font());
    m_notice->setTextFormat(Qt::RichText);
    m_notice->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_notice->setContentsMargins(6, 3, 6, 3);
    m_notice->setAutoFillBackground(true);
    m_notice->setBackgroundRole(QPalette::ToolTipBase);
    m_notice->setForegroundRole(QPalette::ToolTipText);
    layout->addWidget(m_notice);

    m_view = new LargeTextView(m_buffer, m_pane.get());
    m_view->setObjectName(QStringLiteral("LargeTextView"));
    layout->addWidget(m_view, 1);
}

LargeTextMode::~LargeTextMode() = default;

QString LargeTextMode::NoticeText(std::size_t bytes) {
    return QStringLiteral(
               "This file (%1 MB) is shown read-only because of its size. "
               "<a href=\"edit\">Edit anyway</a> (slow)")
        .arg(static_cast<double>(bytes) / 1e6, 0, 'f', 1);
}

FileBytes LargeTextMode::TakeBytes() {
    FileBytes bytes = m_buffer.TakeBytes();
    m_view->Select({}, {});
    m_view->viewport()->update();
    return bytes;
}

int LargeTextMode::LineCount() const {
    return m_view->LineCount();
}

TextLocation LargeTextMode::SelectionStart() const {
    const TextPoint start = m_view->SelectionStart();
    return {start.line, start.column};
}

bool LargeTextMode::HasSelection() const {
    return m_view->HasSelection();
}

bool LargeTextMode::GoToLine(int line, bool selectLine) {
    const int index = std::max(0, line - 1);
    if (index >= m_view->LineCount()) {
        return false;
    }
    m_view->Select({index, 0}, {index, selectLine ? m_view->LineLength(index) : 0});
    m_view->CenterCaret();
    return true;
}

std::size_t LargeTextMode::OffsetOf(int line, int column) const {
    const auto index = static_cast<std::size_t>(line);
    std::string prefix;
    ByteTextCodec::AppendLine(QStringView(m_buffer.LineText(index)).left(column), prefix);
    return m_buffer.LineStart(index) + prefix.size();
}

bool LargeTextMode::PointOf(std::size_t offset, int& line, int& column) const {
    const std::size_t index = m_buffer.LineOf(offset);
    const std::size_t start = m_buffer.LineStart(index);
    const std::string_view bytes = m_buffer.Line(index);
    if (offset > start + bytes.size()) {
        return false;  // between the CR and the LF of a break
    }
    line = static_cast<int>(index);
    column = static_cast<int>(ByteTextCodec::Decode(bytes.substr(0, offset - start)).text.size());
    // A prefix cut inside a character decodes as escaped bytes: not a place in the text.
    return OffsetOf(line, column) == offset;
}

std::optional<std::size_t> LargeTextMode::FindWhole(const std::string& needle, std::size_t from,
                                                    bool backward) const {
    while (true) {
        const std::optional<std::size_t> found = m_buffer.Find(needle, from, backward);
        if (!found) {
            return std::nullopt;
        }
        int line = 0;
        int column = 0;
        if (PointOf(*found, line, column) && PointOf(*found + needle.size(), line, column)) {
            return found;
        }
        from = backward ? *found + needle.size() - 1 : *found + 1;
    }
}

search::FindOutcome LargeTextMode::Find(const QString& text, search::FindStep step) {
    if (text.isEmpty()) {
        return search::FindOutcome::NotFound;
    }
    const std::string needle = Needle(text, m_buffer.LineBreak());
    const bool backward = step == search::FindStep::Previous;
    // As in the editor: type-ahead and previous look from the match's start, next past it.
    const TextPoint at =
        step == search::FindStep::Next ? m_view->SelectionEnd() : m_view->SelectionStart();
    std::optional<std::size_t> found = FindWhole(needle, OffsetOf(at.line, at.column), backward);
    bool wrapped = false;
    if (!found) {
        found = FindWhole(needle, backward ? m_buffer.Bytes().size() : 0, backward);
        wrapped = found.has_value();
    }
    if (!found) {
        return search::FindOutcome::NotFound;
    }
    TextPoint start;
    TextPoint end;
    PointOf(*found, start.line, start.column);
    PointOf(*found + needle.size(), end.line, end.column);
    m_view->Select(start, end);
    return wrapped ? search::FindOutcome::FoundWrapped : search::FindOutcome::Found;
}

void LargeTextMode::Copy() {
    if (m_view->HasSelection()) {
        QApplication::clipboard()->setText(m_view->SelectedText());
    }
}

bool LargeTextMode::Print(QPagedPaintDevice& device, RenderProgress* progress) {
    return PrintLargeText(m_buffer, m_view->font(), m_view->logicalDpiY(), device, progress);
}

}  // namespace qv
