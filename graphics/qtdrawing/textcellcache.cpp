/*
 * Finds painted text cells by a byte key and stores new ones within a pixel budget. Find leaves
 * its key in m_key and Keep files the cell under it, so no other Find may come between a miss and
 * its Keep.
 */
#include "qtdrawing/textcellcache.h"

#include <cstring>
#include <utility>

namespace qv::drawing {

const QImage* TextCellCache::Find(int fontId, std::string_view text, Color textColor,
                                  Color bkColor) {
    // The key: font, colours, then the text's bytes.
    const std::uint32_t head[3] = {static_cast<std::uint32_t>(fontId), textColor, bkColor};
    m_key.resize(sizeof head + text.size());
    std::memcpy(m_key.data(), head, sizeof head);
    std::memcpy(m_key.data() + sizeof head, text.data(), text.size());
    const auto found = m_cells.find(m_key);
    return found != m_cells.end() ? &found->second : nullptr;
}

const QImage& TextCellCache::Keep(QImage cell) {
    const std::int64_t pixels = std::int64_t{cell.width()} * cell.height();
    if (m_pixels + pixels > kMaxPixels) {
        // This frees the kept images, so a pointer from an earlier Find must not be used after
        // Keep.
        m_cells.clear();
        m_pixels = 0;
    }
    m_pixels += pixels;
    return m_cells.insert_or_assign(m_key, std::move(cell)).first->second;
}

}  // namespace qv::drawing
