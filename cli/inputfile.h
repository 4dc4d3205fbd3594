#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The bytes of the command line's input file, read whole. A regular file is mapped into
// memory read-only rather than copied; anything else (a pipe, a device) is read.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // False, with error saying why ("is a folder", the system's reason), when path
    // cannot be read.
    bool Read(const std::string& path, std::string& error);

    std::string_view Bytes() const { return m_bytes; }

private:
    void* m_pMapped = nullptr;
    std::size_t m_mappedSize = 0;
    std::string m_readBytes;  // what was read when the file is not mapped
    std::string_view m_bytes;
};

}  // namespace qv
