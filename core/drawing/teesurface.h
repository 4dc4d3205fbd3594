#pragma once

#include "drawing/surface.h"

namespace qv::drawing {

// Forwards every call to two surfaces, the first and then the second, and answers with the
// first's results; so one render reaches a bitmap and a recording call for call.
class TeeSurface final : public Surface {
public:
    TeeSurface(Surface& first, Surface& second) : m_first(first), m_second(second) {}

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
    int PixelsPerInchY() const override { return m_first.PixelsPerInchY(); }
    void BeginPart(Part part, std::string_view name) override;
    void SetElementData(std::string_view attributes) override;
    void EndPart() override;
    void SetShapeAttributes(std::span<const Attribute> attributes) override;

private:
    Surface& m_first;
    Surface& m_second;
};

}  // namespace qv::drawing
