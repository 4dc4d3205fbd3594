#include "app/textpanelinesource.h"

#include <cstring>

#include <QTextDocument>

#include "app/bytetextcodec.h"

namespace qv {

TextPaneLineSource::TextPaneLineSource(const QTextDocument& document) {
    // The document's own characters, one U+2029 between blocks (none after the last); the
    // pane's text never holds that character inside a line (the codec shows such bytes
    // escaped), nor a '\n'.
    const QString raw = document.toRawText();
    const QStringView text(raw);
    m_bytes.reserve(static_cast<std::size_t>(text.size()));
    qsizetype start = 0;
    std::size_t blocks = 0;
    while (true) {
        const qsizetype end = text.indexOf(QChar::ParagraphSeparator, start);
        ByteTextCodec::AppendLine(text.mid(start, (end < 0 ? text.size() : end) - start), m_bytes);
        m_bytes += '\n';
        ++blocks;
        if (end < 0) {
            break;
        }
        start = end + 1;
    }
    m_lines.reserve(blocks);
    const char* line = m_bytes.data();
    const char* const last = line + m_bytes.size();
    while (line < last) {
        const char* lf = static_cast<const char*>(
            std::memchr(line, '\n', static_cast<std::size_t>(last - line)));
        m_lines.emplace_back(line, static_cast<std::size_t>(lf - line));
        line = lf + 1;
    }
    // The document always ends in one block separator of its own: no characters at all
    // means a single empty block.
    m_empty = document.characterCount() <= 1;
}

}  // namespace qv
