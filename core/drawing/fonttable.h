#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace qv::drawing {

// What the core knows of one installed face, in its font units, taken from its font file by
// tools/make_font_table.py.
struct FaceTable {
    const char* family;
    bool fixedPitch;
    bool bold;
    bool italic;
    int unitsPerEm;
    int ascender;   // above the baseline
    int descender;  // below it, positive
    int lineGap;
    int averageWidth;
    int missingAdvance;                       // of the glyph drawn for a code point the face lacks
    std::array<std::uint16_t, 256> advances;  // of U+0000..U+00FF
};

// Every face the tables hold.
std::span<const FaceTable> FaceTables();

}  // namespace qv::drawing
