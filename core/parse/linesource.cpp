#include "parse/linesource.h"

#include <algorithm>

namespace qv {

BufferLineSource::BufferLineSource(std::string_view text) : m_empty(text.empty()) {
    // One allocation for the whole list, however many lines there are.
    m_lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    ForEachBufferLine(text, [this](std::string_view line, std::size_t) {
        m_lines.push_back(line);
        return true;
    });
}

}  // namespace qv
