/*
 * Lays out each line of the buffer in turn and places its wrapped rows down the page, carrying the
 * height used so far from one line to the next. Pages outside the printer's range are still laid
 * out, because only that tells where the wanted pages begin, but they are not drawn.
 */
#include "textpane/largetextprinter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include "textpane/largetextbuffer.h"

namespace qv {

void PrintLargeText(const LargeTextBuffer& buffer, const QFont& font, int pixelsPerInchY,
                    QPrinter& printer) {
    // The pane's font is sized in screen pixels: the same size in points on paper.
    QFont paperFont(font);
    if (font.pixelSize() > 0 && pixelsPerInchY > 0) {
        // At 96 pixels per inch, 16 pixels become 12 points. A font already sized in points has no
        // positive pixel size and is kept as it is.
        paperFont.setPointSizeF(font.pixelSize() * 72.0 / pixelsPerInchY);
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    const QFont printFont(paperFont, &printer);
    painter.setFont(printFont);
    const qreal width = printer.width();
    const qreal height = printer.height();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(8 * QFontMetricsF(printFont, &printer).horizontalAdvance(u' '));

    const int fromPage = printer.fromPage();
    const int toPage = printer.toPage();
    const auto printed = [&](int page) {
        // A bound of 0 leaves that side of the range open.
        return (fromPage == 0 || page >= fromPage) && (toPage == 0 || page <= toPage);
    };
    int page = 1;
    bool anyPrinted = false;
    qreal y = 0;
    for (std::size_t index = 0; index < buffer.LineCount(); ++index) {
        QTextLayout layout(buffer.LineText(index), printFont, &printer);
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
            // With y at 0 a row is placed even if it is taller than the page; otherwise a blank
            // page would come before it.
            if (y > 0 && y + row.height() > height) {
                if (printed(page)) {
                    anyPrinted = true;
                }
                ++page;
                y = 0;
                if (toPage != 0 && page > toPage) {
                    return;
                }
                // The painter starts on a fresh page, so the first page printed asks for none. For
                // pages 3 to 4, only the step from 3 to 4 calls newPage.
                if (printed(page) && anyPrinted) {
                    printer.newPage();
                }
            }
            if (printed(page)) {
                // draw adds the row's own position within its layout, so that is subtracted to
                // land at y.
                row.draw(&painter, QPointF(0, y - row.y()));
            }
            y += row.height();
        }
    }
}

}  // namespace qv
