/*
 * Cuts a byte source into lines and hands them out as views without copying, either straight from
 * mapped bytes or from a buffer that Fill tops up. In the buffer, m_begin to m_end is what has not
 * been handed out yet. Fill moves these bytes, so a buffered line or head holds only until the
 * next call that reads. Head and GrowHead look ahead without using up any line.
 */
#include "import/linereader.h"

#include <cstring>

namespace qv::import {

namespace {
constexpr std::size_t kChunk = 1 << 20;
}

LineReader::LineReader(ByteSource& source, std::size_t maxLine)
    : m_source(source),
      m_buffer(std::make_unique_for_overwrite<char[]>(4 * kChunk)),
      m_capacity(4 * kChunk),
      m_maxLine(maxLine),
      m_mapped(source.Mapped()) {}

bool LineReader::LineTooLong(std::size_t bytes) {
    if (bytes <= m_maxLine) {
        return false;
    }
    // Both flags are set so that neither NextMapped nor Fill goes on after this. m_number counts
    // the lines handed out, so the long one is the next.
    m_failed = true;
    m_atEnd = true;
    // A limit under 1 MB shifts to 0 and is told in bytes instead.
    const std::size_t mb = m_maxLine >> 20;
    m_error = "line " + std::to_string(m_number + 1) + " is longer than " +
              (mb > 0 ? std::to_string(mb) + " MB" : std::to_string(m_maxLine) + " bytes") +
              "; the import stops there";
    return true;
}

bool LineReader::GrowHead() {
    if (!m_mapped.empty()) {
        return false;  // the head is the whole file already
    }
    const std::size_t had = m_end - m_begin;
    // Bounds the look ahead, so that a file of no known format is not read into memory whole.
    if (had > m_maxLine) {
        return false;
    }
    // Reads until the head has doubled, or the end.
    while (m_end - m_begin < 2 * had + 1) {
        if (!Fill()) {
            break;
        }
    }
    return m_end - m_begin > had;
}

// Moves the unread bytes to the front and reads more after them; grows the buffer when a
// single line fills it. False when nothing more could be read.
bool LineReader::Fill() {
    if (m_atEnd) {
        return false;
    }
    // The ranges may overlap, hence memmove. From here on the unread bytes start at 0, which the
    // copy into a larger buffer below counts on.
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    // Leaves at least kChunk free for each read, so that a result of 0 means the end and not a
    // full buffer.
    if (m_capacity - m_end < kChunk) {
        auto larger = std::make_unique_for_overwrite<char[]>(m_capacity * 2);
        std::memcpy(larger.get(), m_buffer.get(), m_end);
        m_buffer = std::move(larger);
        m_capacity *= 2;
    }
    const std::ptrdiff_t got = m_source.Read(m_buffer.get() + m_end, m_capacity - m_end);
    if (got < 0) {
        m_failed = true;
    }
    if (got <= 0) {
        m_atEnd = true;
        return false;
    }
    m_end += static_cast<std::size_t>(got);
    return true;
}

std::string_view LineReader::Head() {
    if (!m_mapped.empty()) {
        return m_mapped.substr(m_mappedPos);
    }
    if (m_end == m_begin) {
        Fill();
    }
    return {m_buffer.get() + m_begin, m_end - m_begin};
}

bool LineReader::NextMapped(std::string_view& line) {
    if (m_mappedPos >= m_mapped.size() || m_failed) {
        return false;
    }
    const char* const begin = m_mapped.data() + m_mappedPos;
    const std::size_t left = m_mapped.size() - m_mappedPos;
    const void* found = std::memchr(begin, '\n', left);
    std::size_t length =
        found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - begin) : left;
    // The length counts a '\r' before the line break but not the '\n', as in Next.
    if (length > m_maxLine && LineTooLong(length)) {
        return false;
    }
    m_mappedPos += found != nullptr ? length + 1 : length;
    if (length > 0 && begin[length - 1] == '\r') {
        --length;
    }
    line = std::string_view(begin, length);
    ++m_number;
    // Noted every 65,536 lines, the step at which ImportFrom calls its progress, and at the end.
    if ((m_number & 0xffff) == 0 || m_mappedPos == m_mapped.size()) {
        m_source.NoteMappedRead(m_mappedPos);
    }
    return true;
}

bool LineReader::Next(std::string_view& line) {
    if (!m_mapped.empty()) {
        return NextMapped(line);
    }
    std::size_t searched = m_begin;
    while (true) {
        const void* found = searched < m_end
                                ? std::memchr(m_buffer.get() + searched, '\n', m_end - searched)
                                : nullptr;
        if (found != nullptr) {
            const std::size_t lf =
                static_cast<std::size_t>(static_cast<const char*>(found) - m_buffer.get());
            if (lf - m_begin > m_maxLine && LineTooLong(lf - m_begin)) {
                return false;
            }
            std::size_t stop = lf;
            if (stop > m_begin && m_buffer[stop - 1] == '\r') {
                --stop;
            }
            line = std::string_view(m_buffer.get() + m_begin, stop - m_begin);
            m_begin = lf + 1;
            ++m_number;
            return true;
        }
        // Kept as a length, since Fill shifts the bytes: with m_begin 100 and m_end 1100, the
        // search goes on at 1000 after the move. Bytes already searched are not searched again,
        // however long the line.
        const std::size_t scanned = m_end - m_begin;
        // The unfinished line is measured before more is read, so the buffer does not grow on for
        // a line past the limit.
        if (LineTooLong(scanned) || !Fill()) {
            if (m_failed) {
                return false;
            }
            // Nothing is left after a final line break, so it does not yield an extra empty line.
            if (m_begin == m_end) {
                return false;
            }
            // The last line, without a line break.
            if (LineTooLong(m_end - m_begin)) {
                return false;
            }
            std::size_t stop = m_end;
            if (m_buffer[stop - 1] == '\r') {
                --stop;
            }
            line = std::string_view(m_buffer.get() + m_begin, stop - m_begin);
            m_begin = m_end;
            ++m_number;
            return true;
        }
        searched = m_begin + scanned;
    }
}

}  // namespace qv::import
