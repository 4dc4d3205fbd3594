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
    const char16_t* units = reinterpret_cast<const char16_t*>(raw.utf16());
    const qsizetype count = raw.size();
    // One byte per unit for the ASCII that gene records are; the rest through the codec.
    m_bytes.resize(static_cast<std::size_t>(count) + 1);
    std::size_t out = 0;
    std::size_t blocks = 1;
    std::string other;
    for (qsizetype i = 0; i < count;) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            m_bytes[out++] = static_cast<char>(unit);
            ++i;
            continue;
        }
        if (unit == QChar::ParagraphSeparator) {
            m_bytes[out++] = '\n';
            ++blocks;
            ++i;
            continue;
        }
        const qsizetype length =
            QChar::isHighSurrogate(unit) && i + 1 < count && QChar::isLowSurrogate(units[i + 1])
                ? 2
                : 1;
        other.clear();
        ByteTextCodec::AppendLine(QStringView(units + i, length), other);
        i += length;
        // Room for what this character became and one byte for each unit still to come.
        const std::size_t needed = out + other.size() + static_cast<std::size_t>(count - i) + 1;
        if (needed > m_bytes.size()) {
            m_bytes.resize(needed);
        }
        std::memcpy(m_bytes.data() + out, other.data(), other.size());
        out += other.size();
    }
    m_bytes[out++] = '\n';
    m_bytes.resize(out);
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
