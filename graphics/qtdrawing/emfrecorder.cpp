#include "qtdrawing/emfrecorder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include <QFont>
#include <QString>

#include "qtdrawing/fontmapper.h"
#include "drawing/thinlinepixels.h"

namespace qv::drawing {

namespace {

// Record types of the Enhanced Metafile format.
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_RECTANGLE = 43,
    EMR_LINETO = 54,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_EXTCREATEPEN = 95,
};

// Stock objects: the high bit set on the object index.
enum : std::uint32_t {
    WHITE_BRUSH = 0x80000000,
    BLACK_BRUSH = 0x80000004,
    NULL_BRUSH = 0x80000005,
    WHITE_PEN = 0x80000006,
    BLACK_PEN = 0x80000007,
    NULL_PEN = 0x80000008,
    SYSTEM_FONT = 0x8000000D,
};

constexpr std::uint32_t MM_TEXT = 1;
constexpr std::uint32_t PS_SOLID = 0;
constexpr std::uint32_t PS_ENDCAP_SQUARE = 0x00000100;
constexpr std::uint32_t PS_JOIN_BEVEL = 0x00001000;
constexpr std::uint32_t PS_GEOMETRIC = 0x00010000;
constexpr std::uint32_t BS_SOLID = 0;
constexpr std::uint32_t ETO_CLIPPED = 0x00000004;
constexpr std::uint32_t GM_COMPATIBLE = 1;
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kHeaderSize = 108;        // with the pixel format and micrometre fields
constexpr std::uint32_t kEofSize = 20;
// Objects kept per kind (pens, brushes, fonts) before the least recently used is deleted.
constexpr std::size_t kMaxKeptPerKind = 32;

}  // namespace

// One record, little-endian, padded to a multiple of four bytes, written straight onto the
// end of a byte buffer (no buffer of its own per record).
class EmfRecorder::RecordBuilder {
public:
    RecordBuilder(std::vector<std::uint8_t>& out, std::uint32_t type)
        : m_out(out), m_start(out.size()) {
        U32(type);
        U32(0);  // size, set by Finish()
    }
    void U32(std::uint32_t v) {
        const std::uint8_t bytes[4] = {
            static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        m_out.insert(m_out.end(), bytes, bytes + 4);
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U16(std::uint16_t v) {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(v),
                                       static_cast<std::uint8_t>(v >> 8)};
        m_out.insert(m_out.end(), bytes, bytes + 2);
    }
    void U8(std::uint8_t v) { m_out.push_back(v); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Point(Point p) {
        I32(p.x);
        I32(p.y);
    }
    void Box(const Rect& r) {
        I32(r.left);
        I32(r.top);
        I32(r.right);
        I32(r.bottom);
    }
    void Pad() {
        while (Offset() % 4 != 0) {
            m_out.push_back(0);
        }
    }
    std::uint32_t Offset() const { return static_cast<std::uint32_t>(m_out.size() - m_start); }
    void PutAt(std::uint32_t offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            m_out[m_start + offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    // Finishes the record: padding and size.
    void Finish() {
        Pad();
        PutAt(4, Offset());
    }

private:
    std::vector<std::uint8_t>& m_out;
    std::size_t m_start;
};

namespace {

// Pixels to 0.01 mm along one axis of the reference device.
int ToHundredthsMm(std::int64_t pixels, int micrometers, int devicePixels) {
    if (devicePixels <= 0) {
        return ClampToInt(pixels);
    }
    const double value = static_cast<double>(pixels) * micrometers / devicePixels / 10.0;
    return ClampToInt(std::llround(value));
}

}  // namespace

EmfRecorder::EmfRecorder(ReferenceDevice device)
    : m_device(device), m_used(1, true), m_measurer(Font::System()) {
    m_penSlot.stock = BLACK_PEN;
    m_brushSlot.stock = WHITE_BRUSH;
    m_fontSlot.stock = SYSTEM_FONT;
    // Room for the header, written in place by Close.
    m_records.assign(kHeaderSize, 0);
    RecordBuilder r(m_records, EMR_SETMAPMODE);
    r.U32(MM_TEXT);
    Finish(r);
}

EmfRecorder::EmfRecorder(EmfOutput& output, ReferenceDevice device) : EmfRecorder(device) {
    m_output = &output;
}

void EmfRecorder::Finish(RecordBuilder& record) {
    record.Finish();
    ++m_recordCount;
    // Whole records only, a megabyte or so at a time.
    constexpr std::size_t kFlushSize = std::size_t{1} << 20;
    if (m_output != nullptr && m_records.size() >= kFlushSize) {
        Flush();
    }
}

void EmfRecorder::Flush() {
    if (!m_bFailed && !m_output->Append(m_records)) {
        m_bFailed = true;
    }
    m_handedOut += m_records.size();
    m_records.clear();
}

void EmfRecorder::AppendU32Record(std::uint32_t type, std::uint32_t value) {
    if (!m_open) {
        return;
    }
    RecordBuilder r(m_records, type);
    r.U32(value);
    Finish(r);
}

std::uint32_t EmfRecorder::NewIndex() {
    auto free = std::find(m_used.begin() + 1, m_used.end(), false);
    const auto index = static_cast<std::uint32_t>(free - m_used.begin());
    if (free == m_used.end()) {
        m_used.push_back(true);
    } else {
        *free = true;
    }
    m_handleCount = std::max(m_handleCount, index + 1);
    return index;
}

void EmfRecorder::FreeIndex(std::uint32_t index) {
    if (index != 0 && index < m_used.size()) {
        m_used[index] = false;
    }
}

void EmfRecorder::Select(Slot& slot, Slot next) {
    AppendU32Record(EMR_SELECTOBJECT, next.Handle());
    slot = next;
}

template <class Value>
void EmfRecorder::MakeRoom(std::vector<Kept<Value>>& kept, const Slot& selected) {
    if (kept.size() < kMaxKeptPerKind) {
        return;
    }
    auto oldest = kept.end();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->index != selected.index &&
            (oldest == kept.end() || it->lastUse < oldest->lastUse)) {
            oldest = it;
        }
    }
    if (oldest != kept.end()) {
        AppendU32Record(EMR_DELETEOBJECT, oldest->index);
        FreeIndex(oldest->index);
        kept.erase(oldest);
    }
}

namespace {

// The kept object of a value, marked as just used; nullptr when there is none.
template <class Entry, class Value>
Entry* FindKept(std::vector<Entry>& kept, const Value& value, std::uint64_t now) {
    for (Entry& entry : kept) {
        if (entry.value == value) {
            entry.lastUse = now;
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

EmfRecorder::Slot EmfRecorder::PenObject(const Pen& pen) {
    Slot slot;
    if (pen.style == Pen::Style::Null) {
        slot.stock = NULL_PEN;
        return slot;
    }
    if (!pen.geometric && pen.width <= 1) {
        if (pen.color == Rgb(0, 0, 0)) {
            slot.stock = BLACK_PEN;
            return slot;
        }
        if (pen.color == Rgb(255, 255, 255)) {
            slot.stock = WHITE_PEN;
            return slot;
        }
    }
    if (const auto* kept = FindKept(m_pens, pen, ++m_useClock)) {
        slot.index = kept->index;
        return slot;
    }
    MakeRoom(m_pens, m_penSlot);
    slot.index = NewIndex();
    m_pens.push_back({pen, slot.index, m_useClock});
    if (pen.geometric) {
        RecordBuilder r(m_records, EMR_EXTCREATEPEN);
        r.U32(slot.index);
        r.U32(0);  // no brush bitmap: offBmi, cbBmi, offBits, cbBits
        r.U32(0);
        r.U32(0);
        r.U32(0);
        r.U32(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL);
        r.U32(static_cast<std::uint32_t>(std::max(1, pen.width)));
        r.U32(BS_SOLID);
        r.U32(pen.color);
        r.U32(0);  // hatch
        r.U32(0);  // no style entries
        Finish(r);
    } else {
        RecordBuilder r(m_records, EMR_CREATEPEN);
        r.U32(slot.index);
        r.U32(PS_SOLID);
        r.I32(std::max(1, pen.width));
        r.I32(0);
        r.U32(pen.color);
        Finish(r);
    }
    return slot;
}

EmfRecorder::Slot EmfRecorder::BrushObject(const Brush& brush) {
    Slot slot;
    if (brush.style == Brush::Style::Null) {
        slot.stock = NULL_BRUSH;
        return slot;
    }
    if (brush.color == Rgb(255, 255, 255)) {
        slot.stock = WHITE_BRUSH;
        return slot;
    }
    if (brush.color == Rgb(0, 0, 0)) {
        slot.stock = BLACK_BRUSH;
        return slot;
    }
    if (const auto* kept = FindKept(m_brushes, brush, ++m_useClock)) {
        slot.index = kept->index;
        return slot;
    }
    MakeRoom(m_brushes, m_brushSlot);
    slot.index = NewIndex();
    m_brushes.push_back({brush, slot.index, m_useClock});
    RecordBuilder r(m_records, EMR_CREATEBRUSHINDIRECT);
    r.U32(slot.index);
    r.U32(BS_SOLID);
    r.U32(brush.color);
    r.U32(0);  // hatch
    Finish(r);
    return slot;
}

EmfRecorder::Slot EmfRecorder::FontObject(const Font& font) {
    Slot slot;
    if (font == Font::System()) {
        slot.stock = SYSTEM_FONT;
        return slot;
    }
    if (const auto* kept = FindKept(m_fonts, font, ++m_useClock)) {
        slot.index = kept->index;
        return slot;
    }
    // The font as the reader should find it: the real family this program draws with, the
    // em height and the weight it picked, so that the picture matches the bitmap.
    const QFont real = FontMapper::ToQFont(font);
    const QString family = FontMapper::RealFamily(font);
    const bool fixed = real.styleHint() == QFont::TypeWriter || real.fixedPitch();
    MakeRoom(m_fonts, m_fontSlot);
    slot.index = NewIndex();
    m_fonts.push_back({font, slot.index, m_useClock});
    RecordBuilder r(m_records, EMR_EXTCREATEFONTINDIRECTW);
    r.U32(slot.index);
    r.I32(-FontMapper::PixelSize(font));  // lfHeight: character height
    r.I32(0);                             // lfWidth
    r.I32(0);                             // lfEscapement
    r.I32(0);                             // lfOrientation
    r.I32(static_cast<std::int32_t>(real.weight()));
    r.U8(font.italic ? 1 : 0);
    r.U8(font.underline ? 1 : 0);
    r.U8(font.strikeOut ? 1 : 0);
    r.U8(1);                    // DEFAULT_CHARSET
    r.U8(0);                    // OUT_DEFAULT_PRECIS
    r.U8(0);                    // CLIP_DEFAULT_PRECIS
    r.U8(0);                    // DEFAULT_QUALITY
    r.U8(fixed ? 0x31 : 0x22);  // FIXED_PITCH | FF_MODERN, or VARIABLE_PITCH | FF_SWISS
    for (qsizetype i = 0; i < 32; ++i) {
        // lfFaceName: 32 UTF-16 units, the last always 0.
        r.U16(i < 31 && i < family.size() ? family.at(i).unicode() : 0);
    }
    Finish(r);
    return slot;
}

Pen EmfRecorder::SelectPen(const Pen& pen) {
    Pen previous = m_pen;
    if (pen != m_pen) {
        m_pen = pen;
        if (m_open) {
            Select(m_penSlot, PenObject(pen));
        }
    }
    return previous;
}

Brush EmfRecorder::SelectBrush(const Brush& brush) {
    Brush previous = m_brush;
    if (brush != m_brush) {
        m_brush = brush;
        if (m_open) {
            Select(m_brushSlot, BrushObject(brush));
        }
    }
    return previous;
}

Font EmfRecorder::SelectFont(const Font& font) {
    Font previous = m_font;
    if (font != m_font) {
        m_font = font;
        m_measurer.SetFont(font);
        if (m_open) {
            Select(m_fontSlot, FontObject(font));
        }
    }
    return previous;
}

unsigned EmfRecorder::SetTextAlign(unsigned align) {
    // A setting that changes nothing is left out: the picture is the same, the file smaller.
    if (align != m_align) {
        AppendU32Record(EMR_SETTEXTALIGN, align);
    }
    return std::exchange(m_align, align);
}

BkMode EmfRecorder::SetBkMode(BkMode mode) {
    // A setting that changes nothing is left out: the picture is the same, the file smaller.
    if (mode != m_bkMode) {
        AppendU32Record(EMR_SETBKMODE, static_cast<std::uint32_t>(mode));
    }
    return std::exchange(m_bkMode, mode);
}

Color EmfRecorder::SetTextColor(Color color) {
    // A setting that changes nothing is left out: the picture is the same, the file smaller.
    if (color != m_textColor) {
        AppendU32Record(EMR_SETTEXTCOLOR, color);
    }
    return std::exchange(m_textColor, color);
}

Color EmfRecorder::SetBkColor(Color color) {
    // A setting that changes nothing is left out: the picture is the same, the file smaller.
    if (color != m_bkColor) {
        AppendU32Record(EMR_SETBKCOLOR, color);
    }
    return std::exchange(m_bkColor, color);
}

MixMode EmfRecorder::SetMixMode(MixMode mode) {
    // A setting that changes nothing is left out: the picture is the same, the file smaller.
    if (mode != m_mixMode) {
        AppendU32Record(EMR_SETROP2, static_cast<std::uint32_t>(mode));
    }
    return std::exchange(m_mixMode, mode);
}

void EmfRecorder::AddBounds(std::int64_t left, std::int64_t top, std::int64_t right,
                            std::int64_t bottom) {
    if (!m_open || left > right || top > bottom) {
        return;
    }
    const Rect box = ClampedRect(left, top, right, bottom);
    if (!m_hasBounds) {
        m_bounds = box;
        m_hasBounds = true;
        return;
    }
    m_bounds.left = std::min(m_bounds.left, box.left);
    m_bounds.top = std::min(m_bounds.top, box.top);
    m_bounds.right = std::max(m_bounds.right, box.right);
    m_bounds.bottom = std::max(m_bounds.bottom, box.bottom);
}

void EmfRecorder::FillSolidRect(const Rect& box, Color color) {
    m_bkColor = color;
    if (!m_open) {
        return;
    }
    AppendU32Record(EMR_SETBKCOLOR, color);
    const Rect r = Normalized(box);
    // Readers draw a filled box as a rectangle without outline, which they make one pixel
    // smaller on the right and bottom: enlarge it by that pixel.
    // The fill brush is kept like any other: the brush selected now must not be evicted.
    Slot fill = BrushObject(Brush::Solid(color));
    AppendU32Record(EMR_SELECTOBJECT, fill.Handle());
    AppendU32Record(EMR_SELECTOBJECT, NULL_PEN);
    if (m_mixMode != MixMode::CopyPen) {
        AppendU32Record(EMR_SETROP2, static_cast<std::uint32_t>(MixMode::CopyPen));
    }
    RecordBuilder rect(m_records, EMR_RECTANGLE);
    rect.Box({r.left, r.top, ClampToInt(std::int64_t{r.right} + 1),
              ClampToInt(std::int64_t{r.bottom} + 1)});
    Finish(rect);
    if (m_mixMode != MixMode::CopyPen) {
        AppendU32Record(EMR_SETROP2, static_cast<std::uint32_t>(m_mixMode));
    }
    AppendU32Record(EMR_SELECTOBJECT, m_penSlot.Handle());
    AppendU32Record(EMR_SELECTOBJECT, m_brushSlot.Handle());
    AddBounds(r.left, r.top, std::int64_t{r.right} - 1, std::int64_t{r.bottom} - 1);
}

void EmfRecorder::Rectangle(const Rect& box) {
    if (!m_open) {
        return;
    }
    RecordBuilder rect(m_records, EMR_RECTANGLE);
    rect.Box(box);
    Finish(rect);
    // The pixels the raster surface covers for the same call.
    const Rect r = Normalized(box);
    if (m_mixMode == MixMode::Not) {
        AddBounds(r.left, r.top, std::int64_t{r.right} - 1, std::int64_t{r.bottom} - 1);
    } else if (m_pen.style == Pen::Style::Null) {
        if (m_brush.style == Brush::Style::Solid) {
            AddBounds(r.left, r.top, std::int64_t{r.right} - 2, std::int64_t{r.bottom} - 2);
        }
    } else if (r.left != r.right && r.top != r.bottom) {
        const OutlineBand band = OutlineBandOf(r, m_pen.width);
        AddBounds(band.left, band.top, band.right - 1, band.bottom - 1);
    }
}

void EmfRecorder::MoveTo(Point to) {
    m_position = to;
    if (!m_open) {
        return;
    }
    RecordBuilder r(m_records, EMR_MOVETOEX);
    r.Point(to);
    Finish(r);
}

void EmfRecorder::LineTo(Point to) {
    const Point from = std::exchange(m_position, to);
    if (!m_open) {
        return;
    }
    RecordBuilder r(m_records, EMR_LINETO);
    r.Point(to);
    Finish(r);
    if (m_pen.style == Pen::Style::Null) {
        return;
    }
    if (m_pen.geometric || m_pen.width > 1) {
        // Square caps: w / 2 before the lower end, (w - 1) / 2 past the higher one.
        const int w = std::max(1, m_pen.width);
        AddBounds(std::int64_t{std::min(from.x, to.x)} - w / 2,
                  std::int64_t{std::min(from.y, to.y)} - w / 2,
                  std::int64_t{std::max(from.x, to.x)} + (w - 1) / 2,
                  std::int64_t{std::max(from.y, to.y)} + (w - 1) / 2);
        return;
    }
    // A thin line leaves out its end point: its box runs from the start to the last step.
    const ThinLinePixels line(from.x, from.y, to.x, to.y);
    if (line.steps == 0) {
        return;
    }
    std::int64_t x = 0;
    std::int64_t y = 0;
    line.At(line.steps - 1, x, y);
    AddBounds(std::min<std::int64_t>(from.x, x), std::min<std::int64_t>(from.y, y),
              std::max<std::int64_t>(from.x, x), std::max<std::int64_t>(from.y, y));
}

void EmfRecorder::TextOut(Point at, std::string_view text) {
    WriteText(at, nullptr, text);
}

void EmfRecorder::ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) {
    WriteText(at, &clip, text);
}

void EmfRecorder::WriteText(Point at, const Rect* clip, std::string_view text) {
    if (!m_open || text.empty()) {
        return;
    }
    // The text cell as the raster surface places it.
    m_measurer.Lay(text, at, m_align, m_layout);
    const QString& decoded = m_layout.decoded;
    std::int64_t left = m_layout.left;
    std::int64_t top = m_layout.top;
    std::int64_t right = m_layout.Right();
    std::int64_t bottom = m_layout.Bottom();
    if (clip != nullptr) {
        // Clipped, the cell lies within the clip box, so within the int range.
        const Rect part = Intersect(ClampedRect(left, top, right, bottom), Normalized(*clip));
        left = part.left;
        top = part.top;
        right = part.right;
        bottom = part.bottom;
    }
    const bool visible = left < right && top < bottom;
    const Rect textBounds = visible ? Rect{ClampToInt(left), ClampToInt(top), ClampToInt(right - 1),
                                           ClampToInt(bottom - 1)}
                                    : Rect{0, 0, -1, -1};

    if (clip != nullptr) {
        // Not every reader honours ETO_CLIPPED: the clip region makes them all clip.
        RecordBuilder save(m_records, EMR_SAVEDC);
        Finish(save);
        RecordBuilder intersect(m_records, EMR_INTERSECTCLIPRECT);
        intersect.Box(*clip);
        Finish(intersect);
    }

    RecordBuilder r(m_records, EMR_EXTTEXTOUTW);
    r.Box(textBounds);
    r.U32(GM_COMPATIBLE);
    // Page units (pixels) to 0.01 mm on the reference device.
    const auto scale = [](int micrometers, int pixels) {
        return pixels > 0 ? static_cast<float>(micrometers / 10.0 / pixels) : 0.0f;
    };
    r.F32(scale(m_device.micrometers.cx, m_device.pixels.cx));
    r.F32(scale(m_device.micrometers.cy, m_device.pixels.cy));
    // EMRTEXT
    r.Point(at);
    const auto count = static_cast<std::uint32_t>(decoded.size());
    r.U32(count);
    const std::uint32_t offStringAt = r.Offset();
    r.U32(0);
    r.U32(clip != nullptr ? ETO_CLIPPED : 0);
    r.Box(clip != nullptr ? *clip : Rect{0, 0, -1, -1});
    const std::uint32_t offDxAt = r.Offset();
    r.U32(0);
    r.PutAt(offStringAt, r.Offset());
    for (const QChar unit : decoded) {
        r.U16(unit.unicode());
    }
    r.Pad();
    r.PutAt(offDxAt, r.Offset());
    for (const int advance : m_layout.advances) {
        r.I32(advance);
    }
    Finish(r);

    if (clip != nullptr) {
        RecordBuilder restore(m_records, EMR_RESTOREDC);
        restore.I32(-1);
        Finish(restore);
    }
    if (visible) {
        AddBounds(textBounds.left, textBounds.top, textBounds.right, textBounds.bottom);
    }
}

TextMetrics EmfRecorder::GetTextMetrics() {
    return m_measurer.Metrics();
}

Size EmfRecorder::GetTextExtent(std::string_view text) {
    return m_measurer.Extent(text);
}

EmfPicture EmfRecorder::Close() {
    if (!m_open) {
        return EmfPicture();
    }
    // Nothing of ours stays selected: the stock objects go back in before the deletes.
    const auto restoreStock = [this](Slot& slot, std::uint32_t stock) {
        if (slot.index != 0) {
            Slot stockSlot;
            stockSlot.stock = stock;
            Select(slot, stockSlot);
        }
    };
    restoreStock(m_penSlot, BLACK_PEN);
    restoreStock(m_brushSlot, WHITE_BRUSH);
    restoreStock(m_fontSlot, SYSTEM_FONT);
    const auto deleteAll = [this](auto& kept) {
        for (const auto& entry : kept) {
            AppendU32Record(EMR_DELETEOBJECT, entry.index);
            FreeIndex(entry.index);
        }
        kept.clear();
    };
    deleteAll(m_pens);
    deleteAll(m_brushes);
    deleteAll(m_fonts);
    RecordBuilder eof(m_records, EMR_EOF);
    eof.U32(0);   // nPalEntries
    eof.U32(16);  // offPalEntries
    eof.U32(kEofSize);
    Finish(eof);

    const Rect bounds = m_hasBounds ? m_bounds : Rect{0, 0, -1, -1};
    Rect frame{0, 0, -1, -1};
    if (m_hasBounds) {
        // The frame reaches the far edge of the last pixel of the bounds.
        frame = {ToHundredthsMm(bounds.left, m_device.micrometers.cx, m_device.pixels.cx),
                 ToHundredthsMm(bounds.top, m_device.micrometers.cy, m_device.pixels.cy),
                 ToHundredthsMm(std::int64_t{bounds.right} + 1, m_device.micrometers.cx,
                                m_device.pixels.cx),
                 ToHundredthsMm(std::int64_t{bounds.bottom} + 1, m_device.micrometers.cy,
                                m_device.pixels.cy)};
    }
    std::vector<std::uint8_t> headerBytes;
    RecordBuilder header(headerBytes, EMR_HEADER);
    header.Box(bounds);
    header.Box(frame);
    header.U32(kSignature);
    header.U32(0x10000);  // nVersion
    const std::uint64_t totalBytes = m_handedOut + m_records.size();
    if (totalBytes > std::numeric_limits<std::uint32_t>::max()) {
        m_bFailed = true;
    }
    header.U32(static_cast<std::uint32_t>(totalBytes));
    header.U32(m_recordCount + 1);  // the header counts itself
    header.U16(static_cast<std::uint16_t>(std::min<std::uint32_t>(m_handleCount, 0xffff)));
    header.U16(0);  // reserved
    header.U32(0);  // nDescription
    header.U32(0);  // offDescription
    header.U32(0);  // nPalEntries
    header.I32(m_device.pixels.cx);
    header.I32(m_device.pixels.cy);
    header.I32(m_device.millimeters.cx);
    header.I32(m_device.millimeters.cy);
    header.U32(0);  // cbPixelFormat
    header.U32(0);  // offPixelFormat
    header.U32(0);  // bOpenGL
    header.I32(m_device.micrometers.cx);
    header.I32(m_device.micrometers.cy);
    header.Finish();
    m_open = false;
    if (m_output != nullptr) {
        Flush();
        if (!m_bFailed && !m_output->WriteHeader(headerBytes)) {
            m_bFailed = true;
        }
        m_records = {};
        return EmfPicture();
    }
    std::copy(headerBytes.begin(), headerBytes.end(), m_records.begin());
    std::vector<std::uint8_t> bytes = std::move(m_records);
    m_records = {};
    m_open = false;
    return EmfPicture(std::move(bytes));
}

}  // namespace qv::drawing
