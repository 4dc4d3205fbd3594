/*
 * Turns 8-bit text into UTF-16, as UTF-8 where the bytes are valid and as Latin-1 otherwise. The
 * reading is chosen for the whole text, so one bad byte makes all of it Latin-1.
 */
#include "qtdrawing/textdecoding.h"

#include <cstdint>

#include "drawing/utf16text.h"

namespace qv::drawing {

QString DecodeText(std::string_view text) {
    const auto size = static_cast<qsizetype>(text.size());
    if (IsValidUtf8(text)) {
        return QString::fromUtf8(text.data(), size);
    }
    return QString::fromLatin1(text.data(), size);
}

void DecodeTextInto(std::string_view text, QString& out) {
    bool ascii = true;
    for (const char c : text) {
        if (static_cast<std::uint8_t>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Plain ASCII reads the same either way, and invalid UTF-8 is Latin-1: one unit per byte.
    if (ascii || !IsValidUtf8(text)) {
        // A lone byte 0xE9 is not valid UTF-8 and becomes U+00E9. Without the step through
        // uint8_t, a signed char would extend to 0xFFE9.
        out.resize(static_cast<qsizetype>(text.size()));
        QChar* units = out.data();
        for (std::size_t i = 0; i < text.size(); ++i) {
            units[i] = QChar(static_cast<char16_t>(static_cast<std::uint8_t>(text[i])));
        }
        return;
    }
    out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace qv::drawing
