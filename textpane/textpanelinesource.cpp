#include "textpane/textpanelinesource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <QTextDocument>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "textpane/bytetextcodec.h"

namespace qv {

std::string TextPaneBytes(const QTextDocument& document) {
    // The document's own characters, one U+2029 between blocks (none after the last); the
    // pane's text never holds that character inside a line (the codec shows such bytes
    // escaped), nor a '\n'.
    const QString raw = document.toRawText();
    const char16_t* units = reinterpret_cast<const char16_t*>(raw.utf16());
    const qsizetype count = raw.size();
    // One byte per unit for the ASCII that gene records are; the rest through the codec.
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(count));
    std::size_t out = 0;
    std::string other;
    for (qsizetype i = 0; i < count;) {
#if defined(__SSE2__)
        // Sixteen units at a time while they are all ASCII, narrowed in one instruction.
        while (i + 16 <= count) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
            const __m128i any = _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi16(-128));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(any, _mm_setzero_si128())) != 0xFFFF) {
                break;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes.data() + out),
                             _mm_packus_epi16(low, high));
            out += 16;
            i += 16;
        }
#endif
        // Eight units at a time while they are all ASCII.
        constexpr std::uint64_t kHighBits = 0xFF80FF80FF80FF80u;
        while (i + 8 <= count) {
            std::uint64_t first;
            std::uint64_t second;
            std::memcpy(&first, units + i, sizeof first);
            std::memcpy(&second, units + i + 4, sizeof second);
            if (((first | second) & kHighBits) != 0) {
                break;
            }
            for (int k = 0; k < 8; ++k) {
                bytes[out + static_cast<std::size_t>(k)] = static_cast<char>(units[i + k]);
            }
            out += 8;
            i += 8;
        }
        if (i >= count) {
            break;
        }
        const char16_t unit = units[i];
        if (unit < 0x80) {
            bytes[out++] = static_cast<char>(unit);
            ++i;
            continue;
        }
        if (unit == QChar::ParagraphSeparator) {
            bytes[out++] = '\n';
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
        const std::size_t needed = out + other.size() + static_cast<std::size_t>(count - i);
        if (needed > bytes.size()) {
            bytes.resize(needed);
        }
        std::memcpy(bytes.data() + out, other.data(), other.size());
        out += other.size();
    }
    bytes.resize(out);
    return bytes;
}

TextPaneLineSource::TextPaneLineSource(const QTextDocument& document)
    : m_bytes(TextPaneBytes(document)) {
    m_lines.reserve(static_cast<std::size_t>(std::count(m_bytes.begin(), m_bytes.end(), '\n')) + 1);
    const char* line = m_bytes.data();
    const char* const last = line + m_bytes.size();
    while (true) {
        const char* lf = static_cast<const char*>(
            std::memchr(line, '\n', static_cast<std::size_t>(last - line)));
        if (lf == nullptr) {
            m_lines.emplace_back(line, static_cast<std::size_t>(last - line));
            break;
        }
        m_lines.emplace_back(line, static_cast<std::size_t>(lf - line));
        line = lf + 1;
    }
    // The document always ends in one block separator of its own: no characters at all
    // means a single empty block.
    m_empty = document.characterCount() <= 1;
}

}  // namespace qv
