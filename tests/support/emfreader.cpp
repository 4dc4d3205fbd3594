/*
 * Cuts a metafile buffer into records by following the type and size words at the start of each
 * one, and decodes fields from a record on demand. ReadEmfRecords copies the bytes, so the result
 * does not depend on the input buffer. Records read before a bad one stay in the result, so a
 * caller has to check error as well as the list.
 */
#include "tests/support/emfreader.h"

#include <QString>

namespace qv::test {

std::uint32_t EmfRecord::U32(std::size_t offset) const {
    // A read past the end gives a fixed filler value instead of failing, so a short record shows
    // up as a mismatch in the test.
    if (offset + 4 > bytes.size()) {
        return 0xDEADBEEF;
    }
    return static_cast<std::uint32_t>(bytes[offset]) |
           (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

std::uint16_t EmfRecord::U16(std::size_t offset) const {
    if (offset + 2 > bytes.size()) {
        return 0xBEEF;
    }
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

Rect EmfRecord::RectAt(std::size_t offset) const {
    return {I32(offset), I32(offset + 4), I32(offset + 8), I32(offset + 12)};
}

Point EmfRecord::PointAt(std::size_t offset) const {
    return {I32(offset), I32(offset + 4)};
}

std::string EmfRecord::Utf16At(std::size_t offset, std::size_t count) const {
    QString text;
    for (std::size_t i = 0; i < count; ++i) {
        // Units are collected before the conversion, so a surrogate pair becomes one UTF-8
        // character.
        text.append(QChar(U16(offset + 2 * i)));
    }
    return text.toStdString();
}

std::vector<const EmfRecord*> EmfRecords::OfType(std::uint32_t type) const {
    std::vector<const EmfRecord*> found;
    for (const EmfRecord& record : records) {
        if (record.type == type) {
            // Points into records, so the result is valid only while this object lives and its
            // list is unchanged.
            found.push_back(&record);
        }
    }
    return found;
}

EmfRecords ReadEmfRecords(const std::vector<std::uint8_t>& bytes) {
    EmfRecords result;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        if (bytes.size() - offset < 8) {
            result.error = "truncated record at " + std::to_string(offset);
            return result;
        }
        EmfRecord head;
        head.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                          bytes.begin() + static_cast<std::ptrdiff_t>(offset + 8));
        const std::uint32_t type = head.U32(0);
        const std::uint32_t size = head.U32(4);
        // A size of 0 would keep the loop at the same offset forever. Comparing with the bytes
        // left avoids adding to the offset: at 88 of 100 bytes, 12 remain and a size of 16 is
        // refused.
        if (size < 8 || size % 4 != 0 || size > bytes.size() - offset) {
            result.error = "bad size " + std::to_string(size) + " of record type " +
                           std::to_string(type) + " at " + std::to_string(offset);
            return result;
        }
        EmfRecord record;
        record.type = type;
        record.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                            bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
        result.records.push_back(std::move(record));
        offset += size;
    }
    return result;
}

}  // namespace qv::test
