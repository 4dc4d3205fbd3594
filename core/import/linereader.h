#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "import/bytesource.h"

namespace qv::import {

// The lines of a ByteSource, split at LF (a CR before it belongs to the break), numbered
// from 1. Each line stays valid until the next call of Next.
class LineReader {
public:
    explicit LineReader(ByteSource& source);

    // The next line; false at the end of the input or on a read error (source.Error()).
    bool Next(std::string_view& line);
    std::size_t LineNumber() const { return m_number; }
    bool Failed() const { return m_failed; }

    // The first bytes of the content (at least the first chunk, unless it is shorter),
    // for telling the format; reading lines is not disturbed.
    std::string_view Head();

private:
    bool Fill();

    ByteSource& m_source;
    std::unique_ptr<char[]> m_buffer;  // not cleared: only the bytes read are looked at
    std::size_t m_capacity;
    std::size_t m_begin = 0;  // start of the unread part
    std::size_t m_end = 0;    // end of the bytes in the buffer
    std::size_t m_number = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

}  // namespace qv::import
