#pragma once

#include "export/figurefiles.h"

class QPagedPaintDevice;
class QPainter;

namespace qv {

// How a diagram is cut into pages: fitted to the page width, each page holds the top ruler,
// as many whole gene rows as fit under it and the bottom ruler (and the legend, when asked).
// A family figure (a tree, features) is one page with the whole figure fitted to it.
struct FigurePages {
    double scale = 1.0;   // device pixels per diagram pixel
    int rowsPerPage = 1;  // at least one, even when a row is taller than the page
    int pageCount = 0;

    // For a page of `pageWidth` x `pageHeight` device pixels.
    static FigurePages For(const FigureSource& source, int pageWidth, int pageHeight);
};

// Paints the figure over as many pages of `device` as it needs (see FigurePages), starting on
// the page the painter is at and turning pages with the device. The painter must be active
// on the device. Returns the pages painted; 0 when there is nothing to draw. With `progress`
// set it is told how far the pages have come; when it answers false the painting stops there
// (the pages painted so far are returned).
int PaintFigurePages(QPainter& painter, QPagedPaintDevice& device, const FigureSource& source,
                     RenderProgress* progress = nullptr);

}  // namespace qv
