#pragma once

#include <memory>
#include <string_view>

#include "drawing/keptstatesurface.h"
#include "drawing/textmeasure.h"

namespace qv::drawing {

// A surface that only measures: the layout steps select fonts and measure text on it, and
// whatever is drawn on it goes nowhere. Text is measured by `measure` (the tables of the
// figures' faces unless given), so a layout needs no drawing backend.
class MeasureSurface final : public KeptStateSurface {
public:
    MeasureSurface();
    explicit MeasureSurface(std::unique_ptr<TextMeasure> measure);

    Font SelectFont(const Font& font) override;

    void FillSolidRect(const Rect&, Color) override {}
    void Rectangle(const Rect&) override {}
    void MoveTo(Point) override {}
    void LineTo(Point) override {}
    void TextOut(Point, std::string_view) override {}
    void ExtTextOutClipped(Point, const Rect&, std::string_view) override {}

    TextMetrics GetTextMetrics() override { return m_measure->Metrics(); }
    Size GetTextExtent(std::string_view text) override { return m_measure->Extent(text); }
    int PixelsPerInchY() const override { return 96; }

private:
    std::unique_ptr<TextMeasure> m_measure;
};

}  // namespace qv::drawing
