#pragma once

#include <string_view>

#include <QString>

namespace qv::drawing {

// The program's text is 8-bit. Bytes that form valid UTF-8 are read as UTF-8, anything else
// as Latin-1, so every byte string has one reading. Measuring and drawing, on every backend,
// go through this one function so that the widths measured are the widths drawn.
QString DecodeText(std::string_view text);

// The same reading written into `out`, reusing its storage (no allocation once it is large
// enough for plain ASCII or Latin-1 text, the common case in hot drawing loops).
void DecodeTextInto(std::string_view text, QString& out);

}  // namespace qv::drawing
