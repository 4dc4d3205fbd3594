/*
 * Compresses text handed over in pieces into zlib streams, gathering the output in m_out. Add
 * feeds input through Run without forcing anything out, and Finish ends the stream, hands over the
 * gathered bytes and resets zlib, so one object can make stream after stream at the same level.
 */
#include "pdf/deflater.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <utility>

namespace qv::pdf {

struct Deflater::Stream {
    z_stream z{};
    int level = Z_DEFAULT_COMPRESSION;
};

Deflater::Deflater(int level) : m_stream(std::make_unique<Stream>()) {
    m_stream->level = std::clamp(level, 1, 9);
    if (deflateInit(&m_stream->z, m_stream->level) != Z_OK) {
        throw std::bad_alloc();
    }
}

Deflater::~Deflater() {
    deflateEnd(&m_stream->z);
}

void Deflater::Run(std::string_view bytes, int flush) {
    z_stream& z = m_stream->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    int result = Z_OK;
    // A full output buffer may mean that zlib holds more, so the loop goes on even with no input
    // left. With Z_FINISH it goes on until deflate reports something other than Z_OK, normally
    // Z_STREAM_END.
    do {
        const std::size_t used = m_out.size();
        const std::size_t room = std::max<std::size_t>(deflateBound(&z, z.avail_in), 1 << 16);
        m_out.resize(used + room);
        z.next_out = reinterpret_cast<Bytef*>(m_out.data() + used);
        z.avail_out = static_cast<uInt>(room);
        result = deflate(&z, flush);
        // Cuts off the room deflate left unused.
        m_out.resize(used + (room - z.avail_out));
    } while (result == Z_OK && (z.avail_in > 0 || z.avail_out == 0 || flush == Z_FINISH));
}

void Deflater::Add(std::string_view bytes) {
    // zlib counts in 32 bits: a larger piece goes in parts.
    constexpr std::size_t kPiece = 1u << 30;
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, kPiece);
        Run(piece, Z_NO_FLUSH);
        bytes.remove_prefix(piece.size());
    }
}

std::string Deflater::Finish() {
    Run({}, Z_FINISH);
    deflateReset(&m_stream->z);
    return std::exchange(m_out, {});
}

std::string Deflater::Compress(std::string_view bytes, int level) {
    Deflater deflater(level);
    deflater.Add(bytes);
    return deflater.Finish();
}

}  // namespace qv::pdf
