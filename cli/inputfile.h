#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The bytes of the command line's input file, read whole into memory: a regular file in
// one read of its size, anything else (a pipe, a device) until its end. Read, not mapped,
// so that another program shortening the file meanwhile cannot bring this one down.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False, with error saying why ("is a folder", the system's reason), when path
    // cannot be read.
    bool Read(const std::string& path, std::string& error);

    std::string_view Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

}  // namespace qv
