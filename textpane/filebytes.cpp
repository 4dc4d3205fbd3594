/*
 * Copies bytes, or makes unset room for them, in one buffer with a single owner.
 */
#include "textpane/filebytes.h"

#include <algorithm>
#include <cstring>

namespace qv {

FileBytes::FileBytes(std::string_view bytes) : FileBytes(Uninitialised(bytes.size())) {
    if (!bytes.empty()) {
        std::memcpy(m_data.get(), bytes.data(), bytes.size());
    }
}

FileBytes FileBytes::Uninitialised(std::size_t size) {
    FileBytes bytes;
    // At least one byte is allocated, so Data() is not null even for size 0.
    bytes.m_data.reset(new char[std::max<std::size_t>(size, 1)]);  // default-initialised
    bytes.m_size = size;
    return bytes;
}

void FileBytes::Shrink(std::size_t size) {
    m_size = std::min(m_size, size);
}

}  // namespace qv
