#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace qv {

// A file's bytes in a buffer of their own. Unlike a string's, the buffer is not cleared
// when it is made, so that reading a large file into it touches each page once, in the
// thread that reads that part.
class FileBytes {
public:
    FileBytes() = default;
    // A copy of bytes.
    explicit FileBytes(std::string_view bytes);
    // Room for size bytes, their values not set.
    static FileBytes Uninitialised(std::size_t size);

    std::string_view View() const { return {m_data.get(), m_size}; }
    std::size_t Size() const { return m_size; }
    char* Data() { return m_data.get(); }
    // Keeps the first size bytes (no more than there are).
    void Shrink(std::size_t size);

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
};

}  // namespace qv
