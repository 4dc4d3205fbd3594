#include "textpane/bytetextcodec.h"

#include "drawing/utf16text.h"

namespace qv {

namespace {

using LineBreak = ByteTextCodec::LineBreak;

QChar Escaped(unsigned char byte) {
    return QChar(static_cast<char16_t>(ByteTextCodec::kEscapeBase + byte));
}

// Characters that must not reach the text control as themselves: the control turns them
// into structure (paragraph and frame marks) or the codec uses them for bytes.
bool NeedsEscape(char32_t code) {
    return (code >= 0xF700 && code <= 0xF7FF) || code == 0x2028 || code == 0x2029 ||
           code == 0xFDD0 || code == 0xFDD1 || code == 0xFFFC || code == 0;
}

// Length of the valid UTF-8 sequence at bytes[i] and its code point; 0 when invalid
// (overlong forms, surrogates and values above U+10FFFF are invalid).
int ReadUtf8(std::string_view bytes, std::size_t i, char32_t& code) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    int length;
    char32_t min;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = at(i + k);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

LineBreak DetectLineBreak(std::string_view bytes) {
    bool anyLf = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            if (i == 0 || bytes[i - 1] != '\r') {
                return LineBreak::Lf;
            }
            anyLf = true;
        }
    }
    return anyLf ? LineBreak::CrLf : LineBreak::Lf;
}

}  // namespace

ByteTextCodec::Decoded ByteTextCodec::Decode(std::string_view bytes) {
    Decoded result;
    result.lineBreak = DetectLineBreak(bytes);
    const bool crLf = result.lineBreak == LineBreak::CrLf;
    QString& text = result.text;
    // Never more UTF-16 units than bytes: written in place, then cut to what was written.
    text.resize(static_cast<qsizetype>(bytes.size()));
    QChar* const begin = text.data();
    QChar* out = begin;
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Plain ASCII, nearly all of a record file, as itself ('\n' included).
        if (byte != 0 && byte < 0x80 && byte != '\r') {
            *out++ = QChar(static_cast<char16_t>(byte));
            ++i;
            continue;
        }
        if (byte == '\r') {
            if (crLf && i + 1 < size && bytes[i + 1] == '\n') {
                *out++ = QChar(u'\n');
                i += 2;
            } else {
                *out++ = Escaped('\r');
                ++i;
            }
            continue;
        }
        char32_t code = 0;
        const int length = ReadUtf8(bytes, i, code);
        if (length == 0 || NeedsEscape(code)) {
            // Byte by byte: an invalid byte, or each byte of a character we cannot show.
            const int count = length == 0 ? 1 : length;
            for (int k = 0; k < count; ++k) {
                *out++ = Escaped(static_cast<unsigned char>(bytes[i + k]));
            }
            i += count;
            continue;
        }
        if (code < 0x10000) {
            *out++ = QChar(static_cast<char16_t>(code));
        } else {
            *out++ = QChar(QChar::highSurrogate(code));
            *out++ = QChar(QChar::lowSurrogate(code));
        }
        i += length;
    }
    text.resize(out - begin);
    return result;
}

void ByteTextCodec::AppendLine(QStringView line, std::string& out) {
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = line[i].unicode();
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit >= kEscapeBase && unit <= kEscapeBase + 0xFF) {
            out += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size &&
                   QChar::isLowSurrogate(line[i + 1].unicode())) {
            drawing::AppendUtf8(out, QChar::surrogateToUcs4(unit, line[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            // A lone half cannot come from a file; written as U+FFFD like any editor does.
            drawing::AppendUtf8(out, 0xFFFD);
        } else {
            drawing::AppendUtf8(out, unit);
        }
    }
}

std::string ByteTextCodec::Encode(QStringView text, LineBreak lineBreak) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) + text.size() / 16);
    const char* breakBytes = lineBreak == LineBreak::CrLf ? "\r\n" : "\n";
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(u'\n', start);
        AppendLine(text.mid(start, end < 0 ? text.size() - start : end - start), out);
        if (end < 0) {
            break;
        }
        out += breakBytes;
        start = end + 1;
    }
    return out;
}

}  // namespace qv
