/*
 * Measures text from built-in face tables instead of asking the platform. SetFont turns a logical
 * font into a table, an em size in pixels and a 16.16 scale, and the later measurements read that
 * state; the constructor selects the system font, so a face is set from the start. Extent and Lay
 * add up advances rounded to whole pixels, while ExactWidth adds the unrounded ones, and a caller
 * can spread the difference over the letters. Extent fills shared buffers although it is const, so
 * one object must not serve two threads at once.
 */
#include "drawing/tabletextmeasure.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "drawing/utf16text.h"

namespace qv::drawing {

namespace {

constexpr int kMaxPixelSize = 16384;
constexpr int kBlack = 900;
constexpr int kBoldFrom = 600;  // the weight from which the bold face is nearer

bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The rasteriser's fixed-point products, rounding half away from zero.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    // The sign is set aside so that both directions round alike: 3 / 2 gives 2 and -3 / 2 gives
    // -2. The divisor must be positive.
    const bool negative = (a < 0) != (b < 0);
    const std::int64_t magnitude = (std::abs(a) * std::abs(b) + c / 2) / c;
    return negative ? -magnitude : magnitude;
}

// A value in 1/64 pixel rounded to whole pixels, as the font metrics round it.
int Round64(std::int64_t value) {
    // Adding half a pixel before the shift rounds to the nearest, with halves going up: 96, or 1.5
    // pixels, gives 2.
    return static_cast<int>((value + 32) >> 6);
}

// The family and weight that stand for a logical font.
std::pair<std::string_view, int> Resolve(const Font& font) {
    // A weight of 0 or less counts as not given and becomes the regular 400.
    const int weight = font.weight <= 0 ? 400 : std::clamp(font.weight, 1, 1000);
    if (SameName(font.face, "Fixedsys")) {
        return {"DejaVu Sans Mono", weight};
    }
    if (SameName(font.face, "Arial")) {
        return {"Liberation Sans", weight};
    }
    if (SameName(font.face, "Arial Black")) {
        // Raising the weight to at least 900 makes FaceFor choose the bold face.
        return {"DejaVu Sans", std::max(weight, kBlack)};
    }
    for (const FaceTable& face : FaceTables()) {
        if (SameName(font.face, face.family)) {
            // Returns the table's spelling, not the caller's, because FaceFor compares family
            // names exactly.
            return {face.family, weight};
        }
    }
    return {"DejaVu Sans", weight};
}

const FaceTable& FaceFor(std::string_view family, int weight, bool italic) {
    const bool bold = weight >= kBoldFrom;
    for (const FaceTable& face : FaceTables()) {
        if (family == face.family && face.bold == bold && face.italic == italic) {
            return face;
        }
    }
    // Without a face of this family, weight and slant the first table stands in, so the list must
    // not be empty.
    return FaceTables().front();
}

std::int64_t ScaleOf(const FaceTable& face, int pixelSize) {
    // For 16 pixels and 2048 units per em this is 1024 * 65536 / 2048 = 32768, half of 1/64 pixel
    // per unit.
    return MulDiv(std::int64_t{pixelSize} << 6, 0x10000, face.unitsPerEm);
}

int CellAt(const FaceTable& face, int pixelSize) {
    const std::int64_t scale = ScaleOf(face, pixelSize);
    // Ascent and descent are rounded separately, as SetFont does, so that the sum equals the
    // height reported later.
    return Round64(MulDiv(face.ascender, scale, 0x10000)) +
           Round64(MulDiv(face.descender, scale, 0x10000));
}

}  // namespace

int TableTextMeasure::PixelSize(const Font& font) {
    if (font.height < 0) {
        // A negative height is the em height itself. The limit is tested before the sign changes,
        // since the lowest int has no positive counterpart.
        return font.height < -kMaxPixelSize ? kMaxPixelSize : -font.height;
    }
    // A cell height: the largest em height whose ascent + descent fits, found as the font
    // mapper finds it.
    const int cell =
        std::min(font.height == 0 ? Font::System().height : font.height, kMaxPixelSize);
    const auto [family, weight] = Resolve(font);
    const FaceTable& face = FaceFor(family, weight, font.italic);
    int size = cell;
    if (const int probeCell = CellAt(face, std::max(1, cell)); probeCell > cell) {
        // A first guess by proportion: if a cell of 16 probes as 19, 16 * 16 / 19 + 1 gives 14.
        // The added 1 makes up for the truncation, and the loop below steps down to a size that
        // fits, stopping at 1.
        size =
            std::min(cell, static_cast<int>(static_cast<long long>(cell) * cell / probeCell) + 1);
    }
    while (size > 1 && CellAt(face, size) > cell) {
        --size;
    }
    return size;
}

TableTextMeasure::TableTextMeasure() {
    m_font.face.clear();  // differs from the system font, so that SetFont takes it
    m_font.height = 1;
    SetFont(Font::System());
}

void TableTextMeasure::SetFont(const Font& font) {
    if (font == m_font && m_face != nullptr) {
        return;
    }
    m_font = font;
    const auto [family, weight] = Resolve(font);
    m_weight = weight;
    // Keeps a pointer into the tables, which must therefore outlive this object.
    m_face = &FaceFor(family, weight, font.italic);
    m_pixelSize = std::max(1, PixelSize(font));
    m_scale = ScaleOf(*m_face, m_pixelSize);
    m_ascent = Round64(MulDiv(m_face->ascender, m_scale, 0x10000));
    m_descent = Round64(MulDiv(m_face->descender, m_scale, 0x10000));
}

TextMetrics TableTextMeasure::Metrics() const {
    TextMetrics tm;
    tm.ascent = m_ascent;
    tm.descent = m_descent;
    tm.height = tm.ascent + tm.descent;
    // The part of the cell that exceeds the em: a height of 19 at 16 pixels gives 3.
    tm.internalLeading = std::max(0, tm.height - m_pixelSize);
    tm.externalLeading = std::max(0, Round64(MulDiv(m_face->lineGap, m_scale, 0x10000)));
    tm.aveCharWidth = Round64(MulDiv(m_face->averageWidth, m_scale, 0x10000));
    return tm;
}

std::int64_t TableTextMeasure::UnitAdvance64(char16_t unit) const {
    const int units =
        unit < m_face->advances.size() ? m_face->advances[unit] : m_face->missingAdvance;
    // The unhinted advance: scaled in 16.16, then cut to 26.6.
    return MulDiv(units, m_scale, 64) >> 10;
}

void TableTextMeasure::FillAdvances(const std::u16string& units, std::vector<int>& advances) const {
    // There is one advance per UTF-16 unit, so indices match the text. In a surrogate pair the
    // high half carries the advance for both.
    advances.assign(units.size(), 0);
    for (std::size_t i = 0; i < units.size(); ++i) {
        advances[i] = Round64(UnitAdvance64(units[i]));
        const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() &&
                          units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (pair) {
            ++i;  // the low half keeps 0
        }
    }
}

Size TableTextMeasure::Extent(std::string_view text) const {
    DecodeUtf16Into(text, m_units);
    FillAdvances(m_units, m_advances);
    long long width = 0;
    for (const int advance : m_advances) {
        width += advance;
    }
    // The sum is kept in 64 bits and capped at the largest int, so a very long text does not turn
    // negative.
    return {static_cast<int>(std::min<long long>(width, 0x7fffffff)), m_ascent + m_descent};
}

void TableTextMeasure::Lay(std::string_view text, Point at, unsigned align, TextRun& run) const {
    DecodeUtf16Into(text, run.units);
    FillAdvances(run.units, run.advances);
    run.width = 0;
    for (const int advance : run.advances) {
        run.width += advance;
    }
    run.ascent = m_ascent;
    run.height = m_ascent + m_descent;
    std::tie(run.left, run.top) = CellCorner(at, align, run.width, run.ascent, run.height);
}

double TableTextMeasure::ExactWidth(const TextRun& run) const {
    std::int64_t width = 0;
    for (std::size_t i = 0; i < run.units.size(); ++i) {
        // The zero that FillAdvances left marks the low half of a pair; an unpaired one normally
        // has an advance and is counted. The scale used is the current one, so the run must have
        // been laid with the font still selected.
        if (i > 0 && run.advances[i] == 0 && run.units[i] >= 0xDC00 && run.units[i] <= 0xDFFF) {
            continue;  // the second half of a pair
        }
        // Shaped as a string, control characters and the soft hyphen take no room.
        const char16_t unit = run.units[i];
        if (unit >= 0x20 && (unit < 0x7F || unit > 0x9F) && unit != 0xAD) {
            width += UnitAdvance64(unit);
        }
    }
    return static_cast<double>(width) / 64.0;
}

FaceDescription TableTextMeasure::Face() const {
    // Reports the weight after resolving and the em size, not the values asked for.
    return FaceDescription{m_face->family, m_face->fixedPitch, m_weight, m_pixelSize};
}

}  // namespace qv::drawing
