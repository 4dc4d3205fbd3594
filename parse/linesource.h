#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The lines Parse reads: the text pane's stored lines in the window, a file's lines on
// the command line. Each line is whole, without its line break, as 8-bit text.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual std::size_t LineCount() const = 0;
    virtual std::string_view Line(std::size_t index) const = 0;
    // True when the whole text is empty (no characters at all).
    virtual bool IsEmpty() const = 0;
};

// Lines of one buffer of bytes, split at LF; a CR before the LF belongs to the break.
// The buffer must outlive the source.
class BufferLineSource final : public LineSource {
public:
    explicit BufferLineSource(std::string_view text);
    std::size_t LineCount() const override { return m_lines.size(); }
    std::string_view Line(std::size_t index) const override { return m_lines[index]; }
    bool IsEmpty() const override { return m_empty; }

private:
    std::vector<std::string_view> m_lines;
    bool m_empty = true;
};

}  // namespace qv
