#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv::pdf {

// A TrueType font file read far enough to draw with it in a PDF: its measures, the glyph of a
// code point, each glyph's advance, and a subset of its glyphs as a font file of its own.
// Every read is checked against the file's bounds: a damaged file gives no font (Read) or
// glyphs without outlines, never a read outside it.
class TrueTypeFont {
public:
    // Nothing when the bytes are not a TrueType font with outlines (a collection, CFF
    // outlines, a table past the end, a missing table the subset needs).
    static std::optional<TrueTypeFont> Read(std::string bytes);

    int UnitsPerEm() const { return m_unitsPerEm; }
    int GlyphCount() const { return m_glyphCount; }
    // The glyph the font's character map gives the code point; 0 (the missing glyph) when none.
    std::uint16_t GlyphOf(char32_t code) const;
    int AdvanceOf(std::uint16_t glyph) const;
    // Name 1 (the family) or 16 (the typographic family) as ASCII, and the style bits of the
    // header.
    std::string Family() const;
    std::string TypographicFamily() const;
    // Name 6, as the font names itself to PostScript.
    std::string PostScriptName() const { return NameOf(6); }
    bool IsBold() const { return (m_macStyle & 1) != 0; }
    bool IsItalic() const { return (m_macStyle & 2) != 0; }

    struct Box {
        int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    };
    Box BoundingBox() const { return m_box; }
    int Ascender() const { return m_ascender; }
    int Descender() const { return m_descender; }  // negative below the baseline
    int CapHeight() const { return m_capHeight; }
    double ItalicAngle() const { return m_italicAngle; }
    bool IsFixedPitch() const { return m_fixedPitch; }

    // A font file of the glyphs given (and the glyphs their composites are made of), numbered
    // afresh: the missing glyph is 0, then the glyphs in the order given, then the
    // components. `newNumbers` gets, for each glyph given, its number in the subset.
    std::string Subset(std::span<const std::uint16_t> glyphs,
                       std::vector<std::uint16_t>& newNumbers,
                       std::string_view postScriptName) const;

private:
    struct Table {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        bool present = false;
    };
    std::string_view TableBytes(const Table& table) const;
    // The bytes of a glyph's outline; empty for an empty or damaged glyph.
    std::string_view GlyphBytes(std::uint16_t glyph) const;
    std::string NameOf(int nameId) const;

    std::string m_bytes;
    Table m_head, m_hhea, m_maxp, m_hmtx, m_loca, m_glyf, m_cmap, m_name, m_os2, m_post, m_cvt,
        m_fpgm, m_prep;
    int m_unitsPerEm = 1000;
    int m_glyphCount = 0;
    int m_metricCount = 0;
    bool m_longOffsets = false;
    int m_macStyle = 0;
    Box m_box;
    int m_ascender = 0;
    int m_descender = 0;
    int m_capHeight = 0;
    double m_italicAngle = 0;
    bool m_fixedPitch = false;
    // The chosen character map subtable: its offset in the file, its format (4 or 12) and
    // its length.
    std::uint32_t m_cmapOffset = 0;
    std::uint32_t m_cmapLength = 0;
    int m_cmapFormat = 0;
};

}  // namespace qv::pdf
