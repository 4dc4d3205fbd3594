#pragma once

#include <utility>

#include "drawing/surface.h"

namespace qv::drawing {

// The selections a backend keeps as they are given and reads back when it draws: the pen,
// the brush, the text alignment, the background mode, the text and background colours and
// the mix mode, each set to a fresh surface's. The backends that draw from them derive from
// this; the font, which each backend measures its own way, is theirs to select.
class KeptStateSurface : public Surface {
public:
    Pen SelectPen(const Pen& pen) override { return std::exchange(m_pen, pen); }
    Brush SelectBrush(const Brush& brush) override { return std::exchange(m_brush, brush); }
    unsigned SetTextAlign(unsigned align) override { return std::exchange(m_align, align); }
    BkMode SetBkMode(BkMode mode) override { return std::exchange(m_bkMode, mode); }
    Color SetTextColor(Color color) override { return std::exchange(m_textColor, color); }
    Color SetBkColor(Color color) override { return std::exchange(m_bkColor, color); }
    MixMode SetMixMode(MixMode mode) override { return std::exchange(m_mixMode, mode); }

protected:
    Pen m_pen;
    Brush m_brush;
    unsigned m_align = TA_LEFT | TA_TOP;
    BkMode m_bkMode = BkMode::Opaque;
    Color m_textColor = Rgb(0, 0, 0);
    Color m_bkColor = Rgb(255, 255, 255);
    MixMode m_mixMode = MixMode::CopyPen;
};

}  // namespace qv::drawing
