#pragma once

#include <cstdint>
#include <vector>

#include "drawing/emfoutput.h"
#include "drawing/emfpicture.h"
#include "drawing/referencedevice.h"
#include "drawing/surface.h"
#include "qtdrawing/textlayout.h"
#include "qtdrawing/textmeasurer.h"

namespace qv::drawing {

// A surface that records what is drawn on it as an Enhanced Metafile, the stand-in for a
// metafile device context. Pixel units (MM_TEXT), origin top-left. Pens, brushes and fonts
// become metafile objects the first time a value is selected and are selected again by
// handle when the value comes back (the diagram switches between a few colours for every
// element), up to a few dozen of each kind, the least recently used deleted first. Close
// selects the stock objects back and deletes every object, so none is left selected.
// Clipped text is written with its clip rectangle and ETO_CLIPPED, and wrapped in
// SAVEDC / INTERSECTCLIPRECT / RESTOREDC so that every reader clips. FillSolidRect is written
// as readers draw it: a null pen and a solid brush around a RECTANGLE one pixel larger on the
// right and bottom (readers drop that pixel for null-pen rectangles), with the background
// colour set as the fill leaves it. Measuring gives the raster surface's numbers.
class EmfRecorder final : public Surface {
public:
    explicit EmfRecorder(ReferenceDevice device = ReferenceDevice{});
    // Records into output: the bytes go there a buffer at a time as they are recorded, the
    // header when the recording is closed; Close then returns an empty picture.
    explicit EmfRecorder(EmfOutput& output, ReferenceDevice device = ReferenceDevice{});

    // True once handing bytes to the output failed, or the recording outgrew the 4 GB a
    // metafile can count; the recording is then unusable.
    bool Failed() const { return m_bFailed; }

    // Finishes the recording and returns it: the header (with the bounds of everything drawn,
    // inclusive, and the frame from the reference device) first, the end-of-file record last
    // (when streaming, these go to the output and the picture returned is empty).
    // Afterwards the recorder is closed: drawing calls do nothing and a second Close returns
    // an empty picture.
    EmfPicture Close();
    bool IsOpen() const { return m_open; }
    const ReferenceDevice& Device() const { return m_device; }

    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    Font SelectFont(const Font& font) override;
    unsigned SetTextAlign(unsigned align) override;
    BkMode SetBkMode(BkMode mode) override;
    Color SetTextColor(Color color) override;
    Color SetBkColor(Color color) override;
    MixMode SetMixMode(MixMode mode) override;

    void FillSolidRect(const Rect& box, Color color) override;
    void Rectangle(const Rect& box) override;
    void MoveTo(Point to) override;
    void LineTo(Point to) override;
    void TextOut(Point at, std::string_view text) override;
    void ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) override;

    TextMetrics GetTextMetrics() override;
    Size GetTextExtent(std::string_view text) override;
    int PixelsPerInchY() const override { return 96; }

private:
    // A selected object: its handle-table index (0 for a stock object) and the stock id.
    template <class Value>
    struct Kept {
        Value value;
        std::uint32_t index = 0;
        std::uint64_t lastUse = 0;
    };
    struct Slot {
        std::uint32_t index = 0;
        std::uint32_t stock = 0;
        std::uint32_t Handle() const { return index != 0 ? index : stock; }
    };

    class RecordBuilder;
    // Counts a record written onto m_records and finishes it.
    void Finish(RecordBuilder& record);
    void AppendU32Record(std::uint32_t type, std::uint32_t value);
    std::uint32_t NewIndex();
    void FreeIndex(std::uint32_t index);
    // Selects `next` into `slot`'s place.
    void Select(Slot& slot, Slot next);
    // The object for a value: stock, kept from an earlier selection, or newly created.
    Slot PenObject(const Pen& pen);
    Slot BrushObject(const Brush& brush);
    Slot FontObject(const Font& font);
    // Makes room for one more object of a kind: deletes the least recently used one that is
    // not selected when the kind holds its maximum.
    template <class Value>
    void MakeRoom(std::vector<Kept<Value>>& kept, const Slot& selected);
    void WriteText(Point at, const Rect* clip, std::string_view text);
    void AddBounds(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    ReferenceDevice m_device;
    bool m_open = true;
    // Hands the records recorded so far to the output.
    void Flush();

    std::vector<std::uint8_t> m_records;  // room for the header, then every record
    EmfOutput* m_output = nullptr;        // where full buffers go, when streaming
    std::uint64_t m_handedOut = 0;        // bytes already given to the output
    bool m_bFailed = false;
    std::uint32_t m_recordCount = 0;
    std::vector<bool> m_used;  // handle-table indices in use (0 is the metafile itself)
    std::uint32_t m_handleCount = 1;
    bool m_hasBounds = false;
    Rect m_bounds;  // inclusive

    Pen m_pen;
    Brush m_brush;
    Font m_font = Font::System();
    std::vector<Kept<Pen>> m_pens;
    std::vector<Kept<Brush>> m_brushes;
    std::vector<Kept<Font>> m_fonts;
    std::uint64_t m_useClock = 0;
    Slot m_penSlot;
    Slot m_brushSlot;
    Slot m_fontSlot;
    unsigned m_align = TA_LEFT | TA_TOP;
    BkMode m_bkMode = BkMode::Opaque;
    Color m_textColor = Rgb(0, 0, 0);
    Color m_bkColor = Rgb(255, 255, 255);
    MixMode m_mixMode = MixMode::CopyPen;
    Point m_position;
    TextMeasurer m_measurer;
    TextLayout m_layout;  // of the text being written; kept for its storage
};

}  // namespace qv::drawing
