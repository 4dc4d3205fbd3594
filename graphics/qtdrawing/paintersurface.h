#pragma once

#include <cstdint>
#include <string_view>

#include "drawing/keptstatesurface.h"
#include "drawing/surface.h"
#include "qtdrawing/textlayout.h"
#include "qtdrawing/textmeasurer.h"

class QPainter;

namespace qv::drawing {

// A surface that draws through a QPainter onto whatever device it paints: a PDF file (text
// stays text, in embedded subset fonts), printed pages, an image at several times the
// pixels, a high-density screen. Coordinates are the render's pixels at 96 per inch; the
// painter's transform, set by the caller, maps them to the device, and the shapes and text
// are drawn as geometry at that size (antialiased when the painter is), so they stay sharp.
//
// Shapes cover what the raster backend's pixels cover (a rectangle's columns left .. right - 1,
// one less on the right and bottom without an outline; square caps on wide pens; a thin
// line's pixels up to its end point), and text is measured and placed glyph by glyph exactly
// as there, so a picture drawn here at 1:1 lines up with the raster one. MixMode::Not inverts
// on devices that can (images) and draws nothing elsewhere.
class PainterSurface final : public KeptStateSurface {
public:
    // The painter must stay active for the surface's life; its state is saved and restored.
    explicit PainterSurface(QPainter& painter);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    Font SelectFont(const Font& font) override;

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
    void Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
              Color color);
    void DrawText(Point at, const Rect* clip, std::string_view text);

    QPainter& m_painter;
    bool m_canInvert = false;
    Point m_position;
    TextMeasurer m_measurer;
    TextLayout m_layout;  // of the text being drawn; kept for its storage
};

}  // namespace qv::drawing
