#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "import/bytesource.h"

namespace qv::import {

// The lines of a ByteSource, split at LF (a CR before it belongs to the break), numbered
// from 1. Each line stays valid until the next call of Next.
class LineReader {
public:
    // Lines longer than this are not read: no annotation row comes near it, and a file
    // without line breaks would otherwise take all the memory there is.
    static constexpr std::size_t kDefaultMaxLine = std::size_t{64} << 20;

    explicit LineReader(ByteSource& source, std::size_t maxLine = kDefaultMaxLine);

    // The next line; false at the end of the input, on a read error (source.Error()) or
    // at a line longer than the most (Error() says which).
    bool Next(std::string_view& line);
    std::size_t LineNumber() const { return m_number; }
    bool Failed() const { return m_failed; }
    // Why reading stopped early: the source's error or the line that was too long.
    const std::string& Error() const { return m_error.empty() ? m_source.Error() : m_error; }

    // The first bytes of the content (at least the first chunk, unless it is shorter),
    // for telling the format; reading lines is not disturbed.
    std::string_view Head();
    // Reads more into the head (about twice as much), up to the longest line; false when
    // nothing more could be read.
    bool GrowHead();

private:
    bool Fill();
    bool LineTooLong(std::size_t bytes);

    ByteSource& m_source;
    std::unique_ptr<char[]> m_buffer;  // not cleared: only the bytes read are looked at
    std::size_t m_capacity;
    std::size_t m_begin = 0;  // start of the unread part
    std::size_t m_end = 0;    // end of the bytes in the buffer
    std::size_t m_number = 0;
    std::size_t m_maxLine;
    std::string m_error;
    bool m_atEnd = false;
    bool m_failed = false;
};

}  // namespace qv::import
