#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qv::import {

// The bytes of an annotation file, read in chunks: a file, standard input ("-") or a
// buffer, gunzipped on the way when it starts with gzip's magic bytes (several gzip
// members one after the other, as bgzip writes them, are read as one stream).
class ByteSource {
public:
    ByteSource();
    ~ByteSource();
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    // False, with error saying why, when path cannot be opened for reading.
    bool Open(const std::string& path, std::string& error);
    // Reads from bytes instead of a file.
    void OpenBuffer(std::string bytes);

    // Fills buffer with up to size bytes of the (uncompressed) content. Returns the number
    // of bytes, 0 at the end, and -1 on a read or decompression error (see Error()).
    std::ptrdiff_t Read(char* buffer, std::size_t size);

    const std::string& Error() const { return m_error; }
    // Bytes of the file (compressed as stored) consumed so far, and its size when known.
    std::uint64_t RawBytesRead() const { return m_rawRead; }
    std::uint64_t RawSize() const { return m_rawSize; }
    bool IsCompressed() const { return m_gzip != nullptr; }

private:
    struct Inflater;

    std::ptrdiff_t ReadRaw(char* buffer, std::size_t size);
    std::ptrdiff_t ReadInflated(char* buffer, std::size_t size);
    void StartAfterProbe();

    std::FILE* m_file = nullptr;
    bool m_ownsFile = false;
    std::string m_buffer;  // OpenBuffer's bytes
    std::size_t m_bufferPos = 0;
    std::vector<char> m_probe;  // the first bytes, read to look for gzip's magic
    std::size_t m_probePos = 0;
    std::unique_ptr<Inflater> m_gzip;
    std::uint64_t m_rawRead = 0;
    std::uint64_t m_rawSize = 0;
    std::string m_error;
};

}  // namespace qv::import
