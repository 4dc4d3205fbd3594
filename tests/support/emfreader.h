#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"

namespace qv::test {

// One record of an Enhanced Metafile as the tests read it back: its type, its bytes (the
// whole record, type and size included) and little-endian accessors by byte offset.
struct EmfRecord {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;

    std::uint32_t U32(std::size_t offset) const;
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    std::uint16_t U16(std::size_t offset) const;
    Rect RectAt(std::size_t offset) const;
    Point PointAt(std::size_t offset) const;
    // `count` UTF-16 units from `offset`, as UTF-8.
    std::string Utf16At(std::size_t offset, std::size_t count) const;
};

// Splits metafile bytes into records. Stops with `error` set when a record's size is not a
// multiple of 4, is smaller than 8 or runs past the end.
struct EmfRecords {
    std::vector<EmfRecord> records;
    std::string error;
    // Records of one type, in order.
    std::vector<const EmfRecord*> OfType(std::uint32_t type) const;
};
EmfRecords ReadEmfRecords(const std::vector<std::uint8_t>& bytes);

}  // namespace qv::test
