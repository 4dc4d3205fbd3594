#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QStringView>

namespace qv {

// Turns a file's bytes into the text the pane shows and back, without ever losing or
// changing a byte. Valid UTF-8 shows as its characters. Every byte that cannot be shown
// as itself (invalid UTF-8, a line break the pane would swallow, a character the text
// control treats as structure) is shown as the private-use character U+F700 + byte, and
// real characters of that range are escaped the same way, byte by byte, so that
// Encode(Decode(bytes)) == bytes for any bytes at all.
class ByteTextCodec {
public:
    enum class LineBreak { Lf, CrLf };

    struct Decoded {
        QString text;  // lines separated by '\n'
        LineBreak lineBreak = LineBreak::Lf;
    };

    // The escape range: U+F700 .. U+F7FF, one code for each byte value.
    static constexpr char16_t kEscapeBase = 0xF700;

    // CR LF is the break when the bytes hold at least one LF and every LF follows a CR;
    // otherwise LF is, and any CR is kept as an escaped byte.
    static Decoded Decode(std::string_view bytes);
    // The whole text: lines (separated by '\n') joined with the given break.
    static std::string Encode(QStringView text, LineBreak lineBreak);
    // One line (no line break inside), appended to out.
    static void AppendLine(QStringView line, std::string& out);
};

}  // namespace qv
