/*
 * Turns drawing calls into SVG text, appended to one body buffer in the order of the calls. Font
 * rules and clip paths gather in buffers of their own, and Document() puts them in front of the
 * body once drawing is over. Pen, brush, modes, font and shape attributes are read when a shape or
 * string is written, so they must be set before it. Boxes and lines are also noted, with their
 * colour, in a record of covered areas, which opaque text consults to decide whether it needs a
 * background box. Document() gives the body away and so comes last.
 */
#include "drawing/svgsurface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "common/geometry.h"
#include "drawing/utf16text.h"

namespace qv::drawing {

namespace {

// The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out of
// room and its error code is not looked at.
void AppendInt(std::string& out, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// A coordinate in half pixels: 2 * value / 2, written without a trailing ".0".
void AppendHalves(std::string& out, std::int64_t halves) {
    // The sign is written apart because division drops it for a half: -1 / 2 is 0, yet -1 half
    // must read "-0.5". Likewise 5 halves give "2.5" and -4 give "-2".
    const bool negative = halves < 0;
    const std::int64_t magnitude = negative ? -halves : halves;
    if (negative) {
        out += '-';
    }
    AppendInt(out, magnitude / 2);
    if (magnitude % 2 != 0) {
        out += ".5";
    }
}

// Writes two decimals, with a point in any locale, as SVG numbers need: 0.5 becomes "0.50".
void AppendFixed(std::string& out, double value) {
    char digits[32];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr;
    out.append(digits, end);
}

void AppendColor(std::string& out, Color color) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '#';
    for (const int channel : {RedOf(color), GreenOf(color), BlueOf(color)}) {
        // The high four bits come first, so a channel of 0xa5 is written "a5" and a small one
        // keeps its leading zero.
        out += kHex[(channel >> 4) & 0xf];
        out += kHex[channel & 0xf];
    }
}

// The leading space lets calls follow a tag name or one another. The name is written as it stands,
// so it must already be a valid attribute name.
void AppendAttribute(std::string& out, const char* name, std::int64_t value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendInt(out, value);
    out += '"';
}

// A character XML 1.0 does not allow (controls but tab, line feed and carriage return,
// surrogates, U+FFFE and U+FFFF), or one it discourages: DEL, the C1 controls and the
// non-characters (U+FDD0..U+FDEF and the last two of every plane). Readers refuse a file
// with the first kind.
bool IsUnfitForXml(char32_t code) {
    if (code < 0x20) {
        return code != '\t' && code != '\n' && code != '\r';
    }
    // The mask 0xfffe ignores the lowest bit and the plane number, so one test finds U+FFFE,
    // U+FFFF and their like in the higher planes, such as U+1FFFE.
    return (code >= 0x7f && code <= 0x9f) || (code >= 0xd800 && code <= 0xdfff) ||
           (code >= 0xfdd0 && code <= 0xfdef) || (code & 0xfffe) == 0xfffe || code > 0x10ffff;
}

// Writes UTF-8: U+00E9 becomes the bytes 0xc3 0xa9. A surrogate would come out as three bytes that
// are not valid UTF-8, so the caller must have replaced it.
void AppendCodePoint(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xd800 && unit <= 0xdbff;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xdc00 && unit <= 0xdfff;
}

// Character data or an attribute value, escaped; characters unfit for XML (an unpaired
// surrogate among them) become U+FFFD.
void AppendEscaped(std::string& out, std::u16string_view text) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t code = text[i];
        // A high half at the end of the text, or one not followed by a low half, stays as it is
        // and is replaced in the default case below.
        if (IsHighSurrogate(code) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
            // Each half carries ten bits: 0xd83d 0xde00 gives 0x10000 + (0x3d << 10) + 0x200 =
            // 0x1f600.
            code = 0x10000 + ((code - 0xd800) << 10) + (char32_t{text[i + 1]} - 0xdc00);
            ++i;
        }
        switch (code) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // Quotes need escaping because the same function fills attribute values, which are
            // written between double quotes.
            case '"':
                out += "&quot;";
                break;
            default:
                AppendCodePoint(out, IsUnfitForXml(code) ? char32_t{0xfffd} : code);
        }
    }
}

// Narrower than XML's own rule: letters outside ASCII and the colon are left out, so UniqueId
// escapes them.
bool IsNameStart(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsNameChar(char16_t c) {
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // The lengths are compared first, since std::equal reads as many characters of b as a has.
    // Case is folded for ASCII letters alone, whatever the locale.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The family list of a font: the face measured with, the program's own name for it when that
// names a real face elsewhere (Arial), then the generic family.
std::string FamilyList(const Font& font, const FaceDescription& face) {
    std::string families;
    // Each family ends with a comma, so the generic one can follow directly: Arial measured with
    // Liberation Sans gives 'Liberation Sans','Arial',sans-serif.
    const auto add = [&families](std::string_view family) {
        std::string cleaned;
        for (const char c : family) {
            // A quote in the name could end the quoted family early, and the other characters have
            // a meaning in a style rule.
            if (c != '\'' && c != '"' && c != ';' && c != '{' && c != '}') {
                cleaned += c;
            }
        }
        if (cleaned.empty()) {
            return;
        }
        families += '\'';
        families += cleaned;
        families += "',";
    };
    add(face.family);
    if (!SameName(font.face, face.family) && !SameName(font.face, "Fixedsys") &&
        !SameName(font.face, "System")) {
        add(font.face);
    }
    // The generic family stays unquoted; in quotes CSS would look for a face of that name.
    families += face.fixedPitch ? "monospace" : "sans-serif";
    return families;
}

}  // namespace

SvgSurface::SvgSurface(Size size, std::unique_ptr<TextMeasure> measure)
    : m_size(size), m_measure(std::move(measure)) {
    m_body.reserve(4096);
}

Font SvgSurface::SelectFont(const Font& font) {
    // A copy, taken before SetFont changes the measure's font, so that the caller can select the
    // old one again later.
    Font previous = m_measure->LogicalFont();
    if (!(font == previous)) {
        m_measure->SetFont(font);
        // A font already written gets its class number back. For a new one -1 puts off the rule
        // until text is drawn with it, so a font that is selected but not used leaves nothing in
        // the document.
        const auto known = std::find(m_fontClasses.begin(), m_fontClasses.end(), font);
        m_fontClass =
            known == m_fontClasses.end() ? -1 : static_cast<int>(known - m_fontClasses.begin());
    }
    return previous;
}

void SvgSurface::Cover(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                       Color color) {
    m_covered.Add(left, top, right, bottom, color);
}

bool SvgSurface::CoversOtherThan(const Rect& cell, Color color) const {
    return m_covered.CoversOtherThan(cell, color);
}

void SvgSurface::WriteRect(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom, Color fill) {
    // An empty box, or one turned inside out, writes nothing and is not noted as covered. Callers
    // with a free choice of corners normalise them first.
    if (left >= right || top >= bottom) {
        return;
    }
    m_body += "<rect";
    // These were escaped when they were set, so they are copied as they are.
    m_body += m_shapeAttributes;
    AppendAttribute(m_body, "x", left);
    AppendAttribute(m_body, "y", top);
    AppendAttribute(m_body, "width", right - left);
    AppendAttribute(m_body, "height", bottom - top);
    m_body += " fill=\"";
    AppendColor(m_body, fill);
    m_body += '"';
    // Filled during Rectangle alone, so solid fills and the boxes behind text do not carry this
    // data.
    if (!m_rectData.empty()) {
        m_body += ' ';
        m_body += m_rectData;
    }
    if (m_shapeTitle.empty()) {
        m_body += "/>\n";
    } else {
        m_body += "><title>";
        m_body += m_shapeTitle;
        m_body += "</title></rect>\n";
    }
    Cover(left, top, right, bottom, fill);
}

void SvgSurface::FillSolidRect(const Rect& box, Color color) {
    const Rect r = Normalized(box);
    WriteRect(r.left, r.top, r.right, r.bottom, color);
    // The fill colour stays behind as the background colour, as with the Windows call of this
    // name, and later opaque text uses it. This holds even when the box was empty.
    m_bkColor = color;
}

void SvgSurface::SetElementData(std::string_view attributes) {
    // The text goes into the tag unescaped, so it must be well-formed attributes already. A second
    // call before the next Rectangle replaces the first.
    m_elementData.assign(attributes);
}

void SvgSurface::Rectangle(const Rect& box) {
    // The waiting data is taken over before drawing, so it is used up by this rectangle even if
    // that draws nothing, and cannot slip to a later one.
    m_rectData.swap(m_elementData);
    m_elementData.clear();
    FilledRectangle(box);
    m_rectData.clear();
}

void SvgSurface::FilledRectangle(const Rect& box) {
    const Rect r = Normalized(box);
    if (m_mixMode == MixMode::Not) {
        return;
    }
    const bool filled = m_brush.style == Brush::Style::Solid;
    if (m_pen.style == Pen::Style::Null) {
        if (filled) {
            // Without an outline the last column and row are left out: a box from 10 to 20 gets x
            // 10 and width 9, and one a single pixel wide vanishes in WriteRect. Widening before
            // the subtraction keeps it from overflowing.
            WriteRect(r.left, r.top, std::int64_t{r.right} - 1, std::int64_t{r.bottom} - 1,
                      m_brush.color);
        }
        return;
    }
    if (r.left == r.right || r.top == r.bottom) {
        return;
    }
    // The outline band as the raster backend lays it: a wider pen straddles the edges.
    const OutlineBand outline = OutlineBandOf(r, m_pen.width);
    const int w = outline.width;
    const auto [left, top, right, bottom, width] = outline;
    if ((filled && m_brush.color == m_pen.color) || outline.IsSolid()) {
        // One colour (the diagram's exons and introns), or no inside left: a plain box.
        WriteRect(left, top, right, bottom, m_pen.color);
        return;
    }
    // An outline of another colour: the stroke runs along the middle of the band.
    m_body += "<rect";
    m_body += m_shapeAttributes;
    m_body += " x=\"";
    // SVG centres a stroke on its path, so the path lies half the pen's width inside the band.
    // With edges 10 and 20 and width 1, x is 21 halves, or 10.5, and the width is 9; the stroke
    // then reaches from 10 to 20 again.
    AppendHalves(m_body, 2 * left + w);
    m_body += "\" y=\"";
    AppendHalves(m_body, 2 * top + w);
    m_body += "\"";
    AppendAttribute(m_body, "width", right - left - w);
    AppendAttribute(m_body, "height", bottom - top - w);
    m_body += " fill=\"";
    if (filled) {
        AppendColor(m_body, m_brush.color);
    } else {
        m_body += "none";
    }
    m_body += "\" stroke=\"";
    AppendColor(m_body, m_pen.color);
    m_body += "\"";
    AppendAttribute(m_body, "stroke-width", w);
    m_body += "/>\n";
    // The record takes one colour for the whole band box: the brush's when filled, otherwise the
    // pen's, although the inside of an unfilled box shows what was there before.
    Cover(left, top, right, bottom, filled ? m_brush.color : m_pen.color);
}

void SvgSurface::MoveTo(Point to) {
    m_position = to;
}

void SvgSurface::LineTo(Point to) {
    // The position moves before the tests below, so a line that is not drawn still sets the start
    // of the next one.
    const Point from = std::exchange(m_position, to);
    if (m_pen.style == Pen::Style::Null || m_mixMode == MixMode::Not || from == to) {
        return;
    }
    // A pen of width 0 draws one pixel wide.
    const int w = std::max(1, m_pen.width);
    const bool wide = m_pen.geometric || w > 1;
    // Pixel edges are whole numbers: a line of odd width runs along pixel centres.
    const std::int64_t shift = w % 2;
    m_body += "<line";
    m_body += m_shapeAttributes;
    m_body += " x1=\"";
    // At x 10 a pen of width 1 gives 21 halves, written "10.5"; a pen of width 2 gives 20, written
    // "10". Widening comes before doubling, so large coordinates do not overflow.
    AppendHalves(m_body, 2 * std::int64_t{from.x} + shift);
    m_body += "\" y1=\"";
    AppendHalves(m_body, 2 * std::int64_t{from.y} + shift);
    m_body += "\" x2=\"";
    AppendHalves(m_body, 2 * std::int64_t{to.x} + shift);
    m_body += "\" y2=\"";
    AppendHalves(m_body, 2 * std::int64_t{to.y} + shift);
    m_body += "\" stroke=\"";
    AppendColor(m_body, m_pen.color);
    m_body += '"';
    // A stroke is one unit wide by default in SVG, so the common width needs no attribute.
    if (w != 1) {
        AppendAttribute(m_body, "stroke-width", w);
    }
    if (wide) {
        m_body += " stroke-linecap=\"square\"";
    }
    m_body += "/>\n";
    // Half the width, rounded up, takes in the square caps and the shift to pixel centres: 1 for
    // width 1, 2 for width 3. A slanted line is noted by its whole bounding box, so text near it
    // may get a background box without touching it.
    const int reach = (w + 1) / 2;
    Cover(std::int64_t{std::min(from.x, to.x)} - reach,
          std::int64_t{std::min(from.y, to.y)} - reach,
          std::int64_t{std::max(from.x, to.x)} + reach,
          std::int64_t{std::max(from.y, to.y)} + reach, m_pen.color);
}

void SvgSurface::TextOut(Point at, std::string_view text) {
    WriteText(at, nullptr, text);
}

void SvgSurface::ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) {
    WriteText(at, &clip, text);
}

int SvgSurface::FontClass() {
    if (m_fontClass >= 0) {
        return m_fontClass;
    }
    const Font& font = m_measure->LogicalFont();
    const FaceDescription face = m_measure->Face();
    // The class number is the font's index in m_fontClasses, which SelectFont looks up again.
    // Entries must therefore never be removed or reordered.
    m_fontClass = static_cast<int>(m_fontClasses.size());
    m_fontClasses.push_back(font);
    m_styles += ".f";
    AppendInt(m_styles, m_fontClass);
    m_styles += "{font-family:";
    m_styles += FamilyList(font, face);
    m_styles += ";font-size:";
    // Size and weight come from the face measured with, not from the logical font, whose height
    // may be a cell height or 0, so that a viewer draws at the size the layout was computed for.
    AppendInt(m_styles, face.pixelSize);
    m_styles += "px;font-weight:";
    AppendInt(m_styles, face.weight);
    if (font.italic) {
        m_styles += ";font-style:italic";
    }
    // Both decorations must share one property, since a second text-decoration in the rule would
    // override the first.
    if (font.underline || font.strikeOut) {
        m_styles += ";text-decoration:";
        m_styles += font.underline ? "underline" : "";
        m_styles += font.underline && font.strikeOut ? " " : "";
        m_styles += font.strikeOut ? "line-through" : "";
    }
    m_styles += "}\n";
    return m_fontClass;
}

void SvgSurface::WriteText(Point at, const Rect* clip, std::string_view text) {
    if (text.empty()) {
        return;
    }
    m_measure->Lay(text, at, m_align, m_run);
    const TextRun& cell = m_run;
    // The cell's edges are wider than int, so text placed far outside is clamped here rather than
    // wrapping round.
    Rect cellBox{ClampToInt(cell.left), ClampToInt(cell.top), ClampToInt(cell.Right()),
                 ClampToInt(cell.Bottom())};
    const Rect clipBox = clip != nullptr ? Normalized(*clip) : Rect{};
    if (clip != nullptr) {
        // Text wholly outside its clip box ends here, before it can use up a clip id or define a
        // font class.
        cellBox =
            Rect{std::max(cellBox.left, clipBox.left), std::max(cellBox.top, clipBox.top),
                 std::min(cellBox.right, clipBox.right), std::min(cellBox.bottom, clipBox.bottom)};
        if (cellBox.left >= cellBox.right || cellBox.top >= cellBox.bottom) {
            return;
        }
    }
    // SVG paints in document order, so the background has to be written before the text. It is cut
    // to the clip box already and needs no clip path.
    if (m_bkMode == BkMode::Opaque && CoversOtherThan(cellBox, m_bkColor)) {
        WriteRect(cellBox.left, cellBox.top, cellBox.right, cellBox.bottom, m_bkColor);
    }

    // Only a string that reaches past its clip box needs the clip path.
    const bool clipped =
        clip != nullptr && (cell.left < clipBox.left || cell.Right() > clipBox.right ||
                            cell.top < clipBox.top || cell.Bottom() > clipBox.bottom);
    std::string clipId;
    if (clipped) {
        // The id shares the set used for part names, so a part that is itself called "clip1"
        // cannot clash with it; one of the two gets a suffix.
        clipId = UniqueId("clip" + std::to_string(++m_clipCount));
        m_clipPaths += "<clipPath id=\"";
        m_clipPaths += clipId;
        m_clipPaths += "\"><rect";
        AppendAttribute(m_clipPaths, "x", clipBox.left);
        AppendAttribute(m_clipPaths, "y", clipBox.top);
        AppendAttribute(m_clipPaths, "width", clipBox.Width());
        AppendAttribute(m_clipPaths, "height", clipBox.Height());
        m_clipPaths += "/></clipPath>\n";
    }

    const int fontClass = FontClass();
    m_body += "<text class=\"f";
    AppendInt(m_body, fontClass);
    m_body += '"';
    // Centred and right-aligned text keeps its anchor, so that it stays in place when edited.
    std::int64_t x = cell.left;
    const char* anchor = nullptr;
    // In the Windows values TA_RIGHT is 2 and TA_CENTER is 6, so centring contains the bit for
    // right. Masking with TA_CENTER and comparing keeps the two apart, where a plain bit test
    // would take centred text for right-aligned.
    if ((m_align & TA_CENTER) == TA_CENTER) {
        x = at.x;
        anchor = "middle";
    } else if ((m_align & TA_CENTER) == TA_RIGHT) {
        x = at.x;
        anchor = "end";
    }
    AppendAttribute(m_body, "x", x);
    // SVG places text by its baseline, not by the top of its cell: a top of 20 with an ascent of
    // 12 gives y 32.
    AppendAttribute(m_body, "y", cell.top + cell.ascent);
    if (anchor != nullptr) {
        m_body += " text-anchor=\"";
        m_body += anchor;
        m_body += '"';
    }
    // Black is the default fill, so it is left out.
    if (m_textColor != Rgb(0, 0, 0)) {
        m_body += " fill=\"";
        AppendColor(m_body, m_textColor);
        m_body += '"';
    }
    // Our advances are whole pixels; spacing the letters out keeps the string as wide as
    // measured, as the other backends draw it.
    if (cell.units.size() > 1) {
        const double exact = m_measure->ExactWidth(cell);
        // The difference is shared among all units, not the gaps between them, since
        // letter-spacing also follows the last character. A measured width of 70 against an exact
        // 68.6 over 10 units gives 0.14.
        const double spacing =
            (static_cast<double>(cell.width) - exact) / static_cast<double>(cell.units.size());
        // Anything smaller would round to 0.00 in two decimals.
        if (std::abs(spacing) >= 0.005) {
            m_body += " letter-spacing=\"";
            AppendFixed(m_body, spacing);
            m_body += '"';
        }
    }
    if (clipped) {
        m_body += " clip-path=\"url(#";
        m_body += clipId;
        m_body += ")\"";
    }
    m_body += '>';
    AppendEscaped(m_body, cell.units);
    m_body += "</text>\n";
}

TextMetrics SvgSurface::GetTextMetrics() {
    return m_measure->Metrics();
}

Size SvgSurface::GetTextExtent(std::string_view text) {
    return m_measure->Extent(text);
}

std::string SvgSurface::UniqueId(std::string_view name) {
    // Read as the drawn text is, so that a Latin-1 name gets the id its text shows.
    std::u16string decoded;
    DecodeUtf16Into(name, decoded);
    std::string id;
    id.reserve(name.size() + 4);
    // A name must not start with a digit, '-' or '.' (an escape starts with '_').
    if (decoded.empty() || (IsNameChar(decoded.front()) && !IsNameStart(decoded.front()))) {
        // An empty name becomes "_" and "2nd" becomes "_2nd".
        id += '_';
    }
    for (const char16_t c : decoded) {
        if (IsNameChar(c)) {
            // The characters let through are ASCII, so the cast loses nothing.
            id += static_cast<char>(c);
        } else {
            // As drawing programs write names that XML does not allow: _xHH_.
            char hex[8];
            // The digits are lower case and not padded, so "a b" becomes "a_x20_b". A character
            // above U+FFFF is written as two escapes, one for each surrogate.
            const auto end = std::to_chars(hex, hex + sizeof hex, static_cast<unsigned>(c), 16).ptr;
            id += "_x";
            id.append(hex, end);
            id += '_';
        }
    }
    if (m_ids.insert(id).second) {
        return id;
    }
    // The first use keeps the plain id; a second "abc" becomes "abc-2", the next "abc-3". Each
    // candidate goes through the set as well, because a part may have been named "abc-2" outright.
    for (int n = 2;; ++n) {
        std::string candidate = id + '-' + std::to_string(n);
        if (m_ids.insert(candidate).second) {
            return candidate;
        }
    }
}

void SvgSurface::BeginPart(Part part, std::string_view name) {
    // Parts do not nest: a new one closes the one still open.
    if (m_covered.PartOpen()) {
        EndPart();
    }
    m_body += "<g id=\"";
    m_body += UniqueId(name);
    m_body += "\" class=\"";
    m_body += part == Part::Gene    ? "gene"
              : part == Part::Ruler ? "ruler"
              : part == Part::Tree  ? "tree"
                                    : "legend";
    m_body += "\">\n";
    // m_covered also remembers whether a part is open, so its BeginPart and EndPart must stay
    // paired with the <g> tags written here.
    m_covered.BeginPart();
}

void SvgSurface::EndPart() {
    // Without this test a call too many would write a closing tag that matches nothing.
    if (!m_covered.PartOpen()) {
        return;
    }
    m_body += "</g>\n";
    m_covered.EndPart();
}

void SvgSurface::SetShapeAttributes(std::span<const Attribute> attributes) {
    // The new list replaces the old one entirely, so an empty list clears both the attributes and
    // the tip.
    m_shapeAttributes.clear();
    m_shapeTitle.clear();
    std::u16string decoded;
    for (const Attribute& attribute : attributes) {
        DecodeUtf16Into(attribute.value, decoded);
        if (attribute.name == "title") {
            // A tip a viewer shows under the pointer: the shape's <title> child.
            AppendEscaped(m_shapeTitle, decoded);
            continue;
        }
        m_shapeAttributes += ' ';
        // The name is copied unchecked. It must be a valid XML name and differ from those the
        // shapes write themselves, such as x or fill, because a repeated attribute makes the
        // document malformed.
        m_shapeAttributes += attribute.name;
        m_shapeAttributes += "=\"";
        AppendEscaped(m_shapeAttributes, decoded);
        m_shapeAttributes += '"';
    }
}

std::string SvgSurface::Document() {
    // An open group must be closed before the </svg> below.
    EndPart();
    // The head is built last because the font rules and clip paths are complete only after
    // drawing.
    std::string head;
    head.reserve(m_styles.size() + m_clipPaths.size() + 512);
    head +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    // Both sizes must be positive; otherwise the pixel size is used. The viewBox is in pixels
    // either way, so the drawing scales to the printed size with its coordinates unchanged.
    if (m_printedWidthMm > 0 && m_printedHeightMm > 0) {
        char size[96];
        std::snprintf(size, sizeof size, " width=\"%.3fmm\" height=\"%.3fmm\"", m_printedWidthMm,
                      m_printedHeightMm);
        head += size;
    } else {
        AppendAttribute(head, "width", m_size.cx);
        AppendAttribute(head, "height", m_size.cy);
    }
    head += " viewBox=\"0 0 ";
    AppendInt(head, m_size.cx);
    head += ' ';
    AppendInt(head, m_size.cy);
    // Preserving spaces keeps runs of blanks in the text; collapsed, they would make it narrower
    // than measured.
    head += "\" xml:space=\"preserve\">\n";
    if (!m_styles.empty() || !m_clipPaths.empty()) {
        head += "<defs>\n";
        if (!m_styles.empty()) {
            // Within CDATA an '&' or '<' in a face name is not read as markup.
            head += "<style type=\"text/css\"><![CDATA[\n";
            head += m_styles;
            head += "]]></style>\n";
        }
        head += m_clipPaths;
        head += "</defs>\n";
    }
    // The body moves up in its own buffer: a long picture's text is not copied to new pages.
    m_body.insert(0, head);
    m_body += "</svg>\n";
    // A plain return would copy a member, so the move is spelled out; afterwards the body can no
    // longer be relied on.
    return std::move(m_body);
}

}  // namespace qv::drawing
