#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qv::drawing {

// A closed metafile recording: the complete bytes of a standard Enhanced Metafile (header
// record, drawing records, end-of-file record), ready to be written to a file as they are.
class EmfPicture {
public:
    EmfPicture() = default;
    explicit EmfPicture(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    bool IsEmpty() const { return m_bytes.empty(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace qv::drawing
