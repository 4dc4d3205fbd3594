/*
 * Indexes a byte buffer by line once, in the constructor, and answers every later question from
 * that index and short memchr scans. LineStart goes from a line number to an offset and LineOf
 * goes back; Line and LineText build on LineStart. The bytes are not changed after construction,
 * which keeps the index valid; TakeBytes resets both together. Find works on the raw bytes and
 * does not use the index.
 */
#include "textpane/largetextbuffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace qv {

namespace {

const char* FindLf(const char* from, const char* end) {
    return static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
}

// Only A to Z are folded. Bytes of 0x80 and above pass unchanged, so non-ASCII UTF-8 characters
// match exactly.
unsigned char Folded(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 'A' && value <= 'Z' ? static_cast<unsigned char>(value + ('a' - 'A')) : value;
}

// The searcher needs bytes that compare equal to hash equal, so this must fold exactly as
// FoldedEqual does.
struct FoldedHash {
    std::size_t operator()(char byte) const { return Folded(byte); }
};
struct FoldedEqual {
    bool operator()(char a, char b) const { return Folded(a) == Folded(b); }
};

}  // namespace

LargeTextBuffer::LargeTextBuffer(FileBytes bytes) : m_bytes(std::move(bytes)) {
    // One pass: the index, the line count, the longest line and whether every LF follows
    // a CR (then CR LF is the break, as the text pane decides it).
    const char* const begin = Bytes().data();
    const char* const end = begin + Bytes().size();
    bool everyLfAfterCr = true;
    bool anyLf = false;
    const char* start = begin;
    m_index.push_back(0);
    // The start == end test keeps memchr away from an empty range, whose pointer may be null.
    while (const char* lf = start == end ? nullptr : FindLf(start, end)) {
        anyLf = true;
        if (lf == begin || lf[-1] != '\r') {
            everyLfAfterCr = false;
        }
        m_longestLine = std::max(m_longestLine, static_cast<std::size_t>(lf - start));
        start = lf + 1;
        // Line m_lineCount starts here.
        if (m_lineCount % kIndexStep == 0) {
            m_index.push_back(static_cast<std::size_t>(start - begin));
        }
        ++m_lineCount;
    }
    m_longestLine = std::max(m_longestLine, static_cast<std::size_t>(end - start));
    m_lineBreak =
        anyLf && everyLfAfterCr ? ByteTextCodec::LineBreak::CrLf : ByteTextCodec::LineBreak::Lf;
}

FileBytes LargeTextBuffer::TakeBytes() {
    FileBytes bytes = std::move(m_bytes);
    m_bytes = FileBytes();
    m_index.assign(1, 0);
    m_lineCount = 1;
    m_longestLine = 0;
    return bytes;
}

std::size_t LargeTextBuffer::LineStart(std::size_t line) const {
    line = std::min(line, m_lineCount - 1);
    const char* const begin = Bytes().data();
    const char* const end = begin + Bytes().size();
    const char* at = begin + m_index[line / kIndexStep];
    for (std::size_t k = line % kIndexStep; k > 0; --k) {
        at = FindLf(at, end) + 1;
    }
    return static_cast<std::size_t>(at - begin);
}

std::string_view LargeTextBuffer::Line(std::size_t line) const {
    const std::size_t start = LineStart(line);
    const char* const begin = Bytes().data();
    const char* const end = begin + Bytes().size();
    // An empty last line starts at the very end of the bytes, where there is nothing to search.
    const char* lf = start == Bytes().size() ? nullptr : FindLf(begin + start, end);
    const char* lineEnd = lf == nullptr ? end : lf;
    if (lf != nullptr && m_lineBreak == ByteTextCodec::LineBreak::CrLf) {
        --lineEnd;  // every LF follows a CR in such a file
    }
    return {begin + start, static_cast<std::size_t>(lineEnd - (begin + start))};
}

std::size_t LargeTextBuffer::LineOf(std::size_t offset) const {
    offset = std::min(offset, Bytes().size());
    // The last indexed line starting at or before offset, then line by line.
    const auto after = std::upper_bound(m_index.begin(), m_index.end(), offset);
    // The first index entry is 0, so upper_bound is at least one past the beginning and the
    // subtraction cannot go below zero.
    std::size_t line = static_cast<std::size_t>(after - m_index.begin() - 1) * kIndexStep;
    const char* const begin = Bytes().data();
    const char* const end = begin + Bytes().size();
    const char* at = begin + m_index[line / kIndexStep];
    while (line + 1 < m_lineCount) {
        const char* lf = FindLf(at, end);
        if (static_cast<std::size_t>(lf - begin) >= offset) {
            break;
        }
        at = lf + 1;
        ++line;
    }
    return line;
}

QString LargeTextBuffer::LineText(std::size_t line) const {
    return ByteTextCodec::Decode(Line(line)).text;
}

std::optional<std::size_t> LargeTextBuffer::Find(std::string_view needle, std::size_t from,
                                                 bool backward) const {
    const std::string_view bytes = Bytes();
    if (needle.empty() || needle.size() > bytes.size()) {
        return std::nullopt;
    }
    from = std::min(from, bytes.size());
    if (!backward) {
        const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end(),
                                                          FoldedHash{}, FoldedEqual{});
        const auto found =
            std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), searcher);
        if (found == bytes.end()) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(found - bytes.begin());
    }
    // Backward: the reversed needle searched in the bytes before from, read from the end.
    const std::string reversed(needle.rbegin(), needle.rend());
    // In "abcab" with needle "ab" and from 5, the reversed needle matches at once; 5 bytes lie up
    // to the match's end, less 2 for the needle, giving offset 3.
    const std::boyer_moore_horspool_searcher searcher(reversed.begin(), reversed.end(),
                                                      FoldedHash{}, FoldedEqual{});
    const auto rbegin =
        std::make_reverse_iterator(bytes.begin() + static_cast<std::ptrdiff_t>(from));
    const auto found = std::search(rbegin, bytes.rend(), searcher);
    if (found == bytes.rend()) {
        return std::nullopt;
    }
    // found points at the match's last byte, read backward.
    return static_cast<std::size_t>(bytes.rend() - found) - needle.size();
}

}  // namespace qv
