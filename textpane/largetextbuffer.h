#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textpane/bytetextcodec.h"
#include "textpane/filebytes.h"

namespace qv {

// A file's bytes as they are, with what showing them needs: its lines, found through a
// sparse index (the start of every kIndexStep-th line, found with memchr in one pass), so
// the whole takes the bytes and a fraction of a percent more. Lines split as the text pane
// splits them: at LF, with the CR of a CR LF file belonging to the break.
class LargeTextBuffer {
public:
    static constexpr std::size_t kIndexStep = 32;

    explicit LargeTextBuffer(FileBytes bytes);

    std::string_view Bytes() const { return m_bytes.View(); }
    // The bytes, moved out; the buffer is left empty, one empty line.
    FileBytes TakeBytes();
    ByteTextCodec::LineBreak LineBreak() const { return m_lineBreak; }
    // At least one line; a final line break opens an empty last line.
    std::size_t LineCount() const { return m_lineCount; }
    // The longest line's bytes, its break aside.
    std::size_t LongestLine() const { return m_longestLine; }

    // Where a line's bytes start, and its bytes without the break.
    std::size_t LineStart(std::size_t line) const;
    std::string_view Line(std::size_t line) const;
    // The line that holds the byte at offset (a break's bytes belong to the line they end).
    std::size_t LineOf(std::size_t offset) const;

    // The text the pane shows for a line.
    QString LineText(std::size_t line) const;

    // The first match of needle at or after from (forward), or the last one ending at or
    // before from (backward); ASCII letters match either case.
    std::optional<std::size_t> Find(std::string_view needle, std::size_t from, bool backward) const;

private:
    FileBytes m_bytes;
    std::vector<std::size_t> m_index;  // m_index[k]: the start of line k * kIndexStep
    std::size_t m_lineCount = 1;
    std::size_t m_longestLine = 0;
    ByteTextCodec::LineBreak m_lineBreak = ByteTextCodec::LineBreak::Lf;
};

}  // namespace qv
