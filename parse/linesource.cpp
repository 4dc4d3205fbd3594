#include "parse/linesource.h"

#include <algorithm>

namespace qv {

BufferLineSource::BufferLineSource(std::string_view text) : m_empty(text.empty()) {
    // An edit control always has at least one line, and a final line break opens an
    // empty last line: "a\nb" and "a\n" both have two lines.
    // One allocation for the whole list, however many lines there are.
    m_lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            m_lines.push_back(text.substr(start));
            break;
        }
        std::size_t end = lf;
        if (end > start && text[end - 1] == '\r') {
            --end;
        }
        m_lines.push_back(text.substr(start, end - start));
        start = lf + 1;
    }
}

}  // namespace qv
