/*
 * Draws boxes, lines and text through a borrowed QPainter, using the pen, brush, colours and modes
 * selected at the time of each call. Rectangles and straight lines become half-open boxes that go
 * to Fill, which either paints or inverts them. Slanted lines and text go to the painter directly,
 * inside their own save and restore, so no setting leaks into the next call. Text is laid out
 * first by the same measurer that SelectFont sets and the metric queries read, so measured and
 * drawn widths agree.
 */
#include "qtdrawing/paintersurface.h"

#include <algorithm>
#include <utility>

#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include "common/geometry.h"

namespace qv::drawing {

namespace {

QColor ToQColor(Color color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

// The edges are 64-bit so that a width such as right - left cannot overflow for boxes spanning the
// int range.
QRectF Box(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    return QRectF(static_cast<double>(left), static_cast<double>(top),
                  static_cast<double>(right - left), static_cast<double>(bottom - top));
}

}  // namespace

PainterSurface::PainterSurface(QPainter& painter) : m_painter(painter) {
    m_painter.save();
    const QPaintEngine* engine = m_painter.paintEngine();
    // An inactive painter has no engine, hence the null test. Without the raster engine,
    // MixMode::Not draws nothing.
    m_canInvert = engine != nullptr && engine->type() == QPaintEngine::Raster;
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(Qt::NoBrush);
}

PainterSurface::~PainterSurface() {
    m_painter.restore();
}

Font PainterSurface::SelectFont(const Font& font) {
    Font previous = m_measurer.LogicalFont();
    if (!(font == previous)) {
        m_measurer.SetFont(font);
    }
    return previous;
}

void PainterSurface::Fill(std::int64_t left, std::int64_t top, std::int64_t right,
                          std::int64_t bottom, Color color) {
    // Callers rely on this: a box shrunk to nothing, or past it, needs no check of its own.
    if (left >= right || top >= bottom) {
        return;
    }
    if (m_mixMode == MixMode::Not) {
        if (m_canInvert) {
            m_painter.save();
            m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
            // The operation inverts what is already there and ignores the source, so black has no
            // effect on the result.
            m_painter.fillRect(Box(left, top, right, bottom), Qt::black);
            m_painter.restore();
        }
        return;
    }
    m_painter.fillRect(Box(left, top, right, bottom), ToQColor(color));
}

void PainterSurface::FillSolidRect(const Rect& box, Color color) {
    const Rect r = Normalized(box);
    // Fill would invert under MixMode::Not, but a solid rectangle is painted in any mode, so the
    // mode is swapped out for the call. The colour then stays as the background of later opaque
    // text.
    const MixMode mode = std::exchange(m_mixMode, MixMode::CopyPen);
    Fill(r.left, r.top, r.right, r.bottom, color);
    m_mixMode = mode;
    m_bkColor = color;
}

void PainterSurface::Rectangle(const Rect& box) {
    const Rect r = Normalized(box);
    if (m_mixMode == MixMode::Not) {
        Fill(r.left, r.top, r.right, r.bottom, 0);
        return;
    }
    const bool filled = m_brush.style == Brush::Style::Solid;
    if (m_pen.style == Pen::Style::Null) {
        if (filled) {
            // Widened before subtracting, so the lowest int cannot overflow. Left 10 and right 20
            // fill columns 10 to 18; left 10 and right 11 fill none.
            Fill(r.left, r.top, std::int64_t{r.right} - 1, std::int64_t{r.bottom} - 1,
                 m_brush.color);
        }
        return;
    }
    if (r.left == r.right || r.top == r.bottom) {
        return;
    }
    const OutlineBand outline = OutlineBandOf(r, m_pen.width);
    const int w = outline.width;
    const auto [left, top, right, bottom, width] = outline;
    if ((filled && m_brush.color == m_pen.color) || outline.IsSolid()) {
        Fill(left, top, right, bottom, m_pen.color);
        return;
    }
    if (filled) {
        Fill(left + w, top + w, right - w, bottom - w, m_brush.color);
    }
    // Top and bottom take the full width and the sides only the rows between, so no pixel is
    // painted twice. With a band 0..10 by 0..6 and w = 1, the top is 0..10 by 0..1 and the left
    // side 0..1 by 1..5.
    Fill(left, top, right, top + w, m_pen.color);
    Fill(left, bottom - w, right, bottom, m_pen.color);
    Fill(left, top + w, left + w, bottom - w, m_pen.color);
    Fill(right - w, top + w, right, bottom - w, m_pen.color);
}

void PainterSurface::MoveTo(Point to) {
    m_position = to;
}

void PainterSurface::LineTo(Point to) {
    // The position moves even when nothing is drawn, so the next line starts from here.
    const Point from = std::exchange(m_position, to);
    if (m_pen.style == Pen::Style::Null || from == to) {
        return;
    }
    const int w = std::max(1, m_pen.width);
    const bool wide = m_pen.geometric || w > 1;
    if (from.x == to.x || from.y == to.y) {
        // Straight lines as the boxes their pixels make.
        std::int64_t x0 = std::min(from.x, to.x), x1 = std::max(from.x, to.x);
        std::int64_t y0 = std::min(from.y, to.y), y1 = std::max(from.y, to.y);
        if (wide) {
            // For w = 3, a line from x = 10 to 20 at y = 5 covers columns 9 to 21 and rows 4 to 6.
            // An even width puts the extra pixel on the lower side: w = 4 gives rows 3 to 6.
            x0 -= w / 2, y0 -= w / 2;
            x1 += (w - 1) / 2 + 1, y1 += (w - 1) / 2 + 1;
        } else if (from.y == to.y) {
            // Every pixel but the end point.
            x0 += from.x > to.x ? 1 : 0;
            x1 += from.x > to.x ? 1 : 0;
            y1 += 1;
        } else {
            y0 += from.y > to.y ? 1 : 0;
            y1 += from.y > to.y ? 1 : 0;
            x1 += 1;
        }
        Fill(x0, y0, x1, y1, m_pen.color);
        return;
    }
    // Slanted lines bypass Fill, so the test for inverting is repeated here.
    if (m_mixMode == MixMode::Not && !m_canInvert) {
        return;
    }
    m_painter.save();
    if (m_mixMode == MixMode::Not) {
        m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    }
    QPen pen(ToQColor(m_pen.color), w, Qt::SolidLine, wide ? Qt::SquareCap : Qt::FlatCap,
             Qt::BevelJoin);
    m_painter.setPen(pen);
    // Through pixel centres, as the pixels of a line run.
    const double shift = w % 2 != 0 ? 0.5 : 0.0;
    m_painter.drawLine(QPointF(from.x + shift, from.y + shift),
                       QPointF(to.x + shift, to.y + shift));
    m_painter.restore();
}

void PainterSurface::TextOut(Point at, std::string_view text) {
    DrawText(at, nullptr, text);
}

void PainterSurface::ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) {
    DrawText(at, &clip, text);
}

void PainterSurface::DrawText(Point at, const Rect* clip, std::string_view text) {
    if (text.empty() || m_mixMode == MixMode::Not) {
        return;
    }
    m_measurer.Lay(text, at, m_align, m_layout);
    const TextLayout& cell = m_layout;
    m_painter.save();
    if (clip != nullptr) {
        const Rect c = Normalized(*clip);
        // Intersecting keeps any clip the caller has set on the painter in force.
        m_painter.setClipRect(Box(c.left, c.top, c.right, c.bottom), Qt::IntersectClip);
    }
    if (m_bkMode == BkMode::Opaque) {
        m_painter.fillRect(Box(cell.left, cell.top, cell.Right(), cell.Bottom()),
                           ToQColor(m_bkColor));
    }
    m_painter.setFont(m_measurer.RealFont());
    m_painter.setPen(ToQColor(m_textColor));
    // Glyph by glyph at the measured advances, as the raster backend draws them.
    const QString& decoded = cell.decoded;
    // The painter places text by its baseline, not by the top of the cell.
    const double baseline = static_cast<double>(cell.top + cell.ascent);
    std::int64_t x = cell.left;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        // A surrogate pair is drawn as one glyph and both its advances are added; a high surrogate
        // at the very end counts as a single unit, which keeps i + 1 in range.
        const qsizetype units = decoded.at(i).isHighSurrogate() && i + 1 < decoded.size() ? 2 : 1;
        m_painter.drawText(QPointF(static_cast<double>(x), baseline), decoded.mid(i, units));
        x += cell.advances[static_cast<std::size_t>(i)];
        if (units == 2) {
            x += cell.advances[static_cast<std::size_t>(i + 1)];
            ++i;
        }
    }
    m_painter.restore();
}

TextMetrics PainterSurface::GetTextMetrics() {
    return m_measurer.Metrics();
}

Size PainterSurface::GetTextExtent(std::string_view text) {
    return m_measurer.Extent(text);
}

}  // namespace qv::drawing
