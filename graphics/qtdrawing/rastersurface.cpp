#include "qtdrawing/rastersurface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <QPainter>
#include <QPen>

#include "qtdrawing/canvasimage.h"
#include "drawing/thinlinepixels.h"

namespace qv::drawing {

namespace {

constexpr int kDotsPerMeter96Dpi = 3780;

QRgb ToQRgb(Color color) {
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

QColor ToQColor(Color color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

}  // namespace

RasterSurface::RasterSurface(Size pixels, Point origin) : m_origin(origin) {
    m_image = NewCanvasImage(pixels);
    if (!m_image.isNull()) {
        m_image.fill(Qt::white);
    }
    Attach();
}

RasterSurface::RasterSurface(QImage canvas, Point origin)
    : m_image(std::move(canvas)), m_origin(origin) {
    if (!m_image.isNull() && m_image.format() != QImage::Format_RGB32) {
        m_image.convertTo(QImage::Format_RGB32);
    }
    Attach();
}

void RasterSurface::Attach() {
    if (m_image.isNull()) {
        return;
    }
    m_image.setDotsPerMeterX(kDotsPerMeter96Dpi);
    m_image.setDotsPerMeterY(kDotsPerMeter96Dpi);
    m_stride = m_image.bytesPerLine();
}

QImage RasterSurface::TakeImage() {
    QImage image = std::move(m_image);
    m_image = QImage();
    m_bits = nullptr;
    m_stride = 0;
    return image;
}

Font RasterSurface::SelectFont(const Font& font) {
    Font previous = m_measurer.LogicalFont();
    if (m_fontId >= 0 && font == m_knownFonts[static_cast<std::size_t>(m_fontId)]) {
        return previous;
    }
    m_measurer.SetFont(font);
    const auto known = std::find(m_knownFonts.begin(), m_knownFonts.end(), font);
    if (known != m_knownFonts.end()) {
        m_fontId = static_cast<int>(known - m_knownFonts.begin());
        return previous;
    }
    if (m_knownFonts.size() >= kMaxKnownFonts) {
        // Ids are about to be reused: the cells kept under them go.
        m_knownFonts.clear();
        m_cells = TextCellCache();
    }
    m_fontId = static_cast<int>(m_knownFonts.size());
    m_knownFonts.push_back(font);
    return previous;
}

RasterSurface::PixelBox RasterSurface::ImageBox(int left, int top, int right, int bottom) const {
    // Diagram to image coordinates in 64 bits, then clipped to the image.
    return {ClampToInt(std::int64_t{left} - m_origin.x, 0, m_image.width()),
            ClampToInt(std::int64_t{top} - m_origin.y, 0, m_image.height()),
            ClampToInt(std::int64_t{right} - m_origin.x, 0, m_image.width()),
            ClampToInt(std::int64_t{bottom} - m_origin.y, 0, m_image.height())};
}

void RasterSurface::FillBox(int left, int top, int right, int bottom, Color color) {
    const PixelBox box = ImageBox(left, top, right, bottom);
    if (!IsValid() || box.IsEmpty()) {
        return;
    }
    Writable();
    const QRgb rgb = ToQRgb(color);
    for (int y = box.y0; y < box.y1; ++y) {
        QRgb* line = Row(y);
        std::fill(line + box.x0, line + box.x1, rgb);
    }
}

void RasterSurface::InvertBox(int left, int top, int right, int bottom) {
    const PixelBox box = ImageBox(left, top, right, bottom);
    if (!IsValid() || box.IsEmpty()) {
        return;
    }
    Writable();
    for (int y = box.y0; y < box.y1; ++y) {
        QRgb* line = Row(y);
        for (int x = box.x0; x < box.x1; ++x) {
            line[x] ^= 0x00ffffffu;
        }
    }
}

void RasterSurface::FillSolidRect(const Rect& box, Color color) {
    const Rect r = Normalized(box);
    FillBox(r.left, r.top, r.right, r.bottom, color);
    m_bkColor = color;
}

void RasterSurface::Rectangle(const Rect& box) {
    const Rect r = Normalized(box);
    if (m_mixMode == MixMode::Not) {
        InvertBox(r.left, r.top, r.right, r.bottom);
        return;
    }
    if (m_pen.style == Pen::Style::Null) {
        // The platform leaves out the last column and row of a rectangle without outline.
        if (m_brush.style == Brush::Style::Solid) {
            FillBox(r.left, r.top, r.right - 1, r.bottom - 1, m_brush.color);
        }
        return;
    }
    if (r.left == r.right || r.top == r.bottom) {
        return;
    }
    // The outline band: one pixel for a thin pen; a wider pen straddles the edges.
    const OutlineBand band = OutlineBandOf(r, m_pen.width);
    const int w = band.width;
    const int ol = ClampToInt(band.left), ot = ClampToInt(band.top);
    const int orr = ClampToInt(band.right), ob = ClampToInt(band.bottom);
    const int il = ClampToInt(band.left + w), it = ClampToInt(band.top + w);
    const int ir = ClampToInt(band.right - w), ib = ClampToInt(band.bottom - w);
    if (il >= ir || it >= ib) {
        FillBox(ol, ot, orr, ob, m_pen.color);
        return;
    }
    if (m_brush.style == Brush::Style::Solid) {
        FillBox(il, it, ir, ib, m_brush.color);
    }
    FillBox(ol, ot, orr, it, m_pen.color);
    FillBox(ol, ib, orr, ob, m_pen.color);
    FillBox(ol, it, il, ib, m_pen.color);
    FillBox(ir, it, orr, ib, m_pen.color);
}

void RasterSurface::MoveTo(Point to) {
    m_position = to;
}

void RasterSurface::LineTo(Point to) {
    if (m_pen.style != Pen::Style::Null) {
        if (m_pen.geometric || m_pen.width > 1) {
            WideLine(m_position, to);
        } else {
            ThinLine(m_position, to);
        }
    }
    m_position = to;
}

void RasterSurface::ThinLine(Point from, Point to) {
    if (!IsValid()) {
        return;
    }
    // Only the steps whose longer-axis coordinate lies in the image are walked, so a line
    // from far away costs no more than one across it.
    const std::int64_t x0 = std::int64_t{from.x} - m_origin.x;
    const std::int64_t y0 = std::int64_t{from.y} - m_origin.y;
    const std::int64_t x1 = std::int64_t{to.x} - m_origin.x;
    const std::int64_t y1 = std::int64_t{to.y} - m_origin.y;
    const std::int64_t w = m_image.width();
    const std::int64_t h = m_image.height();
    if (std::max(x0, x1) < 0 || std::min(x0, x1) >= w || std::max(y0, y1) < 0 ||
        std::min(y0, y1) >= h) {
        return;
    }
    const ThinLinePixels line(x0, y0, x1, y1);
    const std::int64_t majorSize = line.xMajor ? w : h;
    // Steps i in [0, steps) whose longer-axis coordinate lies in [0, majorSize).
    std::int64_t first = 0;
    std::int64_t last = line.steps;  // exclusive
    if (line.sMajor > 0) {
        first = std::max<std::int64_t>(first, -line.major0);
        last = std::min<std::int64_t>(last, majorSize - line.major0);
    } else {
        first = std::max<std::int64_t>(first, line.major0 - majorSize + 1);
        last = std::min<std::int64_t>(last, line.major0 + 1);
    }
    const QRgb rgb = ToQRgb(m_pen.color);
    Writable();
    for (std::int64_t i = first; i < last; ++i) {
        std::int64_t x = 0;
        std::int64_t y = 0;
        line.At(i, x, y);
        if (x < 0 || x >= w || y < 0 || y >= h) {
            continue;
        }
        QRgb* row = Row(static_cast<int>(y));
        if (m_mixMode == MixMode::Not) {
            row[x] ^= 0x00ffffffu;
        } else {
            row[x] = rgb;
        }
    }
}

void RasterSurface::WideLine(Point from, Point to) {
    if (!IsValid()) {
        return;
    }
    const int w = std::max(1, m_pen.width);
    // Square caps: the band reaches w / 2 before the lower end and (w - 1) / 2 past the
    // higher one, and straddles the line the same way across it.
    const auto band = [w](int a, int b) {
        return std::pair<std::int64_t, std::int64_t>{
            std::int64_t{std::min(a, b)} - w / 2, std::int64_t{std::max(a, b)} + (w - 1) / 2 + 1};
    };
    if (from.x == to.x || from.y == to.y) {
        const auto [x0, x1] = band(from.x, to.x);
        const auto [y0, y1] = band(from.y, to.y);
        if (m_mixMode == MixMode::Not) {
            InvertBox(ClampToInt(x0), ClampToInt(y0), ClampToInt(x1), ClampToInt(y1));
        } else {
            FillBox(ClampToInt(x0), ClampToInt(y0), ClampToInt(x1), ClampToInt(y1), m_pen.color);
        }
        return;
    }
    // A slanted wide line (the diagram draws none): the painter's aliased stroke.
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_mixMode == MixMode::Not) {
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    }
    QPen pen(ToQColor(m_pen.color), w, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.translate(-m_origin.x, -m_origin.y);
    painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void RasterSurface::TextOut(Point at, std::string_view text) {
    DrawText(at, text, nullptr);
}

void RasterSurface::ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) {
    DrawText(at, text, &clip);
}

void RasterSurface::DrawText(Point at, std::string_view text, const Rect* clip) {
    if (!IsValid() || text.empty()) {
        return;
    }
    m_measurer.Lay(text, at, m_align, m_layout);
    const TextLayout& cell = m_layout;
    std::int64_t cellLeft = cell.left, cellTop = cell.top;
    std::int64_t cellRight = cell.Right(), cellBottom = cell.Bottom();
    if (clip != nullptr) {
        // Clipped, the cell lies within the clip box, so within the int range.
        const Rect part =
            Intersect(ClampedRect(cellLeft, cellTop, cellRight, cellBottom), Normalized(*clip));
        if (part.IsEmpty()) {
            return;
        }
        cellLeft = part.left;
        cellTop = part.top;
        cellRight = part.right;
        cellBottom = part.bottom;
    }
    // Image coordinates from here on; far-away text is skipped before it reaches the painter.
    const std::int64_t imageLeft = cellLeft - m_origin.x, imageRight = cellRight - m_origin.x;
    const std::int64_t imageTop = cellTop - m_origin.y, imageBottom = cellBottom - m_origin.y;
    if (imageRight <= 0 || imageBottom <= 0 || imageLeft >= m_image.width() ||
        imageTop >= m_image.height()) {
        return;
    }
    const int x0 = ClampToInt(imageLeft, 0, m_image.width());
    const int y0 = ClampToInt(imageTop, 0, m_image.height());
    const QRect visible(x0, y0, ClampToInt(imageRight, 0, m_image.width()) - x0,
                        ClampToInt(imageBottom, 0, m_image.height()) - y0);
    if (visible.isEmpty()) {
        return;
    }
    // Where the visible part starts inside the whole cell.
    const std::int64_t inCellX = visible.left() + std::int64_t{m_origin.x} - cell.left;
    const std::int64_t inCellY = visible.top() + std::int64_t{m_origin.y} - cell.top;

    if (m_bkMode == BkMode::Opaque && cell.width * cell.height <= TextCellCache::kMaxCellPixels) {
        // An opaque cell looks the same wherever it lands: painted once, copied after.
        Writable();
        const QImage* kept = m_cells.Find(m_fontId, text, m_textColor, m_bkColor);
        if (kept == nullptr) {
            QImage whole(static_cast<int>(cell.width), cell.height, QImage::Format_RGB32);
            whole.fill(ToQRgb(m_bkColor));
            PaintGlyphs(whole, 0, static_cast<double>(cell.ascent));
            kept = &m_cells.Keep(std::move(whole));
        }
        for (int row = 0; row < visible.height(); ++row) {
            std::memcpy(Row(visible.top() + row) + visible.left(),
                        kept->constScanLine(static_cast<int>(inCellY) + row) + 4 * inCellX,
                        4 * static_cast<std::size_t>(visible.width()));
        }
        return;
    }

    if (m_bkMode == BkMode::Opaque) {
        FillBox(static_cast<int>(visible.left() + std::int64_t{m_origin.x}),
                static_cast<int>(visible.top() + std::int64_t{m_origin.y}),
                static_cast<int>(visible.left() + std::int64_t{m_origin.x} + visible.width()),
                static_cast<int>(visible.top() + std::int64_t{m_origin.y} + visible.height()),
                m_bkColor);
    }
    // The glyphs are painted on a copy of just the visible part of the cell and copied back:
    // a painter on the whole (possibly very tall) image costs memory in proportion to it on
    // every call, and the small copy clips for free.
    QImage patch = m_image.copy(visible);
    PaintGlyphs(patch, -inCellX, static_cast<double>(cell.ascent - inCellY));
    Writable();
    for (int row = 0; row < visible.height(); ++row) {
        std::memcpy(Row(visible.top() + row) + visible.left(), patch.constScanLine(row),
                    4 * static_cast<std::size_t>(visible.width()));
    }
}

void RasterSurface::PaintGlyphs(QImage& target, std::int64_t x, double baseline) const {
    const TextLayout& cell = m_layout;
    QPainter painter(&target);
    painter.setFont(m_measurer.RealFont());
    painter.setPen(ToQColor(m_textColor));
    // One glyph at a time at the measured advances, so that the drawn text is as wide as
    // measured (and as the recorder's character spacing says).
    const QString& decoded = cell.decoded;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const int advance = cell.advances[static_cast<std::size_t>(i)];
        const qsizetype units = decoded.at(i).isHighSurrogate() && i + 1 < decoded.size() ? 2 : 1;
        if (x + advance >= -cell.height && x <= target.width() + cell.height) {
            painter.drawText(QPointF(static_cast<double>(x), baseline), decoded.mid(i, units));
        }
        x += advance;
        if (units == 2) {
            x += cell.advances[static_cast<std::size_t>(i + 1)];
            ++i;
        }
    }
}

TextMetrics RasterSurface::GetTextMetrics() {
    return m_measurer.Metrics();
}

Size RasterSurface::GetTextExtent(std::string_view text) {
    return m_measurer.Extent(text);
}

}  // namespace qv::drawing
