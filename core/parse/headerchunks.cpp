#include "parse/headerchunks.h"

#include <cstring>

namespace qv {

namespace {

// The characters the parser trims before it looks for '>' (a line ends at LF, so that
// is not among them).
bool IsLeadingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// The start of the first header line that begins at or after from (from is itself the
// start of a line or inside one), or text.size() when there is none.
std::size_t NextHeaderLine(std::string_view text, std::size_t from) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin + from;
    // A line that begins exactly at from counts; otherwise the next line does.
    if (from > 0 && begin[from - 1] != '\n') {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (lf == nullptr) {
            return text.size();
        }
        p = static_cast<const char*>(lf) + 1;
    }
    while (p < end) {
        const char* q = p;
        while (q < end && IsLeadingSpace(*q)) {
            ++q;
        }
        if (q < end && *q == '>') {
            return static_cast<std::size_t>(p - begin);
        }
        const void* lf = std::memchr(q, '\n', static_cast<std::size_t>(end - q));
        if (lf == nullptr) {
            break;
        }
        p = static_cast<const char*>(lf) + 1;
    }
    return text.size();
}

}  // namespace

std::vector<std::string_view> SplitAtHeaders(std::string_view text, std::size_t chunkBytes) {
    if (chunkBytes == 0) {
        chunkBytes = 1;
    }
    std::vector<std::string_view> pieces;
    pieces.reserve(text.size() / chunkBytes + 1);
    std::size_t start = 0;
    while (true) {
        if (text.size() - start <= chunkBytes) {
            break;
        }
        const std::size_t next = NextHeaderLine(text, start + chunkBytes);
        if (next >= text.size()) {
            break;
        }
        pieces.push_back(text.substr(start, next - start));
        start = next;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace qv
