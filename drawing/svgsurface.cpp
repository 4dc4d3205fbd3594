/*
 * Turns drawing calls into the text of an SVG document. Each call uses the selected pen, brush,
 * font, colours and modes and appends elements to m_body; text also adds one CSS class per font to
 * m_styles and, where needed, a clip box to m_clipPaths. Painted boxes and lines are remembered in
 * cover lists, which decide whether opaque text needs a background box. BeginPart and EndPart
 * group what is drawn between them and limit how far back those lists reach. Document closes an
 * open part and joins the pieces.
 */
#include "drawing/svgsurface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <QFontInfo>

#include "drawing/fontmapper.h"
#include "drawing/textdecoding.h"
#include "common/geometry.h"

namespace qv::drawing {

namespace {

// The longest 64-bit value takes 20 characters with its sign, so the buffer always suffices.
void AppendInt(std::string& out, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// A coordinate in half pixels: 2 * value / 2, written without a trailing ".0".
void AppendHalves(std::string& out, std::int64_t halves) {
    // For -5 this writes "-", then 5 / 2 = 2, then ".5", giving -2.5. The sign is written
    // separately because -1 has the whole part 0, which would lose it.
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

// to_chars ignores the locale, so the decimal sign is a point, as CSS and SVG require.
void AppendFixed(std::string& out, double value) {
    char digits[32];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr;
    out.append(digits, end);
}

// Two hex digits per channel, high half first: Rgb(0, 132, 0) becomes #008400.
void AppendColor(std::string& out, Color color) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '#';
    for (const int channel : {RedOf(color), GreenOf(color), BlueOf(color)}) {
        out += kHex[(channel >> 4) & 0xf];
        out += kHex[channel & 0xf];
    }
}

void AppendAttribute(std::string& out, const char* name, std::int64_t value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendInt(out, value);
    out += '"';
}

// Character data or an attribute value, escaped; characters XML does not allow become U+FFFD.
void AppendEscaped(std::string& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    for (const char byte : utf8) {
        // Bytes from 0x80 up belong to multi-byte characters and must pass unchanged; as a signed
        // char they would be negative and be taken for control characters.
        const auto c = static_cast<unsigned char>(byte);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    out += "\xef\xbf\xbd";
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

// Only ASCII letters count, though XML allows more. UniqueId escapes the rest, which is why its
// cast to char loses nothing.
bool IsNameStart(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsNameChar(QChar c) {
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// The family list of a font: the face measured with, the program's own name for it when that
// names a real face elsewhere (Arial), then the generic family.
std::string FamilyList(const Font& font) {
    const QFont real = FontMapper::ToQFont(font);
    const QFontInfo info(real);
    std::string families;
    const auto add = [&families](const QString& family) {
        QString cleaned = family;
        // A quote would end the quoted name early, and the other characters delimit CSS
        // declarations and rules.
        cleaned.remove(u'\'').remove(u'"').remove(u';').remove(u'{').remove(u'}');
        if (cleaned.isEmpty()) {
            return;
        }
        families += '\'';
        families += cleaned.toStdString();
        families += "',";
    };
    add(info.family());
    const QString logical = QString::fromStdString(font.face);
    if (logical.compare(info.family(), Qt::CaseInsensitive) != 0 &&
        logical.compare(QStringLiteral("Fixedsys"), Qt::CaseInsensitive) != 0 &&
        logical.compare(QStringLiteral("System"), Qt::CaseInsensitive) != 0) {
        add(logical);
    }
    families += info.fixedPitch() ? "monospace" : "sans-serif";
    return families;
}

// Right and bottom edges are exclusive, so boxes that only touch, such as columns 0..10 and
// 10..20, do not intersect.
bool Intersects(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// m_exactMetrics is built from m_measurer, so m_measurer must be declared before it in the class.
SvgSurface::SvgSurface(Size size) : m_size(size), m_exactMetrics(m_measurer.RealFont()) {
    m_body.reserve(4096);
}

// Returns the pen in use before, as the setters below do for their values, so that a caller can
// restore it.
Pen SvgSurface::SelectPen(const Pen& pen) {
    return std::exchange(m_pen, pen);
}

Brush SvgSurface::SelectBrush(const Brush& brush) {
    return std::exchange(m_brush, brush);
}

// Selecting the current font again changes nothing. Another font gets new metrics and the class
// already written for it, or -1, which makes FontClass write one at the first text.
Font SvgSurface::SelectFont(const Font& font) {
    Font previous = m_measurer.LogicalFont();
    if (!(font == previous)) {
        m_measurer.SetFont(font);
        m_exactMetrics = QFontMetricsF(m_measurer.RealFont());
        const auto known = std::find(m_fontClasses.begin(), m_fontClasses.end(), font);
        m_fontClass =
            known == m_fontClasses.end() ? -1 : static_cast<int>(known - m_fontClasses.begin());
    }
    return previous;
}

unsigned SvgSurface::SetTextAlign(unsigned align) {
    return std::exchange(m_align, align);
}

BkMode SvgSurface::SetBkMode(BkMode mode) {
    return std::exchange(m_bkMode, mode);
}

Color SvgSurface::SetTextColor(Color color) {
    return std::exchange(m_textColor, color);
}

Color SvgSurface::SetBkColor(Color color) {
    return std::exchange(m_bkColor, color);
}

MixMode SvgSurface::SetMixMode(MixMode mode) {
    return std::exchange(m_mixMode, mode);
}

// Remembers a painted box and its colour for CoversOtherThan, in the open part's list or, outside
// parts, in m_base.
void SvgSurface::Cover(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                       Color color) {
    const Covered covered{
        Rect{ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)}, color};
    (m_partOpen ? m_currentPart : m_base).push_back(covered);
}

// Looks at m_base, the previous part and the current one. It does not notice that a box was
// painted over later, so it may answer true needlessly; that costs one extra background box.
bool SvgSurface::CoversOtherThan(const Rect& cell, Color color) const {
    for (const auto* list : {&m_base, &m_previousPart, &m_currentPart}) {
        for (const Covered& covered : *list) {
            if (covered.color != color && Intersects(covered.box, cell)) {
                return true;
            }
        }
    }
    return false;
}

// Right and bottom are exclusive, and an empty box writes nothing. m_rectData is copied in as it
// stands.
void SvgSurface::WriteRect(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom, Color fill) {
    if (left >= right || top >= bottom) {
        return;
    }
    m_body += "<rect";
    AppendAttribute(m_body, "x", left);
    AppendAttribute(m_body, "y", top);
    AppendAttribute(m_body, "width", right - left);
    AppendAttribute(m_body, "height", bottom - top);
    m_body += " fill=\"";
    AppendColor(m_body, fill);
    m_body += '"';
    if (!m_rectData.empty()) {
        m_body += ' ';
        m_body += m_rectData;
    }
    m_body += "/>\n";
    Cover(left, top, right, bottom, fill);
}

void SvgSurface::FillSolidRect(const Rect& box, Color color) {
    const Rect r = Normalized(box);
    WriteRect(r.left, r.top, r.right, r.bottom, color);
    // The fill colour stays behind as the background colour, so opaque text placed on this box
    // needs no box of its own unless something else was painted there.
    m_bkColor = color;
}

// Holds attributes for the next Rectangle call alone. They must be complete, escaped XML
// attributes, because nothing here checks or escapes them.
void SvgSurface::SetElementData(std::string_view attributes) {
    m_elementData.assign(attributes);
}

// The data is taken over for this one call and cleared even if nothing gets drawn, so it cannot
// end up on a later box or a text background.
void SvgSurface::Rectangle(const Rect& box) {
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
            // Without a pen the last column and row stay unpainted: a box of (0, 0, 10, 10) gives
            // a rect 9 wide and 9 high. The subtraction is done in 64 bits so that it cannot
            // overflow.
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
    m_body += "<rect x=\"";
    // SVG centres a stroke on its path, so the path is moved in by half the width. A band from 0
    // to 10 with w = 1 gives x = 0.5 and width 9, and the stroke covers 0..1 and 9..10.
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
    Cover(left, top, right, bottom, filled ? m_brush.color : m_pen.color);
}

void SvgSurface::MoveTo(Point to) {
    m_position = to;
}

void SvgSurface::LineTo(Point to) {
    // The position moves on even when nothing is drawn, so the next LineTo starts from the right
    // point.
    const Point from = std::exchange(m_position, to);
    if (m_pen.style == Pen::Style::Null || m_mixMode == MixMode::Not || from == to) {
        return;
    }
    const int w = std::max(1, m_pen.width);
    const bool wide = m_pen.geometric || w > 1;
    // Pixel edges are whole numbers: a line of odd width runs along pixel centres.
    const std::int64_t shift = w % 2;
    m_body += "<line x1=\"";
    // From (3, 5) with width 1 this gives 7 and 11 halves, so 3.5 and 5.5; with width 2 the start
    // stays at 3 and 5.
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
    if (w != 1) {
        AppendAttribute(m_body, "stroke-width", w);
    }
    // Square caps carry the line half its width past both end points; SVG's default ends stop at
    // them.
    if (wide) {
        m_body += " stroke-linecap=\"square\"";
    }
    m_body += "/>\n";
    // Rounded up, so width 1 reaches 1 pixel and width 3 reaches 2. A slanted line counts with its
    // whole bounding box.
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

// Writes the style rule at the first text in a font, so a font that is only selected or measured
// leaves none. The number is the font's index in m_fontClasses, which SelectFont uses to find it
// again.
int SvgSurface::FontClass() {
    if (m_fontClass >= 0) {
        return m_fontClass;
    }
    const Font& font = m_measurer.LogicalFont();
    m_fontClass = static_cast<int>(m_fontClasses.size());
    m_fontClasses.push_back(font);
    m_styles += ".f";
    AppendInt(m_styles, m_fontClass);
    m_styles += "{font-family:";
    m_styles += FamilyList(font);
    m_styles += ";font-size:";
    AppendInt(m_styles, FontMapper::PixelSize(font));
    m_styles += "px;font-weight:";
    AppendInt(m_styles, m_measurer.RealFont().weight());
    if (font.italic) {
        m_styles += ";font-style:italic";
    }
    if (font.underline || font.strikeOut) {
        // Both decorations must share one property, since a second text-decoration would replace
        // the first.
        m_styles += ";text-decoration:";
        m_styles += font.underline ? "underline" : "";
        m_styles += font.underline && font.strikeOut ? " " : "";
        m_styles += font.strikeOut ? "line-through" : "";
    }
    m_styles += "}\n";
    return m_fontClass;
}

// Lays the text out, drops it if the clip box leaves nothing, then writes background, clip path
// and text. The background must come before the text because SVG paints in document order.
void SvgSurface::WriteText(Point at, const Rect* clip, std::string_view text) {
    if (text.empty()) {
        return;
    }
    m_measurer.Lay(text, at, m_align, m_layout);
    const TextLayout& cell = m_layout;
    Rect cellBox{ClampToInt(cell.left), ClampToInt(cell.top), ClampToInt(cell.Right()),
                 ClampToInt(cell.Bottom())};
    const Rect clipBox = clip != nullptr ? Normalized(*clip) : Rect{};
    if (clip != nullptr) {
        // Cutting the cell to the clip box also keeps the background from running past it.
        cellBox =
            Rect{std::max(cellBox.left, clipBox.left), std::max(cellBox.top, clipBox.top),
                 std::min(cellBox.right, clipBox.right), std::min(cellBox.bottom, clipBox.bottom)};
        if (cellBox.left >= cellBox.right || cellBox.top >= cellBox.bottom) {
            return;
        }
    }
    // Over untouched ground, or over boxes already in the background colour, an opaque cell would
    // change nothing and is left out.
    if (m_bkMode == BkMode::Opaque && CoversOtherThan(cellBox, m_bkColor)) {
        WriteRect(cellBox.left, cellBox.top, cellBox.right, cellBox.bottom, m_bkColor);
    }

    // Only a string that reaches past its clip box needs the clip path.
    const bool clipped =
        clip != nullptr && (cell.left < clipBox.left || cell.Right() > clipBox.right ||
                            cell.top < clipBox.top || cell.Bottom() > clipBox.bottom);
    std::string clipId;
    if (clipped) {
        // Going through UniqueId keeps this id apart from a part that happens to be named "clip1".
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
    // The bits of TA_RIGHT are contained in TA_CENTER, so the masked value is compared as a whole;
    // testing for the TA_RIGHT bit alone would also match centred text.
    if ((m_align & TA_CENTER) == TA_CENTER) {
        x = at.x;
        anchor = "middle";
    } else if ((m_align & TA_CENTER) == TA_RIGHT) {
        x = at.x;
        anchor = "end";
    }
    AppendAttribute(m_body, "x", x);
    // SVG places text by its baseline, so the ascent is added to the top of the cell.
    AppendAttribute(m_body, "y", cell.top + cell.ascent);
    if (anchor != nullptr) {
        m_body += " text-anchor=\"";
        m_body += anchor;
        m_body += '"';
    }
    // Black is SVG's default fill and needs no attribute.
    if (m_textColor != Rgb(0, 0, 0)) {
        m_body += " fill=\"";
        AppendColor(m_body, m_textColor);
        m_body += '"';
    }
    // Our advances are whole pixels; spacing the letters out keeps the string as wide as
    // measured, as the other backends draw it.
    if (cell.decoded.size() > 1) {
        // Four characters laid out 30 pixels wide but exactly 29.2 wide get (30 - 29.2) / 4 = 0.2
        // each. Below 0.005 the two decimals would show zero, so the attribute is left out.
        const double exact = m_exactMetrics.horizontalAdvance(cell.decoded);
        const double spacing =
            (static_cast<double>(cell.width) - exact) / static_cast<double>(cell.decoded.size());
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
    AppendEscaped(m_body, cell.decoded);
    m_body += "</text>\n";
}

TextMetrics SvgSurface::GetTextMetrics() {
    return m_measurer.Metrics();
}

// Uses the same measurer as WriteText, so sizes a caller plans with agree with the text drawn.
Size SvgSurface::GetTextExtent(std::string_view text) {
    return m_measurer.Extent(text);
}

// Turns any name into an XML id not handed out before and records it. "Gene 1" gives Gene_x20_1,
// and the same name again gives Gene_x20_1-2.
std::string SvgSurface::UniqueId(std::string_view name) {
    // Read as the drawn text is, so that a Latin-1 name gets the id its text shows.
    const QString decoded = DecodeText(name);
    std::string id;
    id.reserve(name.size() + 4);
    // A name must not start with a digit, '-' or '.' (an escape starts with '_').
    if (decoded.isEmpty() || (IsNameChar(decoded.front()) && !IsNameStart(decoded.front()))) {
        // An empty name becomes "_", and "7a" becomes "_7a".
        id += '_';
    }
    for (const QChar c : decoded) {
        if (IsNameChar(c)) {
            id += static_cast<char>(c.unicode());
        } else {
            // As drawing programs write names that XML does not allow: _xHH_.
            char hex[8];
            // A QChar is one UTF-16 unit, so four hex digits are the most; a character beyond
            // U+FFFF is written as two escapes.
            const auto end = std::to_chars(hex, hex + sizeof hex, c.unicode(), 16).ptr;
            id += "_x";
            id.append(hex, end);
            id += '_';
        }
    }
    if (m_ids.insert(id).second) {
        return id;
    }
    // Suffixed ids are recorded too, so a second "a" and a part really named "a-2" cannot share
    // one.
    for (int n = 2;; ++n) {
        std::string candidate = id + '-' + std::to_string(n);
        if (m_ids.insert(candidate).second) {
            return candidate;
        }
    }
}

// Parts do not nest: one still open is closed first, which keeps the group tags balanced.
void SvgSurface::BeginPart(Part part, std::string_view name) {
    if (m_partOpen) {
        EndPart();
    }
    m_body += "<g id=\"";
    m_body += UniqueId(name);
    m_body += "\" class=\"";
    m_body += part == Part::Gene ? "gene" : part == Part::Ruler ? "ruler" : "legend";
    m_body += "\">\n";
    m_partOpen = true;
}

void SvgSurface::EndPart() {
    if (!m_partOpen) {
        return;
    }
    m_body += "</g>\n";
    m_partOpen = false;
    // The finished part becomes the previous one and the part before it is forgotten, so the
    // background check does not slow down as parts add up.
    m_previousPart.swap(m_currentPart);
    m_currentPart.clear();
}

// The collected pieces stay in place, so drawing may go on and a later call returns the longer
// document.
std::string SvgSurface::Document() {
    EndPart();
    std::string document;
    document.reserve(m_body.size() + m_styles.size() + m_clipPaths.size() + 512);
    document +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    // The size and the viewBox agree, so one unit in the body is one pixel.
    AppendAttribute(document, "width", m_size.cx);
    AppendAttribute(document, "height", m_size.cy);
    document += " viewBox=\"0 0 ";
    AppendInt(document, m_size.cx);
    document += ' ';
    AppendInt(document, m_size.cy);
    document += "\" xml:space=\"preserve\">\n";
    if (!m_styles.empty() || !m_clipPaths.empty()) {
        document += "<defs>\n";
        if (!m_styles.empty()) {
            // Inside CDATA an "&" or "<" in a font name is not read as markup.
            document += "<style type=\"text/css\"><![CDATA[\n";
            document += m_styles;
            document += "]]></style>\n";
        }
        document += m_clipPaths;
        document += "</defs>\n";
    }
    document += m_body;
    document += "</svg>\n";
    return document;
}

}  // namespace qv::drawing
