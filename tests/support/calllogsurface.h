#pragma once

#include <string>
#include <vector>

#include "drawing/surface.h"

namespace qv::test {

// A surface that draws nothing and logs every call with its arguments, for exact checks of
// what a render asks for and in which order. Text is measured as fixed cells of
// charWidth x lineHeight pixels.
class CallLogSurface final : public drawing::Surface {
public:
    enum class Kind {
        SelectPen,
        SelectBrush,
        SelectFont,
        SetTextAlign,
        SetBkMode,
        SetTextColor,
        SetBkColor,
        SetMixMode,
        FillSolidRect,
        Rectangle,
        MoveTo,
        LineTo,
        TextOut,
        ExtTextOutClipped,
    };
    struct Call {
        Kind kind = Kind::SelectPen;
        Rect box{};                // FillSolidRect, Rectangle, ExtTextOutClipped (the clip)
        Point at{};                // MoveTo, LineTo, TextOut, ExtTextOutClipped
        std::string text;          // TextOut, ExtTextOutClipped
        unsigned align = 0;        // SetTextAlign; for text calls, the alignment in force
        drawing::Pen pen{};        // SelectPen; for Rectangle and lines, the pen in force
        drawing::Brush brush{};    // SelectBrush; for Rectangle, the brush in force
        drawing::Font font{};      // SelectFont; for text calls, the font in force
        drawing::Color color = 0;  // FillSolidRect
    };

    explicit CallLogSurface(int charWidth = 8, int lineHeight = 16, int externalLeading = 0)
        : m_charWidth(charWidth), m_lineHeight(lineHeight), m_externalLeading(externalLeading) {}

    const std::vector<Call>& Calls() const { return m_calls; }
    std::vector<Call> CallsOf(Kind kind) const;
    void Clear() { m_calls.clear(); }

    drawing::Pen SelectPen(const drawing::Pen& pen) override;
    drawing::Brush SelectBrush(const drawing::Brush& brush) override;
    drawing::Font SelectFont(const drawing::Font& font) override;
    unsigned SetTextAlign(unsigned align) override;
    drawing::BkMode SetBkMode(drawing::BkMode mode) override;
    drawing::Color SetTextColor(drawing::Color color) override;
    drawing::Color SetBkColor(drawing::Color color) override;
    drawing::MixMode SetMixMode(drawing::MixMode mode) override;

    void FillSolidRect(const Rect& box, drawing::Color color) override;
    void Rectangle(const Rect& box) override;
    void MoveTo(Point to) override;
    void LineTo(Point to) override;
    void TextOut(Point at, std::string_view text) override;
    void ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) override;

    drawing::TextMetrics GetTextMetrics() override;
    Size GetTextExtent(std::string_view text) override;
    int PixelsPerInchY() const override { return 96; }

private:
    Call Stamp(Kind kind) const;

    int m_charWidth;
    int m_lineHeight;
    int m_externalLeading;
    std::vector<Call> m_calls;
    drawing::Pen m_pen{};
    drawing::Brush m_brush{};
    drawing::Font m_font = drawing::Font::System();
    unsigned m_align = drawing::TA_LEFT | drawing::TA_TOP;
    drawing::BkMode m_bkMode = drawing::BkMode::Opaque;
    drawing::Color m_textColor = drawing::Rgb(0, 0, 0);
    drawing::Color m_bkColor = drawing::Rgb(255, 255, 255);
    drawing::MixMode m_mixMode = drawing::MixMode::CopyPen;
};

}  // namespace qv::test
