#pragma once

#include <string>
#include <string_view>

namespace qv::drawing {

// The program's text is 8-bit. Bytes that form valid UTF-8 are read as UTF-8, anything else
// as Latin-1, so every byte string has one reading; every backend measures and draws that
// reading, as UTF-16 units.

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The reading of `text` written into `out`, reusing its storage.
void DecodeUtf16Into(std::string_view text, std::u16string& out);

// One code point as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// UTF-16 units as UTF-8 (a lone surrogate becomes U+FFFD).
void AppendUtf8(std::string& out, std::u16string_view units);

}  // namespace qv::drawing
