/*
 * Keeps one list of entries, in call order, for the drawing and selecting calls, alongside the
 * drawing state those calls change. Stamp starts an entry from the pen, brush, font and alignment
 * in force, and the call then fills in its own arguments, so a test can read from a single entry
 * what a line or text was drawn with. Selecting calls return the previous value, which lets a
 * caller restore it afterwards. The measuring calls at the end compute from fixed cell sizes and
 * leave no entry.
 */
#include "tests/support/calllogsurface.h"

#include <utility>

namespace qv::test {

using Kind = CallLogSurface::Kind;

CallLogSurface::Call CallLogSurface::Stamp(Kind kind) const {
    Call call;
    call.kind = kind;
    call.align = m_align;
    call.pen = m_pen;
    call.brush = m_brush;
    call.font = m_font;
    return call;
}

// Returns copies, so the result stays usable after Clear or further drawing, unlike the reference
// Calls hands out.
std::vector<CallLogSurface::Call> CallLogSurface::CallsOf(Kind kind) const {
    std::vector<Call> found;
    for (const Call& call : m_calls) {
        if (call.kind == kind) {
            found.push_back(call);
        }
    }
    return found;
}

drawing::Pen CallLogSurface::SelectPen(const drawing::Pen& pen) {
    Call call = Stamp(Kind::SelectPen);
    // Stamp ran before the exchange and holds the old pen, so the entry is given the new one here.
    call.pen = pen;
    m_calls.push_back(call);
    return std::exchange(m_pen, pen);
}

drawing::Brush CallLogSurface::SelectBrush(const drawing::Brush& brush) {
    Call call = Stamp(Kind::SelectBrush);
    call.brush = brush;
    m_calls.push_back(call);
    return std::exchange(m_brush, brush);
}

drawing::Font CallLogSurface::SelectFont(const drawing::Font& font) {
    Call call = Stamp(Kind::SelectFont);
    call.font = font;
    m_calls.push_back(call);
    return std::exchange(m_font, font);
}

unsigned CallLogSurface::SetTextAlign(unsigned align) {
    Call call = Stamp(Kind::SetTextAlign);
    call.align = align;
    m_calls.push_back(call);
    return std::exchange(m_align, align);
}

drawing::BkMode CallLogSurface::SetBkMode(drawing::BkMode mode) {
    m_calls.push_back(Stamp(Kind::SetBkMode));
    return std::exchange(m_bkMode, mode);
}

drawing::Color CallLogSurface::SetTextColor(drawing::Color color) {
    Call call = Stamp(Kind::SetTextColor);
    call.color = color;
    m_calls.push_back(call);
    return std::exchange(m_textColor, color);
}

drawing::Color CallLogSurface::SetBkColor(drawing::Color color) {
    Call call = Stamp(Kind::SetBkColor);
    call.color = color;
    m_calls.push_back(call);
    return std::exchange(m_bkColor, color);
}

drawing::MixMode CallLogSurface::SetMixMode(drawing::MixMode mode) {
    m_calls.push_back(Stamp(Kind::SetMixMode));
    return std::exchange(m_mixMode, mode);
}

void CallLogSurface::FillSolidRect(const Rect& box, drawing::Color color) {
    Call call = Stamp(Kind::FillSolidRect);
    call.box = box;
    call.color = color;
    m_calls.push_back(call);
    // A fill also changes the background colour in force, so the next SetBkColor returns this
    // colour.
    m_bkColor = color;
}

void CallLogSurface::Rectangle(const Rect& box) {
    Call call = Stamp(Kind::Rectangle);
    call.box = box;
    m_calls.push_back(call);
}

void CallLogSurface::MoveTo(Point to) {
    Call call = Stamp(Kind::MoveTo);
    call.at = to;
    m_calls.push_back(call);
}

void CallLogSurface::LineTo(Point to) {
    Call call = Stamp(Kind::LineTo);
    call.at = to;
    m_calls.push_back(call);
}

void CallLogSurface::TextOut(Point at, std::string_view text) {
    Call call = Stamp(Kind::TextOut);
    call.at = at;
    // The view may point at text that is gone after the call, so the entry owns a copy.
    call.text = std::string(text);
    m_calls.push_back(call);
}

void CallLogSurface::ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) {
    Call call = Stamp(Kind::ExtTextOutClipped);
    call.at = at;
    call.box = clip;
    call.text = std::string(text);
    m_calls.push_back(call);
}

drawing::TextMetrics CallLogSurface::GetTextMetrics() {
    drawing::TextMetrics metrics;
    metrics.height = m_lineHeight;
    // Division rounds the ascent down and the descent takes the rest, so both always add up to the
    // height: 15 gives 11 and 4.
    metrics.ascent = m_lineHeight * 3 / 4;
    metrics.descent = m_lineHeight - metrics.ascent;
    metrics.externalLeading = m_externalLeading;
    metrics.aveCharWidth = m_charWidth;
    return metrics;
}

Size CallLogSurface::GetTextExtent(std::string_view text) {
    // Counts bytes, so a two-byte UTF-8 letter measures two cells.
    return Size{m_charWidth * static_cast<int>(text.size()), m_lineHeight};
}

}  // namespace qv::test
