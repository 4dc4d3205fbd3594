/*
 * Turns the program's 8-bit text into UTF-16 units, and code points or units back into UTF-8.
 * Decoding settles on one reading for the whole string before it writes a unit, so a single
 * malformed sequence makes every byte Latin-1. The sequence reader checks no bounds itself; it
 * relies on the validator having tested the lead byte, the length and the continuation bytes
 * first.
 */
#include "drawing/utf16text.h"

#include <cstdint>

namespace qv::drawing {

namespace {

// The code point of the UTF-8 sequence of `extra` continuation bytes at `text[i]`, which
// IsValidUtf8 has checked.
char32_t SequenceAt(std::string_view text, std::size_t i, int extra) {
    // Indexed by the number of continuation bytes: the bits of the lead byte that carry the code
    // point. For E2 82 AC the lead gives 2, the next byte makes it 0x82 and the last 0x20AC.
    static constexpr std::uint8_t kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<std::uint8_t>(text[i]) & kLeadMask[extra];
    for (int k = 1; k <= extra; ++k) {
        code = (code << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
    }
    return code;
}

// How many continuation bytes a lead byte promises, or -1 for a byte that can't lead (0x80 to
// 0xBF, and 0xF8 up). Leads such as 0xC0 or 0xF5 pass here and fail the range test in IsValidUtf8.
int ExtraBytes(std::uint8_t lead) {
    if (lead < 0x80) {
        return 0;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 1;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 2;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 3;
    }
    return -1;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    // The smallest code point that needs this many continuation bytes; a smaller one is an
    // overlong form, as C0 80 is, which decodes to 0.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const int extra = ExtraBytes(static_cast<std::uint8_t>(text[i]));
        if (extra == 0) {
            ++i;
            continue;
        }
        // n - i counts the lead byte too, so it must exceed `extra`. This has to come before the
        // loop below, which reads up to text[i + extra].
        if (extra < 0 || n - i <= static_cast<std::size_t>(extra)) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        const char32_t code = SequenceAt(text, i, extra);
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

void DecodeUtf16Into(std::string_view text, std::u16string& out) {
    out.clear();
    bool ascii = true;
    for (const char c : text) {
        if (static_cast<std::uint8_t>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Plain ASCII reads the same either way, and invalid UTF-8 is Latin-1: one unit per byte.
    if (ascii || !IsValidUtf8(text)) {
        out.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            out[i] = static_cast<char16_t>(static_cast<std::uint8_t>(text[i]));
        }
        return;
    }
    for (std::size_t i = 0; i < text.size();) {
        const int extra = ExtraBytes(static_cast<std::uint8_t>(text[i]));
        const char32_t code = SequenceAt(text, i, extra);
        // Above the 16-bit range a code point takes two units: U+1F600 less 0x10000 is 0xF600,
        // whose high ten bits give D83D and low ten DE00.
        if (code >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
}

// The code point isn't checked: the overload for units replaces lone surrogates before it calls
// this one.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendUtf8(std::string& out, std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // A high surrogate counts as half of a pair only when a low one follows; the length test
        // comes first so that the last unit doesn't read past the end.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // The low half is already used; without this step it would come round again as a lone
            // surrogate.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
}

}  // namespace qv::drawing
