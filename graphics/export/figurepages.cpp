#include "export/figurepages.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QPagedPaintDevice>
#include <QPainter>

#include "diagram/diagramrenderer.h"
#include "family/familypanel.h"

namespace qv {

FigurePages FigurePages::For(const FigureSource& source, int pageWidth, int pageHeight) {
    FigurePages pages;
    const std::size_t genes = source.genes.size();
    if (genes == 0 || !source.layout.HasDrawing() || pageWidth <= 0 || pageHeight <= 0) {
        pages.pageCount = 0;
        return pages;
    }
    const Size whole = FigureSizeOf(source);
    pages.scale = static_cast<double>(pageWidth) / std::max(1, whole.cx);
    if (source.options.family != nullptr) {
        // A family figure's tree and features go with all of its rows (by their place in
        // it): one page, the whole figure fitted to it.
        pages.scale =
            std::min(pages.scale, static_cast<double>(pageHeight) / std::max(1, whole.cy));
        pages.rowsPerPage = static_cast<int>(std::min<std::size_t>(genes, INT_MAX));
        pages.pageCount = 1;
        return pages;
    }
    const RenderMeasures m =
        RenderMeasures::Of(source.layout, source.settings.m_fScale, source.nameFont, 96);
    // What every page has besides its rows: the top ruler above the first row, and below the
    // last one the bottom ruler (with the legend's band).
    const std::int64_t rows = std::int64_t{m.pitch} * static_cast<std::int64_t>(genes);
    const std::int64_t frame = whole.cy - rows;
    const double pageRows = (pageHeight / pages.scale - static_cast<double>(frame)) / m.pitch;
    pages.rowsPerPage = std::max(1, static_cast<int>(std::floor(pageRows)));
    pages.pageCount = static_cast<int>((genes + pages.rowsPerPage - 1) / pages.rowsPerPage);
    return pages;
}

int PaintFigurePages(QPainter& painter, QPagedPaintDevice& device, const FigureSource& source,
                     RenderProgress* progress) {
    const FigurePages pages = FigurePages::For(source, device.width(), device.height());
    if (pages.pageCount == 0) {
        return 0;
    }
    // Every page keeps the whole diagram's layout (ruler length, name column), so that the
    // pages line up with each other.
    const DiagramLayout layout = FigureLayoutOf(source);
    const std::size_t perPage = static_cast<std::size_t>(pages.rowsPerPage);
    for (int page = 0; page < pages.pageCount; ++page) {
        if (page > 0 && !device.newPage()) {
            return page;
        }
        const std::size_t first = static_cast<std::size_t>(page) * perPage;
        const std::size_t last = std::min(source.genes.size(), first + perPage);
        GeneArray rows(source.genes.begin() + static_cast<std::ptrdiff_t>(first),
                       source.genes.begin() + static_cast<std::ptrdiff_t>(last));
        RenderOptions options = source.options;
        family::FamilyPanel pagePanel;  // a family figure's: the page's subtree and features
        if (source.options.family != nullptr) {
            pagePanel = family::PanelForRows(*source.options.family, first, last);
            options.family = &pagePanel;
        }
        const FigureSource pageSource{rows, layout, source.settings, source.nameFont, options};
        // Each page's drawing is its share of the whole.
        ProgressShare share(progress, static_cast<double>(page) / pages.pageCount,
                            static_cast<double>(page + 1) / pages.pageCount);
        painter.save();
        painter.scale(pages.scale, pages.scale);
        const bool painted = PaintFigure(painter, pageSource, &share);
        painter.restore();
        if (!painted) {
            return page;
        }
    }
    return pages.pageCount;
}

}  // namespace qv
