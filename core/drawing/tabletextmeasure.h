#pragma once

#include <array>
#include <memory>

#include "drawing/fonttable.h"
#include "drawing/textmeasure.h"

namespace qv::drawing {

// Text measured from the tables of the faces the figures use, without the platform's fonts:
// the program's faces map as the font mapper maps them ("Fixedsys" to DejaVu Sans Mono,
// "Arial" to Liberation Sans, "Arial Black" and "System" to DejaVu Sans), a weight of 600 or
// more takes the bold face and italic the slanted one. Sizes are scaled as the font
// rasteriser scales them (26.6 fixed point; advances unhinted), so that for these faces and
// the Latin-1 code points the measures equal the Qt measure's. A face the tables lack is
// measured as DejaVu Sans; a code point above U+00FF advances as the face's missing glyph.
class TableTextMeasure final : public TextMeasure {
public:
    TableTextMeasure();

    void SetFont(const Font& font) override;
    const Font& LogicalFont() const override { return m_font; }
    TextMetrics Metrics() const override;
    Size Extent(std::string_view text) const override;
    void Lay(std::string_view text, Point at, unsigned align, TextRun& run) const override;
    double ExactWidth(const TextRun& run) const override;
    FaceDescription Face() const override;
    // The table of the face the selected font is measured (and drawn) with.
    const FaceTable& Table() const { return *m_face; }

    // The em height in pixels the font is drawn at (always positive).
    static int PixelSize(const Font& font);

private:
    void FillAdvances(const std::u16string& units, std::vector<int>& advances) const;
    // An advance in 1/64 pixel.
    std::int64_t UnitAdvance64(char16_t unit) const;

    Font m_font;
    const FaceTable* m_face = nullptr;
    int m_weight = 400;
    int m_pixelSize = 0;
    std::int64_t m_scale = 0;  // 16.16: 1/64 pixels per font unit
    int m_ascent = 0;
    int m_descent = 0;
    mutable std::u16string m_units;  // for Extent
    mutable std::vector<int> m_advances;
};

class TableTextMeasureSource final : public TextMeasureSource {
public:
    std::unique_ptr<TextMeasure> NewMeasure() const override {
        return std::make_unique<TableTextMeasure>();
    }
};

}  // namespace qv::drawing
