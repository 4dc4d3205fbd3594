/*
 * Fits a gene diagram to a paper request and writes it to disk. SavePaperFigure lays the figure
 * out on the grid PaperGrid picks for the format, then takes one of three routes: an SVG document,
 * a PDF cut into pages of whole rows, or SaveFigure for the rest. A paged PDF is tried with the
 * core's writer first and drawn by Qt's engine when that gives an empty document. Both ways cut
 * the genes by the same RowsPerPage and reuse the one fitted layout, so the page breaks and scale
 * agree.
 */
#include "export/paperfigure.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "diagram/diagramrenderer.h"
#include "family/familypanel.h"
#include "qtdrawing/qttextmeasure.h"
#include "qtdrawing/rastersurface.h"
#include "diagram/svgfigure.h"
#include "pdf/pdfsurface.h"
#include "export/savefiledevice.h"
#include "fileio/savefile.h"

namespace qv {

namespace {

// The resolution a PDF is drawn at (as the other figures').
constexpr int kPdfResolution = 1200;
// The SVG's share of its drawing in the progress; the rest is writing the document.
constexpr double kSvgDrawingShare = 0.9;

// Ends a write either way: a failed or stopped drawing is discarded, and only a complete one
// reaches the file's own Commit, whose result is then the answer.
bool Commit(SaveFileDevice& file, bool written) {
    if (!written) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

bool WriteSvg(const PaperFigure& figure, const GeneArray& genes, const QString& path,
              RenderProgress* progress) {
    ProgressShare drawing(progress, 0.0, kSvgDrawingShare);
    const std::string document =
        RenderSvgPaperFigure(figure, genes, drawing::QtTextMeasureSource(), &drawing);
    // An empty document means there is nothing to save; returning here comes before SaveBytes, so
    // the target has not been touched yet.
    if (document.empty()) {
        return false;
    }
    ProgressShare writing(progress, kSvgDrawingShare, 1.0);
    std::string error;
    return SaveBytes(QFile::encodeName(path).toStdString(), document, error, &writing);
}

// The rows of each page: as many whole rows as fit.
std::vector<GeneArray> PageRows(const PaperFigure& figure, const GeneArray& genes,
                                const PaperRequest& request) {
    // The loop steps by this count, so it relies on RowsPerPage giving at least 1. With 25 genes
    // and 10 per page the slices are 0-9, 10-19 and 20-24; the last page is simply shorter.
    const std::size_t perPage =
        static_cast<std::size_t>(RowsPerPage(figure, genes.size(), request));
    std::vector<GeneArray> pages;
    for (std::size_t first = 0; first < genes.size(); first += perPage) {
        const std::size_t last = std::min(genes.size(), first + perPage);
        pages.emplace_back(genes.begin() + static_cast<std::ptrdiff_t>(first),
                           genes.begin() + static_cast<std::ptrdiff_t>(last));
    }
    return pages;
}

// The pages drawn by the core's PDF writer, each exactly the paper's size in points; empty
// when a face has no installed file, nothing when the progress stopped it.
std::optional<std::string> RenderPdfPages(const PaperFigure& figure, const GeneArray& genes,
                                          const PaperRequest& request, RenderProgress* progress) {
    // The request must carry a page; SavePaperFigure checks that before it takes this route.
    const PaperPage& page = *request.page;
    constexpr double kPointsPerMm = 72.0 / 25.4;
    pdf::PdfSurface surface;
    RenderOptions options = figure.options;
    // Cleared in the copy, so that a height set for the whole figure does not reach a page holding
    // only some of its rows.
    options.canvasHeight = 0;
    const auto whole = static_cast<double>(genes.size());
    std::size_t first = 0;
    for (const GeneArray& rows : PageRows(figure, genes, request)) {
        // The geometry is in points, 72 to the inch: a 210 mm wide page becomes about 595.3, and
        // one grid pixel becomes 72 / ppi, or 0.12 at 600 ppi.
        surface.BeginPage(pdf::PageGeometry{
            page.widthMm * kPointsPerMm, page.heightMm * kPointsPerMm, 72.0 / figure.ppi,
            request.marginMm * kPointsPerMm, request.marginMm * kPointsPerMm});
        // A family figure's page: the subtree of its rows' leaves, their features.
        family::FamilyPanel pagePanel;
        // Tests the figure's own options, since the copy's pointer still refers to the previous
        // page's panel. The panel is cut by row positions in the whole figure, and must live until
        // RenderDiagram returns.
        if (figure.options.family != nullptr) {
            pagePanel = family::PanelForRows(*figure.options.family, first, first + rows.size());
            options.family = &pagePanel;
        }
        // Each page's drawing is its share of the whole.
        ProgressShare share(progress, static_cast<double>(first) / whole,
                            static_cast<double>(first + rows.size()) / whole);
        if (!RenderDiagram(surface, rows, figure.layout, figure.settings, figure.nameFont, options,
                           std::nullopt, &share)) {
            return std::nullopt;
        }
        first += rows.size();
    }
    return surface.Document();
}

// Pages of the request's paper, each with as many whole rows as fit, its rulers (or scale
// bar) and the legend; every page at the same scale. Qt's engine draws them where the core's
// writer cannot.
bool WritePdfPages(const PaperFigure& figure, const GeneArray& genes, const PaperRequest& request,
                   const QString& path, RenderProgress* progress) {
    const PaperPage& page = *request.page;
    SaveFileDevice file(path);
    if (!file.OpenForWriting()) {
        return false;
    }
    // Three outcomes: no value means stopped, so the file is discarded; a filled document is
    // written as it is; an empty one falls through to Qt's engine, with the file still open and
    // nothing written to it.
    const std::optional<std::string> document = RenderPdfPages(figure, genes, request, progress);
    if (!document) {
        return Commit(file, false);
    }
    if (!document->empty()) {
        const auto size = static_cast<qint64>(document->size());
        // A short write counts as a failure, so a truncated document is discarded.
        return Commit(file, file.write(document->data(), size) == size);
    }
    const std::size_t perPage =
        static_cast<std::size_t>(RowsPerPage(figure, genes.size(), request));
    bool drawn = false;
    {
        // The inner scope destroys the painter and then the PDF writer before Commit, so neither
        // still refers to the file when it is finished.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Quorvel"));
        pdf.setResolution(kPdfResolution);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter,
                                  QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (painter.begin(&pdf)) {
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            // The layout is in grid pixels, the device in 1200 per inch: at 600 ppi each grid
            // pixel covers 2 device pixels. A 25.4 mm margin is 600 grid pixels, which the scaling
            // turns into 1200, one inch.
            const double toDevice = static_cast<double>(kPdfResolution) / figure.ppi;
            const double margin = request.marginMm / 25.4 * figure.ppi;
            drawn = true;
            for (std::size_t first = 0; first < genes.size() && drawn; first += perPage) {
                // Beginning the painter already opened the first page, so only later slices ask
                // for a new one.
                if (first > 0 && !pdf.newPage()) {
                    drawn = false;
                    break;
                }
                const std::size_t last = std::min(genes.size(), first + perPage);
                const GeneArray rows(genes.begin() + static_cast<std::ptrdiff_t>(first),
                                     genes.begin() + static_cast<std::ptrdiff_t>(last));
                RenderOptions options = figure.options;
                options.canvasHeight = 0;
                // A family figure's page: the subtree of its rows' leaves, their features.
                family::FamilyPanel pagePanel;
                if (figure.options.family != nullptr) {
                    pagePanel = family::PanelForRows(*figure.options.family, first, last);
                    options.family = &pagePanel;
                }
                // Each page's drawing is its share of the whole.
                ProgressShare share(progress,
                                    static_cast<double>(first) / static_cast<double>(genes.size()),
                                    static_cast<double>(last) / static_cast<double>(genes.size()));
                painter.save();
                // Scaling comes before translating because the margin is in grid pixels; the other
                // way round it would be taken as device pixels. The save and restore keep these
                // transforms from piling up over the pages.
                painter.scale(toDevice, toDevice);
                painter.translate(margin, margin);
                drawn = PaintFigure(
                    painter,
                    FigureSource{rows, figure.layout, figure.settings, figure.nameFont, options},
                    &share);
                painter.restore();
            }
            // end() stands first so that it runs even after a failed page; its own failure also
            // fails the write.
            drawn = painter.end() && drawn;
        }
    }
    return Commit(file, drawn);
}

}  // namespace

// Vector formats share one fixed grid, while a bitmap's grid is its own resolution, rounded and
// held to 1..9600: 299.6 dpi gives 300, and 0.2 gives 1.
int PaperGrid(FigureFormat format, const PaperRequest& request) {
    switch (format) {
        case FigureFormat::Svg:
        case FigureFormat::Pdf:
            return kPaperVectorGrid;
        case FigureFormat::Emf:
            return 96;  // a metafile keeps the display's pixels
        default:
            return std::clamp(static_cast<int>(std::lround(request.dpi)), 1, 9600);
    }
}

PaperFigure FitPaperFigure(const GeneArray& genes, const DiagramSettings& settings,
                           const RenderOptions& additions, const PaperRequest& request, int ppi,
                           std::int64_t widthPx, std::int64_t heightPx) {
    // One pixel is enough, as this surface only serves to measure text and never becomes a
    // picture.
    drawing::RasterSurface measure(Size{1, 1});
    return FitPaperFigure(genes, settings, additions, request, ppi, widthPx, heightPx, measure);
}

PaperFigure FitPaperFigure(const GeneArray& genes, const DiagramSettings& settings,
                           const RenderOptions& additions, const PaperRequest& request,
                           FigureFormat format) {
    drawing::RasterSurface measure(Size{1, 1});
    return FitPaperFigureOnGrid(genes, settings, additions, request, PaperGrid(format, request),
                                format == FigureFormat::Pdf, measure);
}

bool SavePaperFigure(const GeneArray& genes, const DiagramSettings& settings,
                     const RenderOptions& additions, const PaperRequest& request,
                     const QString& path, FigureFormat format, RenderProgress* progress) {
    if (path.isEmpty() || genes.empty()) {
        return false;
    }
    const PaperFigure figure = FitPaperFigure(genes, settings, additions, request, format);
    // Checked before any route opens a file, so a figure that came out with nothing to draw leaves
    // the target alone.
    if (!figure.layout.HasDrawing() || figure.size.cx <= 0 || figure.size.cy <= 0) {
        return false;
    }
    if (format == FigureFormat::Svg) {
        return WriteSvg(figure, genes, path, progress);
    }
    if (format == FigureFormat::Pdf && request.page) {
        return WritePdfPages(figure, genes, request, path, progress);
    }
    FigureRequest output;
    output.format = format;
    output.scale = 1.0;  // the grid is the bitmap's own pixels
    // Set explicitly because the default would be 96 times the scale. A bitmap 1200 pixels wide
    // laid out at 600 ppi must say 600 to come out 2 inches wide.
    output.dpi = figure.ppi;
    return SaveFigure(figure.Source(genes), path, output, progress);
}

}  // namespace qv
