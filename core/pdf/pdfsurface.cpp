/*
 * Draws pages as PDF operators and assembles the whole file in memory. Drawing calls append text
 * to m_content, which goes to the deflater in pieces and becomes a content stream when EndPage
 * runs. Copies of the page's colours, line width and caps let unchanged settings be left out, and
 * m_covered records what has been painted so that text backgrounds are filled just where they
 * would show. Text is laid out by m_measure, while characters get numbers in the font they use, in
 * order of first use. Document comes last: it closes the page, writes the fonts, which by then
 * know their characters, and ends with the shared objects and the offset table.
 */
#include "pdf/pdfsurface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "drawing/fonttable.h"
#include "pdf/facefiles.h"

namespace qv::pdf {

namespace {

using drawing::Color;

// Page contents are handed to zlib in pieces of this size.
constexpr std::size_t kContentPiece = 1u << 20;

void AppendInt(std::string& out, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// A number with at most `decimals` decimals, without trailing zeros.
void AppendNumber(std::string& out, double value, int decimals = 4) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    // Whole values go out as integers, which also turns minus zero into 0. What remains has a
    // nonzero decimal, so the loop below stops before it reaches the point: 0.5 is formatted as
    // "0.5000" and cut to "0.5".
    if (rounded == std::floor(rounded) && std::abs(rounded) < 1e15) {
        AppendInt(out, static_cast<std::int64_t>(rounded));
        return;
    }
    char digits[48];
    auto end =
        std::to_chars(digits, digits + sizeof digits, rounded, std::chars_format::fixed, decimals)
            .ptr;
    while (end > digits && end[-1] == '0') {
        --end;
    }
    out.append(digits, end);
}

// A coordinate in half pixels.
void AppendHalves(std::string& out, std::int64_t halves) {
    // The sign is written apart because division drops it for a lone half: -1 would give 0 for the
    // whole part, but must come out as "-0.5".
    if (halves < 0) {
        out += '-';
        halves = -halves;
    }
    AppendInt(out, halves / 2);
    if (halves % 2 != 0) {
        out += ".5";
    }
}

void AppendColor(std::string& out, Color color) {
    for (const int channel :
         {drawing::RedOf(color), drawing::GreenOf(color), drawing::BlueOf(color)}) {
        // PDF colours run from 0 to 1; a channel of 128 becomes 0.502.
        AppendNumber(out, channel / 255.0, 3);
        out += ' ';
    }
}

void AppendHex4(std::string& out, std::uint32_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(value >> shift) & 0xf];
    }
}

// UTF-16 of a code point in hex, for the Unicode map.
void AppendUtf16Hex(std::string& out, char32_t code) {
    // Code points above 0xffff need a surrogate pair: U+1F600 leaves v = 0xF600, which gives D83D
    // and DE00. A value beyond Unicode's range becomes the replacement character FFFD.
    if (code >= 0x10000 && code <= 0x10ffff) {
        const char32_t v = code - 0x10000;
        AppendHex4(out, 0xd800 + (v >> 10));
        AppendHex4(out, 0xdc00 + (v & 0x3ff));
    } else {
        AppendHex4(out, code <= 0xffff ? code : 0xfffd);
    }
}

// Characters that take no glyph: the control characters and the soft hyphen.
bool DrawsNothing(char32_t code) {
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0xad;
}

// A name as PDF names may hold it: letters, digits and a few marks.
std::string PdfName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '+') {
            name += c;
        }
    }
    return name.empty() ? std::string("Font") : name;
}

// Six capitals that tell one subset from another, from what is in it.
std::string SubsetTag(std::string_view family, const std::vector<std::uint16_t>& glyphs) {
    // An FNV-1a hash over the family and the glyph numbers in order of use. It depends on nothing
    // else, so the same text drawn in the same order gives the same tag on every run.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::uint32_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const char c : family) {
        mix(static_cast<unsigned char>(c));
    }
    for (const std::uint16_t glyph : glyphs) {
        mix(glyph & 0xff);
        mix(glyph >> 8);
    }
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

// PDF states glyph widths and font heights in thousandths of the em: 1229 units of 2048 give 600.
int Thousandths(int units, int unitsPerEm) {
    return static_cast<int>(std::lround(units * 1000.0 / unitsPerEm));
}

}  // namespace

PdfSurface::PdfSurface(int level)
    : m_level(level), m_deflater(level), m_fontSize(m_measure.Face().pixelSize) {
    // The four bytes above 127 in the second line are a comment that tells programs handling the
    // file that it is binary.
    m_file = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    // 1: the catalogue, 2: the page tree, 3: the resources every page shares, 4: the
    // document's information.
    for (int i = 0; i < 4; ++i) {
        // These must be the first numbers given out, because the references to them are written as
        // fixed text, such as "/Parent 2 0 R" in EndPage.
        Reserve();
    }
}

PdfSurface::~PdfSurface() = default;

// Gives out the next object number, counted from 1, before the object exists, so that others can
// refer to it. Its offset stays 0 until BeginObject fills it in; a number that is reserved but not
// written would leave a false entry in the offset table.
int PdfSurface::Reserve() {
    m_offsets.push_back(0);
    return static_cast<int>(m_offsets.size());
}

// Records where the object starts, so it must be called directly before the object's text is
// appended to m_file, with nothing else in between.
void PdfSurface::BeginObject(int number) {
    m_offsets[static_cast<std::size_t>(number) - 1] = m_file.size();
    AppendInt(m_file, number);
    m_file += " 0 obj\n";
}

// The dictionary argument is the inner entries alone, with a leading space. /Length counts just
// the data: the line break before "endstream" is not part of it.
void PdfSurface::WriteStream(int number, std::string_view dictionary, std::string_view data) {
    BeginObject(number);
    m_file += "<<";
    m_file += dictionary;
    m_file += " /Length ";
    AppendInt(m_file, static_cast<std::int64_t>(data.size()));
    m_file += ">>\nstream\n";
    m_file += data;
    m_file += "\nendstream\nendobj\n";
}

void PdfSurface::BeginPage(const PageGeometry& page) {
    // A page still open is finished first, so callers may start one page after another without
    // calling EndPage.
    EndPage();
    m_page = page;
    m_pageOpen = true;
    // A fresh page's graphics state.
    m_fill = m_stroke = drawing::Rgb(0, 0, 0);
    // These are the values PDF gives a new page. SetFill and SetStroke compare against them, so a
    // leftover from the last page would suppress an operator this page needs.
    m_lineWidth = 1;
    m_squareCaps = false;
    m_covered.Clear();
    // The picture's pixels, y downward, from its corner on the page.
    const double s = page.pointsPerPixel;
    // PDF measures y upward from the bottom of the page, so the y scale is negative and the origin
    // moves to the top. With a height of 792, a top of 36 and a scale of 0.75, pixel row 100 lands
    // at 792 - 36 - 75 = 681 points.
    AppendNumber(m_content, s, 8);
    m_content += " 0 0 ";
    AppendNumber(m_content, -s, 8);
    m_content += ' ';
    AppendNumber(m_content, page.leftPoints, 6);
    m_content += ' ';
    AppendNumber(m_content, page.heightPoints - page.topPoints, 6);
    m_content += " cm\n";
}

void PdfSurface::FlushContent() {
    m_deflater.Add(m_content);
    m_content.clear();
}

void PdfSurface::EndPage() {
    if (!m_pageOpen) {
        return;
    }
    m_pageOpen = false;
    // The rest of the text must reach the deflater before Finish ends the stream; Finish also
    // leaves the deflater ready for the next page.
    FlushContent();
    const std::string contents = m_deflater.Finish();
    const int contentNumber = Reserve();
    WriteStream(contentNumber, " /Filter /FlateDecode", contents);
    const int pageNumber = Reserve();
    BeginObject(pageNumber);
    m_file += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    AppendNumber(m_file, m_page.widthPoints, 4);
    m_file += ' ';
    AppendNumber(m_file, m_page.heightPoints, 4);
    m_file += "] /Resources 3 0 R /Contents ";
    AppendInt(m_file, contentNumber);
    m_file += " 0 R >>\nendobj\n";
    m_pages.push_back(pageNumber);
}

void PdfSurface::SetFill(Color color) {
    if (color != m_fill) {
        m_fill = color;
        AppendColor(m_content, color);
        m_content += "rg\n";
    }
}

void PdfSurface::SetStroke(Color color, int width, bool squareCaps) {
    if (color != m_stroke) {
        m_stroke = color;
        AppendColor(m_content, color);
        m_content += "RG\n";
    }
    if (width != m_lineWidth) {
        m_lineWidth = width;
        AppendInt(m_content, width);
        m_content += " w\n";
    }
    // 2 is PDF's projecting square cap, which extends a line by half its width at both ends; 0
    // ends it flush.
    if (squareCaps != m_squareCaps) {
        m_squareCaps = squareCaps;
        m_content += squareCaps ? "2 J\n" : "0 J\n";
    }
}

// Returns the font selected before, so that a caller can put it back. The index of the file font
// is dropped and looked up again when text is drawn: a font that is merely measured with is
// neither searched for nor embedded.
drawing::Font PdfSurface::SelectFont(const drawing::Font& font) {
    drawing::Font previous = m_measure.LogicalFont();
    if (!(font == previous)) {
        m_measure.SetFont(font);
        m_selectedFont = -1;
        m_fontSize = m_measure.Face().pixelSize;
    }
    return previous;
}

void PdfSurface::Cover(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                       Color color) {
    m_covered.Add(left, top, right, bottom, color);
}

bool PdfSurface::CoversOtherThan(const Rect& cell, Color color) const {
    return m_covered.CoversOtherThan(cell, color);
}

void PdfSurface::WriteRect(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom, Color fill) {
    // Empty or reversed boxes write nothing, so callers need not test for them after shrinking a
    // box.
    if (left >= right || top >= bottom || !m_pageOpen) {
        return;
    }
    SetFill(fill);
    AppendInt(m_content, left);
    m_content += ' ';
    AppendInt(m_content, top);
    m_content += ' ';
    AppendInt(m_content, right - left);
    m_content += ' ';
    AppendInt(m_content, bottom - top);
    m_content += " re f\n";
    // What is painted is noted for CoversOtherThan, by which later opaque text decides whether its
    // background must be filled.
    Cover(left, top, right, bottom, fill);
    if (m_content.size() >= kContentPiece) {
        FlushContent();
    }
}

void PdfSurface::FillSolidRect(const Rect& box, Color color) {
    const Rect r = Normalized(box);
    WriteRect(r.left, r.top, r.right, r.bottom, color);
    // The colour stays as the background colour for the opaque text that follows, even when the
    // box was empty.
    m_bkColor = color;
}

void PdfSurface::Rectangle(const Rect& box) {
    const Rect r = Normalized(box);
    if (m_mixMode == drawing::MixMode::Not || !m_pageOpen) {
        return;
    }
    const bool filled = m_brush.style == drawing::Brush::Style::Solid;
    if (m_pen.style == drawing::Pen::Style::Null) {
        if (filled) {
            // Without a pen the fill stops one pixel short at the right and the bottom: a box from
            // 10 to 20 is filled from 10 to 19.
            WriteRect(r.left, r.top, std::int64_t{r.right} - 1, std::int64_t{r.bottom} - 1,
                      m_brush.color);
        }
        return;
    }
    if (r.left == r.right || r.top == r.bottom) {
        return;
    }
    const OutlineBand outline = OutlineBandOf(r, m_pen.width);
    const auto [left, top, right, bottom, w] = outline;
    // When the outline has the fill's colour, or its band leaves no inside, a single filled box
    // gives the same picture as a fill and a stroke.
    if ((filled && m_brush.color == m_pen.color) || outline.IsSolid()) {
        WriteRect(left, top, right, bottom, m_pen.color);
        return;
    }
    // An outline of another colour: the stroke runs along the middle of the band.
    if (filled) {
        SetFill(m_brush.color);
    }
    SetStroke(m_pen.color, w, false);
    // PDF centres a stroke on its path, so the path is set in by half the width. A band from 10 to
    // 20 with width 3 has its path from 11.5 to 18.5, and the stroke then covers 10 to 20 exactly.
    // Counting in halves keeps this in integers.
    AppendHalves(m_content, 2 * left + w);
    m_content += ' ';
    AppendHalves(m_content, 2 * top + w);
    m_content += ' ';
    AppendInt(m_content, right - left - w);
    m_content += ' ';
    AppendInt(m_content, bottom - top - w);
    m_content += filled ? " re B\n" : " re S\n";
    Cover(left, top, right, bottom, filled ? m_brush.color : m_pen.color);
    if (m_content.size() >= kContentPiece) {
        FlushContent();
    }
}

void PdfSurface::MoveTo(Point to) {
    m_position = to;
}

void PdfSurface::LineTo(Point to) {
    // The position moves even when nothing is drawn, since the next LineTo starts from it.
    const Point from = std::exchange(m_position, to);
    if (m_pen.style == drawing::Pen::Style::Null || m_mixMode == drawing::MixMode::Not ||
        from == to || !m_pageOpen) {
        return;
    }
    const int w = std::max(1, m_pen.width);
    // A pen width below 1 is drawn as one pixel. A one-pixel pen that is not geometric gets flush
    // ends; other pens get square caps.
    SetStroke(m_pen.color, w, m_pen.geometric || w > 1);
    // Pixel edges are whole numbers: a line of odd width runs along pixel centres.
    const std::int64_t shift = w % 2;
    // With width 1, x = 10 gives 21 halves, written as 10.5, so the stroke fills the pixel from 10
    // to 11 instead of straddling two. With width 2 the shift is 0 and the edges are whole
    // already.
    AppendHalves(m_content, 2 * std::int64_t{from.x} + shift);
    m_content += ' ';
    AppendHalves(m_content, 2 * std::int64_t{from.y} + shift);
    m_content += " m ";
    AppendHalves(m_content, 2 * std::int64_t{to.x} + shift);
    m_content += ' ';
    AppendHalves(m_content, 2 * std::int64_t{to.y} + shift);
    m_content += " l S\n";
    // Half the width, rounded up, is added around the line's box: 2 pixels for a width of 3.
    const int reach = (w + 1) / 2;
    Cover(std::int64_t{std::min(from.x, to.x)} - reach,
          std::int64_t{std::min(from.y, to.y)} - reach,
          std::int64_t{std::max(from.x, to.x)} + reach,
          std::int64_t{std::max(from.y, to.y)} + reach, m_pen.color);
    if (m_content.size() >= kContentPiece) {
        FlushContent();
    }
}

void PdfSurface::TextOut(Point at, std::string_view text) {
    WriteText(at, nullptr, text);
}

void PdfSurface::ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) {
    WriteText(at, &clip, text);
}

// Gives the file font for the selected face, adding it to m_fonts on first use. The place in
// m_fonts is remembered instead of a pointer, and it also serves as the number in the font's name,
// /F0, /F1 and so on. Null means that no file was found.
PdfSurface::FontUse* PdfSurface::SelectedFont() {
    if (m_selectedFont >= 0) {
        return &m_fonts[static_cast<std::size_t>(m_selectedFont)];
    }
    const drawing::FaceTable* table = &m_measure.Table();
    const auto known = std::find_if(m_fonts.begin(), m_fonts.end(),
                                    [table](const FontUse& use) { return use.table == table; });
    if (known != m_fonts.end()) {
        m_selectedFont = static_cast<int>(known - m_fonts.begin());
        return &*known;
    }
    std::shared_ptr<const TrueTypeFont> file = FaceFile(*table);
    if (!file) {
        // The first missing face is kept as the failure. Drawing goes on without this text, but
        // Document then returns an empty string.
        if (m_failure.empty()) {
            m_failure = std::string("no TrueType file of the face ") + table->family +
                        (table->bold ? " bold" : "") + (table->italic ? " italic" : "") +
                        " is installed";
        }
        return nullptr;
    }
    FontUse use;
    use.table = table;
    use.file = std::move(file);
    m_fonts.push_back(std::move(use));
    m_selectedFont = static_cast<int>(m_fonts.size()) - 1;
    return &m_fonts.back();
}

// Gives the character's number in this font, adding it on first use. Numbers are one more than the
// index into codes, glyphs and widths, so the three must grow together; 0 marks a slot not yet
// filled and is also the number of the missing glyph.
std::uint16_t PdfSurface::NumberOf(FontUse& font, char32_t code) {
    std::uint16_t* slot = nullptr;
    if (code < font.latin.size()) {
        slot = &font.latin[code];
    } else {
        slot = &font.others[code];
    }
    if (*slot != 0) {
        return *slot;
    }
    // Numbers are two bytes: past the last, characters draw as the missing glyph.
    if (font.codes.size() >= 0xfffe) {
        return 0;
    }
    font.codes.push_back(code);
    const std::uint16_t glyph = font.file->GlyphOf(code);
    font.glyphs.push_back(glyph);
    // Kept rounded as it will stand in the font's /W array, because WriteText must reckon with the
    // widths the reader will use.
    font.widths.push_back(Thousandths(font.file->AdvanceOf(glyph), font.file->UnitsPerEm()));
    *slot = static_cast<std::uint16_t>(font.codes.size());
    return *slot;
}

// Lays the text out, cuts its cell to the clip, paints the background if needed, and then shows
// the glyphs, correcting their positions wherever the font's widths and the measured advances
// differ.
void PdfSurface::WriteText(Point at, const Rect* clip, std::string_view text) {
    if (text.empty() || !m_pageOpen) {
        return;
    }
    m_measure.Lay(text, at, m_align, m_run);
    const drawing::TextRun& cell = m_run;
    Rect cellBox{ClampToInt(cell.left), ClampToInt(cell.top), ClampToInt(cell.Right()),
                 ClampToInt(cell.Bottom())};
    const Rect clipBox = clip != nullptr ? Normalized(*clip) : Rect{};
    if (clip != nullptr) {
        cellBox =
            Rect{std::max(cellBox.left, clipBox.left), std::max(cellBox.top, clipBox.top),
                 std::min(cellBox.right, clipBox.right), std::min(cellBox.bottom, clipBox.bottom)};
        // Text wholly outside the clip leaves nothing, neither background nor glyphs.
        if (cellBox.left >= cellBox.right || cellBox.top >= cellBox.bottom) {
            return;
        }
    }
    // The background is left out where the cell holds nothing of another colour. It must come
    // before the glyphs, which would otherwise be painted over.
    if (m_bkMode == drawing::BkMode::Opaque && CoversOtherThan(cellBox, m_bkColor)) {
        WriteRect(cellBox.left, cellBox.top, cellBox.right, cellBox.bottom, m_bkColor);
    }
    FontUse* font = SelectedFont();
    if (font == nullptr) {
        return;
    }
    // The clip operators are written just for a cell that reaches beyond the clip box; most of
    // their cost is spared when the text fits.
    const bool clipped =
        clip != nullptr && (cell.left < clipBox.left || cell.Right() > clipBox.right ||
                            cell.top < clipBox.top || cell.Bottom() > clipBox.bottom);
    // Set before the "q" below: a colour set after it would be undone by "Q", while m_fill would
    // still claim it.
    SetFill(m_textColor);
    if (clipped) {
        m_content += "q ";
        AppendInt(m_content, clipBox.left);
        m_content += ' ';
        AppendInt(m_content, clipBox.top);
        m_content += ' ';
        AppendInt(m_content, clipBox.Width());
        m_content += ' ';
        AppendInt(m_content, clipBox.Height());
        m_content += " re W n\n";
    }
    const int size = m_fontSize;
    m_content += "BT /F";
    AppendInt(m_content, m_selectedFont);
    m_content += ' ';
    AppendInt(m_content, size);
    // The page's matrix points y downward, which would turn the letters upside down, so the text
    // matrix flips y back. It places the start of the text on the baseline, which lies the ascent
    // below the cell's top.
    m_content += " Tf 1 0 0 -1 ";
    AppendInt(m_content, cell.left);
    m_content += ' ';
    AppendInt(m_content, cell.top + cell.ascent);
    m_content += " Tm [";
    // Each glyph at the measure's advance: where the font's own width would put it
    // elsewhere, a shift in thousandths of the em before it.
    double natural = 0;  // where the reader puts the next glyph, in pixels from the start
    // Where the measure puts the next glyph, in pixels from the start; the difference from natural
    // is what has to be corrected.
    std::int64_t wanted = 0;
    bool inString = false;
    const std::u16string& units = cell.units;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        std::int64_t advance = cell.advances[i];
        // A surrogate pair is one character, so its two advances are added and the second unit is
        // skipped. A surrogate without its partner goes on as it is.
        if (code >= 0xd800 && code <= 0xdbff && i + 1 < units.size() && units[i + 1] >= 0xdc00 &&
            units[i + 1] <= 0xdfff) {
            code = 0x10000 + ((code - 0xd800) << 10) + (char32_t{units[i + 1]} - 0xdc00);
            advance += cell.advances[i + 1];
            ++i;
        }
        // Nothing is shown, but the advance still counts: natural now lags behind wanted, and the
        // next glyph gets a shift that makes up the space.
        if (DrawsNothing(code)) {
            wanted += advance;
            continue;
        }
        const std::uint16_t number = NumberOf(*font, code);
        // Numbers in a TJ array move the next glyph back, so a positive shift means left. At size
        // 16, a reader at 10.2 with 10 wanted gives 0.2 * 1000 / 16 = 12.5.
        const double shift = (natural - static_cast<double>(wanted)) * 1000.0 / size;
        const double written = std::round(shift * 10.0) / 10.0;
        if (written != 0) {
            if (inString) {
                m_content += '>';
                inString = false;
            }
            AppendNumber(m_content, written, 1);
            // Takes off the shift as written, not as computed, so what rounding left over is
            // counted in the next glyph's shift and does not add up along the line.
            natural -= written * size / 1000.0;
        }
        // Glyphs that need no shift share one hex string, four digits each; a shift closes the
        // string first, as it stands between strings in the array.
        if (!inString) {
            m_content += '<';
            inString = true;
        }
        AppendHex4(m_content, number);
        // Number 0 has no entry in widths; its width is that of glyph 0, the same value WriteFont
        // gives as /DW.
        const int width = number == 0
                              ? Thousandths(font->file->AdvanceOf(0), font->file->UnitsPerEm())
                              : font->widths[number - 1u];
        natural += static_cast<double>(width) * size / 1000.0;
        wanted += advance;
    }
    if (inString) {
        m_content += '>';
    }
    m_content += "] TJ ET\n";
    if (clipped) {
        m_content += "Q\n";
    }
    if (m_content.size() >= kContentPiece) {
        FlushContent();
    }
}

drawing::TextMetrics PdfSurface::GetTextMetrics() {
    return m_measure.Metrics();
}

Size PdfSurface::GetTextExtent(std::string_view text) {
    return m_measure.Extent(text);
}

void PdfSurface::BeginPart(Part /*part*/, std::string_view /*name*/) {
    // Parts do not nest: starting one ends the one still open. The kind and name of the part do
    // not affect the file.
    if (m_covered.PartOpen()) {
        EndPart();
    }
    m_covered.BeginPart();
}

void PdfSurface::EndPart() {
    if (!m_covered.PartOpen()) {
        return;
    }
    m_covered.EndPart();
}

// Writes a used font as a composite font with six objects: the font itself, its descendant with
// the widths, the descriptor, the subset file, the map from numbers to glyphs, and the map to
// Unicode that lets text be copied and searched. It must wait until the drawing is done, since
// characters added later would be missing from all of them.
void PdfSurface::WriteFont(int number, FontUse& font) {
    const TrueTypeFont& file = *font.file;
    std::vector<std::uint16_t> subsetGlyphs;
    const std::string tag = SubsetTag(font.table->family, font.glyphs);
    std::string postScript = file.PostScriptName();
    if (postScript.empty()) {
        postScript = font.table->family;
    }
    const std::string baseName = tag + '+' + PdfName(postScript);
    const std::string subset = file.Subset(font.glyphs, subsetGlyphs, PdfName(postScript));

    // Reserved together up front, because the first objects written refer to the later ones.
    const int descendant = Reserve();
    const int descriptor = Reserve();
    const int fontFile = Reserve();
    const int glyphMap = Reserve();
    const int unicode = Reserve();

    BeginObject(number);
    m_file += "<< /Type /Font /Subtype /Type0 /BaseFont /";
    m_file += baseName;
    m_file += " /Encoding /Identity-H /DescendantFonts [";
    AppendInt(m_file, descendant);
    m_file += " 0 R] /ToUnicode ";
    AppendInt(m_file, unicode);
    m_file += " 0 R >>\nendobj\n";

    BeginObject(descendant);
    m_file += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /";
    m_file += baseName;
    m_file +=
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
        " /FontDescriptor ";
    AppendInt(m_file, descriptor);
    m_file += " 0 R /DW ";
    AppendInt(m_file, Thousandths(file.AdvanceOf(0), file.UnitsPerEm()));
    if (!font.widths.empty()) {
        // The list starts at number 1, as number 0 is served by /DW. The line breaks after 16
        // values only keep lines short.
        m_file += " /W [1 [";
        for (std::size_t i = 0; i < font.widths.size(); ++i) {
            if (i > 0) {
                m_file += i % 16 == 0 ? '\n' : ' ';
            }
            AppendInt(m_file, font.widths[i]);
        }
        m_file += "]]";
    }
    m_file += " /CIDToGIDMap ";
    AppendInt(m_file, glyphMap);
    m_file += " 0 R >>\nendobj\n";

    const int em = file.UnitsPerEm();
    const TrueTypeFont::Box box = file.BoundingBox();
    BeginObject(descriptor);
    m_file += "<< /Type /FontDescriptor /FontName /";
    m_file += baseName;
    // Symbolic, with the fixed-pitch and italic flags of the face.
    m_file += " /Flags ";
    AppendInt(m_file, 4 | (file.IsFixedPitch() ? 1 : 0) | (file.IsItalic() ? 64 : 0));
    m_file += " /FontBBox [";
    for (const int v : {box.xMin, box.yMin, box.xMax, box.yMax}) {
        AppendInt(m_file, Thousandths(v, em));
        m_file += ' ';
    }
    // The space after the last value becomes the closing bracket.
    m_file.back() = ']';
    m_file += " /ItalicAngle ";
    AppendNumber(m_file, file.ItalicAngle(), 2);
    m_file += " /Ascent ";
    AppendInt(m_file, Thousandths(file.Ascender(), em));
    m_file += " /Descent ";
    AppendInt(m_file, Thousandths(file.Descender(), em));
    m_file += " /CapHeight ";
    AppendInt(m_file, Thousandths(file.CapHeight(), em));
    m_file += " /StemV ";
    AppendInt(m_file, file.IsBold() ? 140 : 80);
    m_file += " /FontFile2 ";
    AppendInt(m_file, fontFile);
    m_file += " 0 R >>\nendobj\n";

    std::string dictionary = " /Filter /FlateDecode /Length1 ";
    // /Length1 is the size of the font before compression; WriteStream adds the compressed size as
    // /Length.
    AppendInt(dictionary, static_cast<std::int64_t>(subset.size()));
    WriteStream(fontFile, dictionary, Deflater::Compress(subset, m_level));

    // Number 0 and each character's number to its glyph in the subset.
    std::string map(2 * (subsetGlyphs.size() + 1), '\0');
    // Entries are two bytes, high byte first, so number 3 has bytes 6 and 7. The string starts as
    // zeros, which leaves number 0 at glyph 0.
    for (std::size_t i = 0; i < subsetGlyphs.size(); ++i) {
        map[2 * (i + 1)] = static_cast<char>(subsetGlyphs[i] >> 8);
        map[2 * (i + 1) + 1] = static_cast<char>(subsetGlyphs[i] & 0xff);
    }
    WriteStream(glyphMap, " /Filter /FlateDecode", Deflater::Compress(map, m_level));

    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block may hold at most 100 entries, so 250 characters go out as blocks of 100, 100
    // and 50.
    for (std::size_t first = 0; first < font.codes.size(); first += 100) {
        const std::size_t last = std::min(font.codes.size(), first + 100);
        AppendInt(cmap, static_cast<std::int64_t>(last - first));
        cmap += " beginbfchar\n";
        for (std::size_t i = first; i < last; ++i) {
            cmap += '<';
            // Must be the same number NumberOf gave the character, its index plus one, or copied
            // text would come out shifted.
            AppendHex4(cmap, static_cast<std::uint32_t>(i + 1));
            cmap += "> <";
            AppendUtf16Hex(cmap, font.codes[i]);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    WriteStream(unicode, " /Filter /FlateDecode", Deflater::Compress(cmap, m_level));
}

// Finishes the file and returns it, or returns an empty string when a face had no file. The bytes
// are moved out of the surface, so this is the last call made on it.
std::string PdfSurface::Document() {
    EndPage();
    if (!m_failure.empty()) {
        return {};
    }
    if (m_pages.empty()) {
        // A document has at least one page.
        BeginPage(PageGeometry{72, 72, 1, 0, 0});
        EndPage();
    }
    std::vector<int> fontNumbers;
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        // The order of m_fonts is kept, because the resources below name the fonts by their index
        // and the pages already use those names.
        fontNumbers.push_back(Reserve());
        WriteFont(fontNumbers.back(), m_fonts[i]);
    }
    // The objects with fixed numbers are written near the end, once the fonts and pages they list
    // are known. Readers find objects by the offset table, so their order in the file is free.
    BeginObject(3);
    m_file += "<< /Font <<";
    for (std::size_t i = 0; i < fontNumbers.size(); ++i) {
        m_file += " /F";
        AppendInt(m_file, static_cast<std::int64_t>(i));
        m_file += ' ';
        AppendInt(m_file, fontNumbers[i]);
        m_file += " 0 R";
    }
    m_file += " >> >>\nendobj\n";
    BeginObject(2);
    m_file += "<< /Type /Pages /Count ";
    AppendInt(m_file, static_cast<std::int64_t>(m_pages.size()));
    m_file += " /Kids [";
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (i > 0) {
            m_file += i % 16 == 0 ? '\n' : ' ';
        }
        AppendInt(m_file, m_pages[i]);
        m_file += " 0 R";
    }
    m_file += "] >>\nendobj\n";
    BeginObject(1);
    m_file += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    BeginObject(4);
    m_file += "<< /Creator (Quorvel) /Producer (Quorvel) >>\nendobj\n";

    const std::size_t xref = m_file.size();
    m_file += "xref\n0 ";
    // One more than the objects written, as the table begins with the entry for object 0, the head
    // of the free list.
    AppendInt(m_file, static_cast<std::int64_t>(m_offsets.size()) + 1);
    m_file += "\n0000000000 65535 f \n";
    for (const std::size_t offset : m_offsets) {
        char entry[24];
        // A table entry must be exactly 20 bytes, since readers jump to it by its number: ten
        // digits, a space, five digits, a space, "n", a space and the line break.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        m_file += entry;
    }
    m_file += "trailer\n<< /Size ";
    AppendInt(m_file, static_cast<std::int64_t>(m_offsets.size()) + 1);
    m_file += " /Root 1 0 R /Info 4 0 R >>\nstartxref\n";
    // Readers start from the end of the file and follow this offset to the table, so it is taken
    // just before "xref" is written.
    AppendInt(m_file, static_cast<std::int64_t>(xref));
    m_file += "\n%%EOF\n";
    return std::move(m_file);
}

}  // namespace qv::pdf
