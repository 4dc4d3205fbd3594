#pragma once

#include <cstddef>
#include <cstring>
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

// Calls visit(line, lineNumber) for each line of text, split at LF with a CR before the
// LF belonging to the break, numbered from 1, until visit returns false; returns false
// when it did. The same lines as BufferLineSource, without a list of them. As in an
// edit control there is always at least one line, and a final line break opens an empty
// last line: "a\nb" and "a\n" both have two lines.
template <class Visit>
bool ForEachBufferLine(std::string_view text, Visit&& visit) {
    const char* start = text.data();
    const char* const end = start + text.size();
    std::size_t number = 1;
    while (true) {
        const void* found = start == end
                                ? nullptr
                                : std::memchr(start, '\n', static_cast<std::size_t>(end - start));
        if (found == nullptr) {
            return visit(std::string_view(start, static_cast<std::size_t>(end - start)), number);
        }
        const char* const lf = static_cast<const char*>(found);
        const char* lineEnd = lf;
        if (lineEnd > start && lineEnd[-1] == '\r') {
            --lineEnd;
        }
        if (!visit(std::string_view(start, static_cast<std::size_t>(lineEnd - start)), number)) {
            return false;
        }
        start = lf + 1;
        ++number;
    }
}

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
