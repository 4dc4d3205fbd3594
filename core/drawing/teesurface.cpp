/*
 * Drives two surfaces as one and holds no drawing state of its own. A setter returns the value the
 * first surface had before and drops the second's, so a caller that later selects the returned
 * value back puts the first surface's old state into both. The second therefore gets its own state
 * back only if the two agreed when drawing began. Text measurements come from the first surface
 * alone, and positions worked out from them are then drawn on both.
 */
#include "drawing/teesurface.h"

namespace qv::drawing {

// The first surface's old pen is kept before the second is touched, because it is the one answer
// the caller gets for both.
Pen TeeSurface::SelectPen(const Pen& pen) {
    const Pen previous = m_first.SelectPen(pen);
    m_second.SelectPen(pen);
    return previous;
}

Brush TeeSurface::SelectBrush(const Brush& brush) {
    const Brush previous = m_first.SelectBrush(brush);
    m_second.SelectBrush(brush);
    return previous;
}

Font TeeSurface::SelectFont(const Font& font) {
    Font previous = m_first.SelectFont(font);
    m_second.SelectFont(font);
    return previous;
}

unsigned TeeSurface::SetTextAlign(unsigned align) {
    const unsigned previous = m_first.SetTextAlign(align);
    m_second.SetTextAlign(align);
    return previous;
}

BkMode TeeSurface::SetBkMode(BkMode mode) {
    const BkMode previous = m_first.SetBkMode(mode);
    m_second.SetBkMode(mode);
    return previous;
}

Color TeeSurface::SetTextColor(Color color) {
    const Color previous = m_first.SetTextColor(color);
    m_second.SetTextColor(color);
    return previous;
}

Color TeeSurface::SetBkColor(Color color) {
    const Color previous = m_first.SetBkColor(color);
    m_second.SetBkColor(color);
    return previous;
}

MixMode TeeSurface::SetMixMode(MixMode mode) {
    const MixMode previous = m_first.SetMixMode(mode);
    m_second.SetMixMode(mode);
    return previous;
}

void TeeSurface::FillSolidRect(const Rect& box, Color color) {
    m_first.FillSolidRect(box, color);
    m_second.FillSolidRect(box, color);
}

void TeeSurface::Rectangle(const Rect& box) {
    m_first.Rectangle(box);
    m_second.Rectangle(box);
}

void TeeSurface::MoveTo(Point to) {
    m_first.MoveTo(to);
    m_second.MoveTo(to);
}

void TeeSurface::LineTo(Point to) {
    m_first.LineTo(to);
    m_second.LineTo(to);
}

// Both surfaces get the same view, not a copy, so the caller's text must stay alive until the
// second call returns.
void TeeSurface::TextOut(Point at, std::string_view text) {
    m_first.TextOut(at, text);
    m_second.TextOut(at, text);
}

void TeeSurface::ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) {
    m_first.ExtTextOutClipped(at, clip, text);
    m_second.ExtTextOutClipped(at, clip, text);
}

// The second surface isn't asked: one set of metrics keeps the layout, and so the calls made from
// it, the same for both.
TextMetrics TeeSurface::GetTextMetrics() {
    return m_first.GetTextMetrics();
}

Size TeeSurface::GetTextExtent(std::string_view text) {
    return m_first.GetTextExtent(text);
}

void TeeSurface::SetShapeAttributes(std::span<const Attribute> attributes) {
    m_first.SetShapeAttributes(attributes);
    m_second.SetShapeAttributes(attributes);
}

void TeeSurface::SetElementData(std::string_view attributes) {
    m_first.SetElementData(attributes);
    m_second.SetElementData(attributes);
}

void TeeSurface::BeginPart(Part part, std::string_view name) {
    m_first.BeginPart(part, name);
    m_second.BeginPart(part, name);
}

void TeeSurface::EndPart() {
    m_first.EndPart();
    m_second.EndPart();
}

}  // namespace qv::drawing
