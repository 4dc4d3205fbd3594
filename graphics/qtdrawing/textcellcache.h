#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QImage>

#include "drawing/surface.h"

namespace qv::drawing {

// Opaque text cells already painted, each kept as the image of its whole cell, by font,
// text and colours. An opaque cell's pixels depend on nothing else, so a cell drawn again
// (the diagram's ruler labels and phase digits repeat thousands of times) is copied from
// here instead of being painted again. Bounded: large cells are never kept, and the cache
// starts over when it holds too many pixels.
class TextCellCache {
public:
    // Cells of more pixels than this are painted every time.
    static constexpr std::int64_t kMaxCellPixels = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 20;

    // The kept cell, or nullptr.
    const QImage* Find(int fontId, std::string_view text, Color textColor, Color bkColor);
    // Keeps `cell` for the key of the last Find; returns the kept image.
    const QImage& Keep(QImage cell);

private:
    std::unordered_map<std::string, QImage> m_cells;
    std::string m_key;  // the last key looked up; its storage is reused
    std::int64_t m_pixels = 0;
};

}  // namespace qv::drawing
