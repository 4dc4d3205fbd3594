/*
 * Turns raw bytes into a QString by judging the text as a whole: bytes that pass a strict UTF-8
 * check are decoded as such, and a single bad sequence makes all of them Latin-1. Both entry
 * points give the same characters; the second fills the caller's string and looks for plain ASCII
 * before the costlier check.
 */
#include "drawing/textdecoding.h"

#include <cstdint>

namespace qv::drawing {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b0 = static_cast<std::uint8_t>(text[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t code = 0;
        std::uint32_t minimum = 0;
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            code = b0 & 0x1F;
            minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            code = b0 & 0x0F;
            minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            code = b0 & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        // i is below n here, so the subtraction cannot wrap, and the loop below stays inside the
        // text. A final E2 82 leaves 2 bytes where 3 are needed: 2 <= 2 rejects it.
        if (n - i <= static_cast<std::size_t>(extra)) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<std::uint8_t>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (b & 0x3F);
        }
        // E2 82 AC builds 0x2, 0x82, then 0x20AC and passes; C0 80 builds 0, below the two-byte
        // minimum of 0x80, and fails.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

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
        out.resize(static_cast<qsizetype>(text.size()));
        QChar* units = out.data();
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Going through uint8_t keeps a signed char from sign-extending: byte E9 must become
            // U+00E9, not U+FFE9.
            units[i] = QChar(static_cast<char16_t>(static_cast<std::uint8_t>(text[i])));
        }
        return;
    }
    out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace qv::drawing
