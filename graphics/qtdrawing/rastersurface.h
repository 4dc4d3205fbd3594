#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

#include "drawing/keptstatesurface.h"
#include "drawing/surface.h"
#include "qtdrawing/textcellcache.h"
#include "qtdrawing/textlayout.h"
#include "qtdrawing/textmeasurer.h"

namespace qv::drawing {

// A surface over an image it owns (32-bit RGB), the stand-in for a memory bitmap selected
// into a memory device context. Shapes are drawn pixel-exact without antialiasing:
// - Rectangle with a one-pixel pen: outline in the pen colour on columns left .. right - 1
//   and rows top .. bottom - 1, inside filled with the brush (nothing with a null brush).
//   With a null pen the fill is one pixel smaller on the right and the bottom
//   (left .. right - 2, top .. bottom - 2), as the platform draws it.
// - Under MixMode::Not, Rectangle inverts every pixel of left .. right - 1, top .. bottom - 1.
// - One-pixel lines leave out their end point; geometric (wide) pens have square caps, so a
//   2-pixel line covers its end points and one pixel beyond the start.
// - Text: in the text colour on an opaque cell of the background colour (the text's extent
//   box at the aligned position) unless the mode is transparent; text may be antialiased.
class RasterSurface final : public KeptStateSurface {
public:
    // An image of `pixels`, filled white. The diagram point `origin` lands on image pixel
    // (0, 0), so a part of a large drawing can be rendered into a small image.
    explicit RasterSurface(Size pixels, Point origin = {0, 0});
    // Draws onto `canvas` as it is, without filling it (a caller that paints every pixel can
    // hand in an image it already has); converted to 32-bit RGB if it is in another format.
    // A null canvas makes an invalid surface.
    RasterSurface(QImage canvas, Point origin);

    // False when the image could not be made (empty or too large a size); then every drawing
    // call does nothing, and measuring still works.
    bool IsValid() const { return !m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    // Hands the image over; the surface is then invalid.
    QImage TakeImage();
    Point Origin() const { return m_origin; }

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
    void Attach();
    // A diagram-space box in image pixels, clipped to the image: columns x0 .. x1 - 1,
    // rows y0 .. y1 - 1.
    struct PixelBox {
        int x0, y0, x1, y1;
        bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
    };
    PixelBox ImageBox(int left, int top, int right, int bottom) const;
    // Image-space helpers; boxes are clipped to the image.
    void FillBox(int left, int top, int right, int bottom, Color color);
    void InvertBox(int left, int top, int right, int bottom);
    void ThinLine(Point from, Point to);
    void WideLine(Point from, Point to);
    void DrawText(Point at, std::string_view text, const Rect* clip);
    // Paints m_layout's glyphs on `target` with the cell's left edge at x and the baseline at
    // y, skipping glyphs that lie well outside it.
    void PaintGlyphs(QImage& target, std::int64_t x, double baseline) const;
    // Makes the pixels writable (a copy of the image handed out keeps what it shows) and
    // keeps their address for Row; once per drawing call, not per row.
    void Writable() { m_bits = m_image.bits(); }
    QRgb* Row(int y) { return reinterpret_cast<QRgb*>(m_bits + std::int64_t{y} * m_stride); }

    // Fonts selected so far, by id, for the text cell cache.
    static constexpr std::size_t kMaxKnownFonts = 64;

    QImage m_image;
    uchar* m_bits = nullptr;  // the image's pixels, as of the last Writable
    qsizetype m_stride = 0;
    Point m_origin;
    Point m_position;
    TextMeasurer m_measurer;
    TextLayout m_layout;  // of the text being drawn; kept for its storage
    std::vector<Font> m_knownFonts;
    int m_fontId = -1;  // the selected font's index in m_knownFonts; -1 before any
    TextCellCache m_cells;
};

}  // namespace qv::drawing
