#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv::family {

// Walks a text line by line, without copying; a last line without a newline counts, a
// carriage return before the newline is dropped.
class LineWalker {
public:
    explicit LineWalker(std::string_view text) : m_text(text) {}

    bool Next(std::string_view& line) {
        if (m_pos >= m_text.size()) {
            return false;
        }
        const std::size_t newline = m_text.find('\n', m_pos);
        const std::size_t end = newline == std::string_view::npos ? m_text.size() : newline;
        line = m_text.substr(m_pos, end - m_pos);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        m_pos = end + 1;
        ++m_number;
        return true;
    }
    std::size_t Number() const { return m_number; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_number = 0;
};

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next field of a line split at runs of spaces and tabs; false at the line's end.
inline bool NextWord(std::string_view& rest, std::string_view& word) {
    std::size_t i = 0;
    while (i < rest.size() && IsBlank(rest[i])) {
        ++i;
    }
    if (i == rest.size()) {
        rest = {};
        return false;
    }
    std::size_t j = i;
    while (j < rest.size() && !IsBlank(rest[j])) {
        ++j;
    }
    word = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return true;
}

// The text after the leading blanks.
inline std::string_view TrimLeft(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return text.substr(i);
}

inline std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A whole positive position.
std::optional<std::int64_t> ReadPosition(std::string_view text);
// A finite number, such as an E-value ("1.2e-30").
std::optional<double> ReadReal(std::string_view text);

}  // namespace qv::family
