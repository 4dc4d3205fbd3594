#include "import/bytesource.h"

#if QUORVEL_HAVE_ZLIB
#include <zlib.h>
#endif

#ifdef __unix__
#include <sys/mman.h>
#include <sys/stat.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace qv::import {

#if QUORVEL_HAVE_ZLIB
namespace {
constexpr std::size_t kRawChunk = 1 << 20;
}

struct ByteSource::Inflater {
    z_stream stream{};
    // Not cleared first: every byte is read into before it is used.
    std::unique_ptr<char[]> input = std::make_unique_for_overwrite<char[]>(kRawChunk);
    bool atEnd = false;           // the raw input is used up
    bool betweenMembers = false;  // one member ended and no byte of the next was read
    bool finished = false;

    Inflater() { inflateInit2(&stream, 16 + MAX_WBITS); }
    ~Inflater() { inflateEnd(&stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};
#else
// Built without zlib (the web page, whose browser gunzips before the core sees the bytes):
// gzip is still told by its magic bytes, and its reads fail with a message saying so.
struct ByteSource::Inflater {};
#endif

ByteSource::ByteSource() = default;

ByteSource::~ByteSource() {
#ifdef __unix__
    if (!m_mapped.empty()) {
        munmap(const_cast<char*>(m_mapped.data()), m_mapped.size());
    }
#endif
    if (m_file != nullptr && m_ownsFile) {
        std::fclose(m_file);
    }
}

bool ByteSource::Open(const std::string& path, std::string& error) {
    if (path == "-") {
        m_file = stdin;
        m_ownsFile = false;
    } else {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            error = "is a folder";
            return false;
        }
        m_file = std::fopen(path.c_str(), "rb");
        if (m_file == nullptr) {
            error = std::strerror(errno);
            return false;
        }
        m_ownsFile = true;
        const auto size = std::filesystem::file_size(path, ec);
        m_rawSize = ec ? 0 : static_cast<std::uint64_t>(size);
        if (MapPlainFile()) {
            return true;
        }
    }
    StartAfterProbe();
    return true;
}

void ByteSource::OpenBuffer(std::string bytes) {
    m_buffer = std::move(bytes);
    m_rawSize = m_buffer.size();
    StartAfterProbe();
}

// A regular file that is not gzip-compressed is mapped, so that its lines need no copy;
// anything else (a pipe, a device, a gzip file, a map refused) is read in chunks.
bool ByteSource::MapPlainFile() {
#ifndef __unix__
    return false;
#else
    struct stat info {};
    if (fstat(fileno(m_file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 2) {
        return false;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    // Not populated up front: a file may be larger than the memory (or sparse, a terabyte of
    // holes), and only the pages read are wanted; the kernel reads ahead of a sequential walk.
    void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(m_file), 0);
    if (at == MAP_FAILED) {
        return false;
    }
    madvise(at, size, MADV_SEQUENTIAL);
    const auto* bytes = static_cast<const unsigned char*>(at);
    if (bytes[0] == 0x1f && bytes[1] == 0x8b) {
        munmap(at, size);
        return false;
    }
    m_mapped = std::string_view(static_cast<const char*>(at), size);
    m_rawSize = size;
    return true;
#endif
}

// Reads the first two bytes to see whether the content is gzip-compressed; they are
// handed out again by the reads that follow.
void ByteSource::StartAfterProbe() {
    char magic[2] = {};
    std::size_t got = 0;
    while (got < sizeof magic) {
        const std::ptrdiff_t n = ReadRaw(magic + got, sizeof magic - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    m_probe.assign(magic, magic + got);
    m_probePos = 0;
    if (got == 2 && static_cast<unsigned char>(magic[0]) == 0x1f &&
        static_cast<unsigned char>(magic[1]) == 0x8b) {
        m_gzip = std::make_unique<Inflater>();
    }
}

std::ptrdiff_t ByteSource::ReadRaw(char* buffer, std::size_t size) {
    std::size_t fromProbe = 0;
    if (m_probePos < m_probe.size()) {
        fromProbe = std::min(size, m_probe.size() - m_probePos);
        std::memcpy(buffer, m_probe.data() + m_probePos, fromProbe);
        m_probePos += fromProbe;
        buffer += fromProbe;
        size -= fromProbe;
        if (size == 0) {
            return static_cast<std::ptrdiff_t>(fromProbe);
        }
    }
    std::size_t n = 0;
    if (m_file != nullptr) {
        n = std::fread(buffer, 1, size, m_file);
        if (n == 0 && std::ferror(m_file)) {
            m_error = "read error";
            return fromProbe > 0 ? static_cast<std::ptrdiff_t>(fromProbe) : -1;
        }
    } else {
        n = std::min(size, m_buffer.size() - m_bufferPos);
        std::memcpy(buffer, m_buffer.data() + m_bufferPos, n);
        m_bufferPos += n;
    }
    m_rawRead += n;
    return static_cast<std::ptrdiff_t>(fromProbe + n);
}

#if QUORVEL_HAVE_ZLIB
std::ptrdiff_t ByteSource::ReadInflated(char* buffer, std::size_t size) {
    Inflater& z = *m_gzip;
    z.stream.next_out = reinterpret_cast<Bytef*>(buffer);
    z.stream.avail_out = static_cast<uInt>(size);
    while (z.stream.avail_out == size && !z.finished) {
        if (z.stream.avail_in == 0 && !z.atEnd) {
            const std::ptrdiff_t n = ReadRaw(z.input.get(), kRawChunk);
            if (n < 0) {
                return -1;
            }
            if (n == 0) {
                z.atEnd = true;
            }
            z.stream.next_in = reinterpret_cast<Bytef*>(z.input.get());
            z.stream.avail_in = static_cast<uInt>(n);
        }
        if (z.betweenMembers && z.stream.avail_in == 0 && z.atEnd) {
            z.finished = true;
            break;
        }
        z.betweenMembers = false;
        const int result = inflate(&z.stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            // Another member may follow (bgzip, or files concatenated with cat).
            inflateReset(&z.stream);
            z.betweenMembers = true;
        } else if (result == Z_BUF_ERROR && z.atEnd && z.stream.avail_in == 0) {
            m_error = "the compressed file ends early";
            return -1;
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            m_error = "not readable as gzip data";
            return -1;
        }
    }
    return static_cast<std::ptrdiff_t>(size - z.stream.avail_out);
}
#else
std::ptrdiff_t ByteSource::ReadInflated(char* /*buffer*/, std::size_t /*size*/) {
    m_error = "gzip-compressed, and this build reads no gzip: uncompress it first";
    return -1;
}
#endif

std::ptrdiff_t ByteSource::Read(char* buffer, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if (!m_mapped.empty()) {
        const std::size_t n = std::min<std::uint64_t>(size, m_mapped.size() - m_rawRead);
        std::memcpy(buffer, m_mapped.data() + m_rawRead, n);
        m_rawRead += n;
        return static_cast<std::ptrdiff_t>(n);
    }
    return m_gzip ? ReadInflated(buffer, size) : ReadRaw(buffer, size);
}

}  // namespace qv::import
