#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qv::pdf {

// A zlib stream made piece by piece, so that a page's drawing need not be held whole before
// it is compressed.
class Deflater {
public:
    // `level` is zlib's: 1 (fastest) to 9.
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Add(std::string_view bytes);
    // The stream, ended; the deflater starts a new one after it.
    std::string Finish();

    // The whole of `bytes` as one stream.
    static std::string Compress(std::string_view bytes, int level);

private:
    void Run(std::string_view bytes, int flush);

    struct Stream;
    std::unique_ptr<Stream> m_stream;
    std::string m_out;
};

}  // namespace qv::pdf
