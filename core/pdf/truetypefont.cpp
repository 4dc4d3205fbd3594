/*
 * Parses a TrueType font held in memory and builds a smaller TrueType file from chosen glyphs.
 * Read checks the table directory and the sizes the other methods count on, then records where
 * each table lies instead of copying it, so it has to succeed before anything else is called.
 * Lookups decode big-endian fields straight from the kept bytes through TableBytes: a character
 * becomes a glyph number in GlyphOf, and that number leads to its width and outline. Subset takes
 * such glyph numbers, adds the glyphs that composites refer to, renumbers them all and writes new
 * tables, directory and checksums.
 */
#include "pdf/truetypefont.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

namespace qv::pdf {

namespace {

// Big-endian reads that give 0 past the end of `data`, so that a damaged table reads as
// zeros rather than outside the file.
std::uint32_t U8(std::string_view data, std::size_t at) {
    // The cast matters where char is signed: byte 0xE9 would otherwise widen to 0xFFFFFFE9 and
    // spoil the wider reads built on this one.
    return at < data.size() ? static_cast<unsigned char>(data[at]) : 0u;
}
// A value cut by the end of the data keeps its first byte: a lone 0x12 reads as 0x1200.
std::uint32_t U16(std::string_view data, std::size_t at) {
    return (U8(data, at) << 8) | U8(data, at + 1);
}
// Going through 16 bits restores the sign: 0xFFFE gives -2, not 65534.
std::int32_t S16(std::string_view data, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(data, at)));
}
std::uint32_t U32(std::string_view data, std::size_t at) {
    return (U16(data, at) << 16) | U16(data, at + 2);
}
// Subtracting instead of adding `at + count` avoids wrap-around; the first test keeps the
// subtraction from going below zero.
bool Fits(std::string_view data, std::size_t at, std::size_t count) {
    return at <= data.size() && count <= data.size() - at;
}

void PutU16(std::string& out, std::uint32_t value) {
    out += static_cast<char>((value >> 8) & 0xff);
    out += static_cast<char>(value & 0xff);
}
void PutU32(std::string& out, std::uint32_t value) {
    PutU16(out, value >> 16);
    PutU16(out, value & 0xffff);
}
// Overwrites in place and never lengthens `out`; a position without two bytes left is ignored.
void SetU16(std::string& out, std::size_t at, std::uint32_t value) {
    if (at + 2 <= out.size()) {
        out[at] = static_cast<char>((value >> 8) & 0xff);
        out[at + 1] = static_cast<char>(value & 0xff);
    }
}
void SetU32(std::string& out, std::size_t at, std::uint32_t value) {
    SetU16(out, at, value >> 16);
    SetU16(out, at + 2, value & 0xffff);
}

// Adds big-endian 32-bit words modulo 2^32. A last partial word reads as if padded with zeros, so
// an unpadded table gives the same sum as its padded form in the file.
std::uint32_t Checksum(std::string_view data) {
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < data.size(); at += 4) {
        sum += U32(data, at);
    }
    return sum;
}

// The first character goes in the highest byte, so comparing tags as integers orders them by their
// bytes, which the sort in Subset relies on. The array length of 5 is four characters and the
// terminator, hence the trailing space in "cvt ".
constexpr std::uint32_t Tag(const char (&name)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

// Composite glyph flags.
constexpr std::uint32_t kArgsAreWords = 0x0001;
constexpr std::uint32_t kHaveScale = 0x0008;
constexpr std::uint32_t kMoreComponents = 0x0020;
constexpr std::uint32_t kHaveXYScale = 0x0040;
constexpr std::uint32_t kHaveTwoByTwo = 0x0080;

// Calls `component(offsetOfItsGlyphNumber)` for each component of a composite glyph; false
// when the glyph's data ends inside a component.
template <typename Visit>
bool ForEachComponent(std::string_view glyph, Visit component) {
    // Component records follow the glyph's 10-byte header: the contour count and four box corners.
    std::size_t at = 10;
    for (int count = 0; count < 0xffff; ++count) {
        if (!Fits(glyph, at, 4)) {
            return false;
        }
        const std::uint32_t flags = U16(glyph, at);
        // The flags are read before this call because the visitor may overwrite the glyph number
        // in place, as Subset's does. It also runs before the rest of the record is checked, so
        // after a false return a cut component may already have been visited.
        component(at + 2);
        // Flags and glyph number take 4 bytes, the two arguments 4 or 2, and the optional
        // transform 2, 4 or 8. Flags 0x0029 mean word arguments, one scale and more to come: 4 + 4
        // + 2 = 10 bytes, so the next record is at 20 if this one was at 10.
        at += 4 + ((flags & kArgsAreWords) != 0 ? 4 : 2);
        if ((flags & kHaveTwoByTwo) != 0) {
            at += 8;
        } else if ((flags & kHaveXYScale) != 0) {
            at += 4;
        } else if ((flags & kHaveScale) != 0) {
            at += 2;
        }
        if (at > glyph.size()) {
            return false;
        }
        if ((flags & kMoreComponents) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Gives nullopt when the version, the directory, a required table or a basic count is unusable;
// missing optional tables only leave their values at defaults.
std::optional<TrueTypeFont> TrueTypeFont::Read(std::string bytes) {
    TrueTypeFont font;
    font.m_bytes = std::move(bytes);
    const std::string_view file = font.m_bytes;
    const std::uint32_t version = U32(file, 0);
    // Other flavours, such as OpenType with CFF outlines ("OTTO") or collections ("ttcf"), are
    // refused here, since the rest depends on glyf and loca.
    if (version != 0x00010000u && version != Tag("true")) {
        return std::nullopt;
    }
    const std::uint32_t tables = U16(file, 4);
    if (!Fits(file, 12, std::size_t{tables} * 16)) {
        return std::nullopt;
    }
    // Pairs each tag with the member that receives its place, so reading another table takes a new
    // member and a new row.
    const struct {
        std::uint32_t tag;
        Table TrueTypeFont::*table;
    } known[] = {
        {Tag("head"), &TrueTypeFont::m_head}, {Tag("hhea"), &TrueTypeFont::m_hhea},
        {Tag("maxp"), &TrueTypeFont::m_maxp}, {Tag("hmtx"), &TrueTypeFont::m_hmtx},
        {Tag("loca"), &TrueTypeFont::m_loca}, {Tag("glyf"), &TrueTypeFont::m_glyf},
        {Tag("cmap"), &TrueTypeFont::m_cmap}, {Tag("name"), &TrueTypeFont::m_name},
        {Tag("OS/2"), &TrueTypeFont::m_os2},  {Tag("post"), &TrueTypeFont::m_post},
        {Tag("cvt "), &TrueTypeFont::m_cvt},  {Tag("fpgm"), &TrueTypeFont::m_fpgm},
        {Tag("prep"), &TrueTypeFont::m_prep},
    };
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + std::size_t{i} * 16;
        const std::uint32_t tag = U32(file, record);
        const std::uint32_t offset = U32(file, record + 8);
        const std::uint32_t length = U32(file, record + 12);
        for (const auto& k : known) {
            // An entry reaching outside the file is treated as if the table were absent. If a tag
            // is repeated, the last entry that fits wins.
            if (k.tag == tag && Fits(file, offset, length)) {
                font.*(k.table) = Table{offset, length, true};
            }
        }
    }
    for (const Table* needed :
         {&font.m_head, &font.m_hhea, &font.m_maxp, &font.m_hmtx, &font.m_loca, &font.m_glyf}) {
        if (!needed->present) {
            return std::nullopt;
        }
    }
    const std::string_view head = font.TableBytes(font.m_head);
    const std::string_view hhea = font.TableBytes(font.m_hhea);
    // These lengths cover the fixed fields read below, up to the metric count at 34 in hhea, and
    // let Subset cut 54 and 36 bytes and patch them in place.
    if (head.size() < 54 || hhea.size() < 36 || font.m_maxp.length < 6) {
        return std::nullopt;
    }
    font.m_unitsPerEm = static_cast<int>(U16(head, 18));
    if (font.m_unitsPerEm < 16 || font.m_unitsPerEm > 16384) {
        return std::nullopt;
    }
    font.m_box = Box{S16(head, 36), S16(head, 38), S16(head, 40), S16(head, 42)};
    font.m_macStyle = static_cast<int>(U16(head, 44));
    font.m_longOffsets = S16(head, 50) == 1;
    font.m_ascender = S16(hhea, 4);
    font.m_descender = S16(hhea, 6);
    // Stands in for the capital height unless OS/2 supplies one below.
    font.m_capHeight = font.m_ascender;
    font.m_glyphCount = static_cast<int>(U16(font.TableBytes(font.m_maxp), 4));
    // Limited to the 4-byte entries hmtx really has: a claim of 500 with 800 bytes of table gives
    // 200.
    font.m_metricCount =
        std::min(static_cast<int>(U16(hhea, 34)), static_cast<int>(font.m_hmtx.length / 4));
    const std::size_t locaEntry = font.m_longOffsets ? 4 : 2;
    // loca has one entry more than there are glyphs, because a glyph ends where the next begins:
    // 100 glyphs with short offsets need 202 bytes. At least one metric is required since
    // AdvanceOf falls back on the last one.
    if (font.m_glyphCount == 0 || font.m_metricCount == 0 ||
        font.m_loca.length < locaEntry * (static_cast<std::size_t>(font.m_glyphCount) + 1)) {
        return std::nullopt;
    }
    if (const std::string_view os2 = font.TableBytes(font.m_os2); os2.size() >= 90) {
        // The capital height field exists only from version 2 of the table.
        if (U16(os2, 0) >= 2) {
            font.m_capHeight = S16(os2, 88);
        }
    }
    if (const std::string_view post = font.TableBytes(font.m_post); post.size() >= 16) {
        // A signed 16.16 fixed-point number: 0xFFF40000 is -12.0 degrees.
        font.m_italicAngle = static_cast<std::int32_t>(U32(post, 4)) / 65536.0;
        font.m_fixedPitch = U32(post, 12) != 0;
    }
    // The character map: Unicode's full repertoire (format 12) before its basic plane
    // (format 4), the Windows subtables before the Unicode platform's.
    const std::string_view cmap = font.TableBytes(font.m_cmap);
    int best = 0;
    const std::uint32_t subtables = U16(cmap, 2);
    for (std::uint32_t i = 0; i < subtables && Fits(cmap, 4 + std::size_t{i} * 8, 8); ++i) {
        const std::uint32_t platform = U16(cmap, 4 + i * 8);
        const std::uint32_t encoding = U16(cmap, 6 + i * 8);
        const std::uint32_t offset = U32(cmap, 8 + i * 8);
        const std::uint32_t format = U16(cmap, offset);
        // Windows encodings 1 and 10 are the basic plane and the full repertoire; a symbol
        // subtable (encoding 0) is not taken as Unicode.
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode || (format != 4 && format != 12) || !Fits(cmap, offset, 16)) {
            continue;
        }
        const std::uint32_t length = format == 4 ? U16(cmap, offset + 2) : U32(cmap, offset + 4);
        // Ranks run from 1 to 4: format 4 gives 1, or 2 for Windows; format 12 gives 3, or 4 for
        // Windows. With the strict comparison below, the first of equals stays.
        const int rank = (format == 12 ? 2 : 0) + (platform == 3 ? 1 : 0) + 1;
        if (rank > best && Fits(cmap, offset, length)) {
            best = rank;
            // Counted from the start of the file, not of cmap, because GlyphOf cuts the map
            // directly out of the whole file.
            font.m_cmapOffset = font.m_cmap.offset + offset;
            font.m_cmapLength = length;
            font.m_cmapFormat = static_cast<int>(format);
        }
    }
    return font;
}

// An absent table gives an empty view, from which the numeric reads return 0. The view points into
// this font's bytes and must not outlive them.
std::string_view TrueTypeFont::TableBytes(const Table& table) const {
    if (!table.present) {
        return {};
    }
    return std::string_view(m_bytes).substr(table.offset, table.length);
}

// Gives 0, the missing glyph, for a character the map lacks and for a font without a usable map.
std::uint16_t TrueTypeFont::GlyphOf(char32_t code) const {
    // The minimum is needed because substr throws when its start lies past the end.
    const std::string_view map = std::string_view(m_bytes).substr(
        std::min<std::size_t>(m_cmapOffset, m_bytes.size()), m_cmapLength);
    std::uint32_t glyph = 0;
    if (m_cmapFormat == 4) {
        if (code > 0xffff) {
            return 0;
        }
        // The header stores twice the number of segments. Four parallel arrays follow, with 2
        // bytes of padding after the ends: for 3 segments the ends are at 14, starts at 22, deltas
        // at 28 and ranges at 34.
        const std::uint32_t segments = U16(map, 6) / 2;
        const std::size_t ends = 14;
        const std::size_t starts = ends + 2 * std::size_t{segments} + 2;
        const std::size_t deltas = starts + 2 * std::size_t{segments};
        const std::size_t ranges = deltas + 2 * std::size_t{segments};
        // The first segment whose end is at or after the code point.
        std::uint32_t low = 0;
        std::uint32_t high = segments;
        // Halving works because segments are sorted by their end.
        while (low < high) {
            const std::uint32_t mid = (low + high) / 2;
            if (U16(map, ends + 2 * std::size_t{mid}) < code) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        // The segment found may start after the code point, which then lies in a gap between
        // segments.
        if (low >= segments || U16(map, starts + 2 * std::size_t{low}) > code) {
            return 0;
        }
        const std::uint32_t delta = U16(map, deltas + 2 * std::size_t{low});
        const std::uint32_t range = U16(map, ranges + 2 * std::size_t{low});
        if (range == 0) {
            // The addition is modulo 65536, so a delta can act as a negative number: 0x41 + 0xFFE3
            // = 0x10024, which gives glyph 0x24.
            glyph = (code + delta) & 0xffff;
        } else {
            // The range value counts bytes from its own place in the ranges array. With the arrays
            // at the offsets above, segment 1 has its entry at 36; a range of 4 leads to 40, and a
            // code point 2 past the segment's start is read at 44.
            const std::size_t at = ranges + 2 * std::size_t{low} + range +
                                   2 * std::size_t{code - U16(map, starts + 2 * std::size_t{low})};
            glyph = U16(map, at);
            // A stored 0 means no glyph and must stay 0, so delta is not added to it.
            if (glyph != 0) {
                glyph = (glyph + delta) & 0xffff;
            }
        }
    } else if (m_cmapFormat == 12) {
        // Capping the count by the map's size also keeps `low + high` from overflowing when a
        // damaged table claims a huge number of groups.
        const std::uint32_t groups = std::min<std::uint32_t>(U32(map, 12), map.size() / 12);
        std::uint32_t low = 0;
        std::uint32_t high = groups;
        while (low < high) {
            const std::uint32_t mid = (low + high) / 2;
            // A group is three 32-bit numbers: first code, last code, first glyph. The search goes
            // by the last code, at + 4.
            if (U32(map, 16 + std::size_t{mid} * 12 + 4) < code) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        if (low < groups) {
            const std::size_t at = 16 + std::size_t{low} * 12;
            const std::uint32_t first = U32(map, at);
            if (first <= code) {
                // Glyphs run in step with codes: a group from 0x1F600 with first glyph 500 gives
                // 502 for 0x1F602.
                glyph = U32(map, at + 8) + (code - first);
            }
        }
    }
    // A number the face has no glyph for becomes 0. The glyph count comes from 16 bits, so the
    // cast loses nothing.
    return glyph < static_cast<std::uint32_t>(m_glyphCount) ? static_cast<std::uint16_t>(glyph) : 0;
}

// In font units. Glyphs beyond the last full metric share its advance, which is how fixed-pitch
// faces can store a single width.
int TrueTypeFont::AdvanceOf(std::uint16_t glyph) const {
    const int metric = std::min(static_cast<int>(glyph), m_metricCount - 1);
    return static_cast<int>(U16(TableBytes(m_hmtx), static_cast<std::size_t>(metric) * 4));
}

std::string_view TrueTypeFont::GlyphBytes(std::uint16_t glyph) const {
    if (glyph >= m_glyphCount) {
        return {};
    }
    const std::string_view loca = TableBytes(m_loca);
    // Short offsets are stored halved: 150 means byte 300.
    const std::size_t start = m_longOffsets ? U32(loca, std::size_t{glyph} * 4)
                                            : std::size_t{U16(loca, std::size_t{glyph} * 2)} * 2;
    const std::size_t end = m_longOffsets
                                ? U32(loca, (std::size_t{glyph} + 1) * 4)
                                : std::size_t{U16(loca, (std::size_t{glyph} + 1) * 2)} * 2;
    const std::string_view glyf = TableBytes(m_glyf);
    // Equal offsets are the normal form of a glyph without an outline, such as the space. Anything
    // shorter than the 10-byte header is treated the same way, so callers can read the contour
    // count of non-empty data.
    if (start >= end || end > glyf.size() || end - start < 10) {
        return {};
    }
    return glyf.substr(start, end - start);
}

// A Windows US English record is returned as soon as it is met; the first non-empty Macintosh one
// is held back as the fallback. Empty when there is neither.
std::string TrueTypeFont::NameOf(int nameId) const {
    const std::string_view name = TableBytes(m_name);
    const std::uint32_t count = U16(name, 2);
    const std::size_t storage = U16(name, 4);
    std::string mac;
    for (std::uint32_t i = 0; i < count && Fits(name, 6 + std::size_t{i} * 12, 12); ++i) {
        const std::size_t record = 6 + std::size_t{i} * 12;
        if (U16(name, record + 6) != static_cast<std::uint32_t>(nameId)) {
            continue;
        }
        const std::uint32_t platform = U16(name, record);
        const std::uint32_t language = U16(name, record + 4);
        const std::size_t length = U16(name, record + 8);
        // String offsets count from the storage area, not from the record.
        const std::size_t offset = storage + U16(name, record + 10);
        if (!Fits(name, offset, length)) {
            continue;
        }
        if (platform == 3 && language == 0x409) {
            std::string text;
            // The text is UTF-16; units outside ASCII become '?', so a surrogate pair gives two,
            // and an odd last byte is dropped.
            for (std::size_t at = 0; at + 1 < length; at += 2) {
                const std::uint32_t unit = U16(name, offset + at);
                text += unit < 0x80 ? static_cast<char>(unit) : '?';
            }
            return text;
        }
        if (platform == 1 && mac.empty()) {
            mac.assign(name.substr(offset, length));
        }
    }
    return mac;
}

std::string TrueTypeFont::Family() const {
    return NameOf(1);
}

// Name 16 serves families with more styles than the regular, bold and italic that name 1 groups;
// the result is empty for a face without it.
std::string TrueTypeFont::TypographicFamily() const {
    return NameOf(16);
}

// `newNumbers` is parallel to `glyphs`, with repeated glyphs getting the same number. The file has
// no character map, so its user must address glyphs by these numbers.
std::string TrueTypeFont::Subset(std::span<const std::uint16_t> glyphs,
                                 std::vector<std::uint16_t>& newNumbers,
                                 std::string_view postScriptName) const {
    // The glyphs kept, in their new order, and the new number of each old one.
    std::vector<std::int32_t> renumbered(static_cast<std::size_t>(m_glyphCount), -1);
    std::vector<std::uint16_t> kept;
    // Numbers a glyph when it is first seen and returns the same number afterwards. One outside
    // the face counts as glyph 0.
    const auto keep = [&](std::uint16_t glyph) {
        if (glyph >= m_glyphCount) {
            glyph = 0;
        }
        if (renumbered[glyph] < 0) {
            renumbered[glyph] = static_cast<std::int32_t>(kept.size());
            kept.push_back(glyph);
        }
        return static_cast<std::uint16_t>(renumbered[glyph]);
    };
    // Must come first, so that the missing glyph keeps number 0 in the new file.
    keep(0);
    newNumbers.clear();
    for (const std::uint16_t glyph : glyphs) {
        newNumbers.push_back(keep(glyph));
    }
    // Components of composites, which may be composites too: each glyph is looked at once.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // `kept` grows while this loop runs, hence the index and the size read anew each time.
        // Asking for composite 40 made of 7 and 9 gives 0, 40, 7, 9; a composite that refers back
        // to itself adds nothing.
        const std::string_view data = GlyphBytes(kept[i]);
        // A negative contour count marks a composite glyph.
        if (!data.empty() && S16(data, 0) < 0) {
            ForEachComponent(
                data, [&](std::size_t at) { keep(static_cast<std::uint16_t>(U16(data, at))); });
        }
    }

    std::string glyf;
    std::string loca;
    std::string hmtx;
    const std::string_view metrics = TableBytes(m_hmtx);
    const std::size_t lsbs = static_cast<std::size_t>(m_metricCount) * 4;
    for (const std::uint16_t glyph : kept) {
        // Written before the glyph's data, so it is the start of this glyph and the end of the one
        // before; the extra entry after the loop closes the last.
        PutU32(loca, static_cast<std::uint32_t>(glyf.size()));
        // A copy, because the component numbers in it are rewritten; the font's own bytes stay as
        // they were.
        std::string data(GlyphBytes(glyph));
        if (!data.empty() && S16(data, 0) < 0) {
            const bool whole = ForEachComponent(data, [&](std::size_t at) {
                const std::uint32_t old = U16(data, at);
                SetU16(data, at,
                       old < renumbered.size() && renumbered[old] >= 0
                           ? static_cast<std::uint32_t>(renumbered[old])
                           : 0u);
            });
            if (!whole) {
                data.clear();  // a damaged composite draws nothing
            }
        }
        glyf += data;
        // Starts each glyph on a 4-byte boundary. The outer remainder turns 4 into 0: 13 bytes get
        // 3 zeros, 16 get none.
        glyf.append((4 - glyf.size() % 4) % 4, '\0');
        // Every kept glyph gets its own full metric, which is why hhea's metric count is set to
        // the glyph count below.
        PutU16(hmtx, static_cast<std::uint32_t>(AdvanceOf(glyph)));
        // Past the full metrics hmtx holds only 2-byte side bearings: with 3 metrics, glyph 5 has
        // its own at 12 + 2 * 2 = 16.
        const std::size_t lsb =
            glyph < m_metricCount ? std::size_t{glyph} * 4 + 2 : lsbs + (glyph - m_metricCount) * 2;
        PutU16(hmtx, U16(metrics, lsb));
    }
    PutU32(loca, static_cast<std::uint32_t>(glyf.size()));
    const auto count = static_cast<std::uint32_t>(kept.size());

    std::string head(TableBytes(m_head).substr(0, 54));
    SetU32(head, 8, 0);   // the checksum adjustment, set below
    // Has to agree with the 32-bit entries written to loca above, whatever the source face used.
    SetU16(head, 50, 1);  // long offsets
    std::string hhea(TableBytes(m_hhea).substr(0, 36));
    SetU16(hhea, 34, count);
    std::string maxp(TableBytes(m_maxp));
    // Only the glyph count changes; the table's other limits remain those of the full face.
    SetU16(maxp, 4, count);
    // The PostScript table without glyph names.
    std::string post(TableBytes(m_post).substr(0, 32));
    // A face without this table gets 32 zero bytes, of which only the version is then filled in.
    post.resize(32, '\0');
    SetU32(post, 0, 0x00030000);
    // Names: the family and the PostScript name, for readers that want them.
    std::string name;
    {
        const std::string family = Family();
        const std::pair<int, std::string_view> names[] = {
            {1, family},
            {2, IsBold() ? (IsItalic() ? "Bold Italic" : "Bold")
                         : (IsItalic() ? "Italic" : "Regular")},
            {4, family},
            {6, postScriptName}};
        PutU16(name, 0);
        PutU16(name, 4);
        // Strings start after the 6-byte header and four 12-byte records, at 54. The 4 here and in
        // the count above must follow the length of `names`.
        PutU16(name, 6 + 4 * 12);
        std::string strings;
        for (const auto& [id, text] : names) {
            PutU16(name, 3);
            PutU16(name, 1);
            PutU16(name, 0x409);
            PutU16(name, static_cast<std::uint32_t>(id));
            // The length field is 16 bits and counts bytes, two per character, so 0x7fff
            // characters (65534 bytes) is the most it can state.
            const std::size_t length = std::min<std::size_t>(text.size(), 0x7fff);
            PutU16(name, static_cast<std::uint32_t>(2 * length));
            PutU16(name, static_cast<std::uint32_t>(strings.size()));
            for (std::size_t i = 0; i < length; ++i) {
                PutU16(strings, static_cast<unsigned char>(text[i]) & 0x7f);
            }
        }
        name += strings;
    }

    // The views point at the strings built above, which must stay unchanged until the file is
    // assembled.
    struct Out {
        std::uint32_t tag;
        std::string_view data;
    };
    // In tag order, as the table directory must be.
    std::vector<Out> tables = {{Tag("OS/2"), TableBytes(m_os2)},
                               {Tag("cvt "), TableBytes(m_cvt)},
                               {Tag("fpgm"), TableBytes(m_fpgm)},
                               {Tag("glyf"), glyf},
                               {Tag("head"), head},
                               {Tag("hhea"), hhea},
                               {Tag("hmtx"), hmtx},
                               {Tag("loca"), loca},
                               {Tag("maxp"), maxp},
                               {Tag("name"), name},
                               {Tag("post"), post},
                               {Tag("prep"), TableBytes(m_prep)}};
    // The optional tables the face lacks are left out; glyf stays even when every glyph is
    // empty.
    std::erase_if(tables, [](const Out& t) { return t.data.empty() && t.tag != Tag("glyf"); });
    // Order is by byte value, capitals before small letters, so OS/2 precedes "cvt ".
    std::sort(tables.begin(), tables.end(),
              [](const Out& a, const Out& b) { return a.tag < b.tag; });

    std::string file;
    const auto n = static_cast<std::uint32_t>(tables.size());
    std::uint32_t power = 1;
    std::uint32_t log = 0;
    // Finds the largest power of two not above `n`, for the directory's binary search fields: 12
    // tables give power 8 and log 3, written as 128, 3 and 64.
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    PutU32(file, 0x00010000);
    PutU16(file, n);
    PutU16(file, power * 16);
    PutU16(file, log);
    PutU16(file, n * 16 - power * 16);
    std::size_t offset = 12 + std::size_t{n} * 16;
    std::size_t headOffset = 0;
    for (const Out& table : tables) {
        PutU32(file, table.tag);
        // For head this is taken while its adjustment field is still zero, as the format requires.
        PutU32(file, Checksum(table.data));
        PutU32(file, static_cast<std::uint32_t>(offset));
        PutU32(file, static_cast<std::uint32_t>(table.data.size()));
        if (table.tag == Tag("head")) {
            headOffset = offset;
        }
        // The directory states the unpadded length, but the next table starts at a multiple of 4:
        // a 54-byte head moves the offset by 56. The padding in the loop below must match this
        // rounding.
        offset += (table.data.size() + 3) / 4 * 4;
    }
    for (const Out& table : tables) {
        file += table.data;
        file.append((4 - file.size() % 4) % 4, '\0');
    }
    // Makes the whole file sum to 0xB1B0AFBA. It has to be the last change, made while the field
    // is zero, since the sum covers every byte including the directory.
    SetU32(file, headOffset + 8, 0xB1B0AFBAu - Checksum(file));
    return file;
}

}  // namespace qv::pdf
