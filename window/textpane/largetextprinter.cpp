#include "textpane/largetextprinter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include "common/renderprogress.h"
#include "textpane/largetextbuffer.h"

namespace qv {

namespace {

// Lines printed between two reports to the progress: cheap beside laying each out.
constexpr std::size_t kLinesPerStep = 1024;

}  // namespace

bool PrintLargeText(const LargeTextBuffer& buffer, const QFont& font, int pixelsPerInchY,
                    QPagedPaintDevice& device, RenderProgress* progress) {
    // The pane's font is sized in screen pixels: the same size in points on paper.
    QFont paperFont(font);
    if (font.pixelSize() > 0 && pixelsPerInchY > 0) {
        paperFont.setPointSizeF(font.pixelSize() * 72.0 / pixelsPerInchY);
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        return true;
    }
    const QFont printFont(paperFont, &device);
    painter.setFont(printFont);
    const qreal width = device.width();
    const qreal height = device.height();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(8 * QFontMetricsF(printFont, &device).horizontalAdvance(u' '));

    const QPageRanges ranges = device.pageRanges();
    const int toPage = ranges.lastPage();  // 0 without ranges
    const auto printed = [&](int page) { return ranges.isEmpty() || ranges.contains(page); };
    int page = 1;
    bool anyPrinted = false;
    qreal y = 0;
    for (std::size_t index = 0; index < buffer.LineCount(); ++index) {
        if (progress != nullptr && index % kLinesPerStep == 0 &&
            !progress->Advance(index, buffer.LineCount())) {
            // A printer's job goes no further than what it was given: dropped before the
            // painter ends it.
            if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
                printer->abort();
            }
            return false;
        }
        QTextLayout layout(buffer.LineText(index), printFont, &device);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal top = 0;
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(width);
            row.setPosition(QPointF(0, top));
            top += row.height();
        }
        layout.endLayout();
        for (int k = 0; k < layout.lineCount(); ++k) {
            const QTextLine row = layout.lineAt(k);
            if (y > 0 && y + row.height() > height) {
                if (printed(page)) {
                    anyPrinted = true;
                }
                ++page;
                y = 0;
                if (toPage != 0 && page > toPage) {
                    return true;
                }
                if (printed(page) && anyPrinted) {
                    device.newPage();
                }
            }
            if (printed(page)) {
                row.draw(&painter, QPointF(0, y - row.y()));
            }
            y += row.height();
        }
    }
    return true;
}

}  // namespace qv
