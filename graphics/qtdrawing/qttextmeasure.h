#pragma once

#include <array>
#include <memory>

#include <QFontMetricsF>

#include "qtdrawing/textlayout.h"
#include "drawing/textmeasure.h"
#include "qtdrawing/textmeasurer.h"

namespace qv::drawing {

// Text measured in the installed fonts the font mapper picks, as the window and the Qt
// backends measure it.
class QtTextMeasure final : public TextMeasure {
public:
    QtTextMeasure();

    void SetFont(const Font& font) override;
    const Font& LogicalFont() const override { return m_measurer.LogicalFont(); }
    TextMetrics Metrics() const override { return m_measurer.Metrics(); }
    Size Extent(std::string_view text) const override { return m_measurer.Extent(text); }
    void Lay(std::string_view text, Point at, unsigned align, TextRun& run) const override;
    double ExactWidth(const TextRun& run) const override;
    FaceDescription Face() const override;

private:
    // The unrounded advance of a number's unit (a digit or '.') followed by second (none: 0),
    // kept for the font measured.
    double NumberPairAdvance(char16_t first, char16_t second) const;

    TextMeasurer m_measurer;
    QFontMetricsF m_exactMetrics;  // unrounded advances of the font measured
    mutable TextLayout m_layout;   // kept for its storage
    // Rows: the digits and '.'; columns: nothing after, then the digits and '.' after. NaN:
    // not measured yet.
    mutable std::array<std::array<double, 12>, 11> m_numberAdvances{};
};

class QtTextMeasureSource final : public TextMeasureSource {
public:
    std::unique_ptr<TextMeasure> NewMeasure() const override {
        return std::make_unique<QtTextMeasure>();
    }
};

}  // namespace qv::drawing
