/*
 * Draws one figure into SVG, PDF, EMF or bitmap files. Each route takes its layout from
 * FigureLayoutOf and draws through the same Render call, so the formats differ in the surface and
 * the scale, not in the geometry. SaveFigure picks the route from the requested format. Output
 * goes to a save device that is committed after everything was written and discarded otherwise.
 */
#include "export/figurefiles.h"

#include <cmath>

#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "diagram/diagrampicture.h"
#include "diagram/diagramrenderer.h"
#include "diagram/figurelayout.h"
#include "drawing/emfrecorder.h"
#include "drawing/paintersurface.h"
#include "drawing/rastersurface.h"
#include "drawing/svgsurface.h"
#include "export/picturefiles.h"
#include "export/savefiledevice.h"

namespace qv {

namespace {

// The resolution a PDF is drawn at: fine enough that no coordinate is rounded visibly.
constexpr int kPdfResolution = 1200;
// Figure units are 1/96 inch. Bitmap scale, PDF page size and PDF drawing scale are all derived
// from this, so they have to change together.
constexpr double kScreenDpi = 96.0;

void Render(drawing::Surface& surface, const FigureSource& source, const DiagramLayout& layout) {
    RenderDiagram(surface, source.genes, layout, source.settings, source.nameFont, source.options);
}

// Ends a save either way: a failed write drops the output instead of putting it in place, and a
// good one still depends on the commit succeeding.
bool Commit(SaveFileDevice& file, bool written) {
    if (!written) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

bool WriteBytes(const QString& path, const char* data, qint64 size) {
    SaveFileDevice file(path);
    if (!file.OpenForWriting()) {
        return false;
    }
    return Commit(file, file.write(data, size) == size);
}

// SaveFigure handles the vector formats before it gets here, so the default branch serves PNG.
QByteArray WriterFormat(FigureFormat format) {
    switch (format) {
        case FigureFormat::Tiff:
            return "tiff";
        case FigureFormat::Jpeg:
            return "jpeg";
        case FigureFormat::Bmp:
            return "bmp";
        default:
            return "png";
    }
}

}  // namespace

// Upper and lower case count the same, and a missing or unknown extension gives nullopt, leaving
// the choice to the caller.
std::optional<FigureFormat> FigureFormatFor(const QString& path) {
    const QString extension = FileExtension(path).toLower();
    if (extension == u"png") {
        return FigureFormat::Png;
    }
    if (extension == u"tif" || extension == u"tiff") {
        return FigureFormat::Tiff;
    }
    if (extension == u"jpg" || extension == u"jpeg") {
        return FigureFormat::Jpeg;
    }
    if (extension == u"bmp") {
        return FigureFormat::Bmp;
    }
    if (extension == u"svg") {
        return FigureFormat::Svg;
    }
    if (extension == u"pdf") {
        return FigureFormat::Pdf;
    }
    if (extension == u"emf") {
        return FigureFormat::Emf;
    }
    return std::nullopt;
}

// Where a format has two spellings this gives the short one, which FigureFormatFor maps back to
// the same format.
QString FigureExtension(FigureFormat format) {
    switch (format) {
        case FigureFormat::Png:
            return QStringLiteral("png");
        case FigureFormat::Tiff:
            return QStringLiteral("tif");
        case FigureFormat::Jpeg:
            return QStringLiteral("jpg");
        case FigureFormat::Bmp:
            return QStringLiteral("bmp");
        case FigureFormat::Svg:
            return QStringLiteral("svg");
        case FigureFormat::Pdf:
            return QStringLiteral("pdf");
        case FigureFormat::Emf:
            return QStringLiteral("emf");
    }
    return QStringLiteral("png");
}

// An explicit resolution wins; otherwise it follows from the scale, so scale 2 gives 192.
int FigureRequest::Dpi() const {
    return dpi.value_or(static_cast<int>(std::lround(kScreenDpi * scale)));
}

FigureRequest FigureRequest::AtDpi(FigureFormat format, int dpi) {
    FigureRequest request;
    request.format = format;
    // The constant is a double, so the quotient keeps its fraction: 300 dpi gives a scale of
    // 3.125.
    request.scale = dpi / kScreenDpi;
    request.dpi = dpi;
    return request;
}

DiagramLayout FigureLayoutOf(const FigureSource& source) {
    // Fitting the name column works on this copy, so the source keeps the layout it came with.
    DiagramLayout layout = source.layout;
    if (source.options.fitNames) {
        // A single pixel is enough, as the surface serves to measure names and nothing drawn on it
        // is kept.
        drawing::RasterSurface measure(Size{1, 1});
        qv::FitNameColumn(layout, source.genes, source.nameFont, measure);
    }
    return layout;
}

Size FigureSizeOf(const FigureSource& source) {
    const DiagramLayout layout = FigureLayoutOf(source);
    drawing::RasterSurface measure(Size{1, 1});
    // With no options set, the size comes straight from the layout, clamped to int; otherwise
    // FigureSize works it out with a surface to measure on.
    if (!source.options.Any()) {
        return {ClampToInt(layout.Width(source.settings.m_fScale)),
                ClampToInt(layout.Height(source.genes.size()))};
    }
    return qv::FigureSize(layout, source.genes.size(), source.settings, source.nameFont,
                          source.options, measure);
}

std::string RenderSvg(const FigureSource& source) {
    const DiagramLayout layout = FigureLayoutOf(source);
    drawing::SvgSurface svg(FigureSizeOf(source));
    Render(svg, source, layout);
    return svg.Document();
}

// Returns a null image when the size does not fit or the pixels cannot be allocated. The dpi is
// stored as metadata and does not affect the pixel count, which follows from scale.
QImage RenderBitmap(const FigureSource& source, double scale, int dpi) {
    const DiagramLayout layout = FigureLayoutOf(source);
    const Size size = FigureSizeOf(source);
    // Rounded up so that a partly covered last pixel is kept: 101 units at scale 1.5 make 152
    // pixels. The 64-bit values are narrowed to int after BitmapFits has accepted them.
    const std::int64_t width = static_cast<std::int64_t>(std::ceil(size.cx * scale));
    const std::int64_t height = static_cast<std::int64_t>(std::ceil(size.cy * scale));
    if (!DiagramPicture::BitmapFits(width, height)) {
        return QImage();
    }
    QImage image;
    if (scale == 1.0) {
        // The pane's own pixels.
        drawing::RasterSurface raster(Size{static_cast<int>(width), static_cast<int>(height)});
        if (!raster.IsValid()) {
            return QImage();
        }
        Render(raster, source, layout);
        image = raster.TakeImage();
    } else {
        image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
        if (image.isNull()) {
            return image;
        }
        // A new QImage holds uninitialised pixels, so the background must be painted before the
        // figure.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // The painter does the scaling, so Render works in figure units as it does at scale 1.
        painter.scale(scale, scale);
        drawing::PainterSurface surface(painter);
        Render(surface, source, layout);
    }
    // An inch is 0.0254 m: 96 dpi becomes 3779.5, rounded to 3780 dots per metre.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Draws in figure units under whatever transform the painter already has; the caller sets the
// scale, as WritePdf does.
void PaintFigure(QPainter& painter, const FigureSource& source) {
    const DiagramLayout layout = FigureLayoutOf(source);
    drawing::PainterSurface surface(painter);
    Render(surface, source, layout);
}

bool WritePdf(const FigureSource& source, const QString& path) {
    const Size size = FigureSizeOf(source);
    if (size.cx <= 0 || size.cy <= 0) {
        return false;
    }
    SaveFileDevice file(path);
    if (!file.OpenForWriting()) {
        return false;
    }
    bool drawn = false;
    {
        // The writer holds a pointer to the file, and this scope destroys the painter and then the
        // writer before the file is committed or discarded.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Quorvel"));
        pdf.setResolution(kPdfResolution);
        // A point is 1/72 inch, so 960 units become 720 points, or 10 inches.
        const QSizeF points(size.cx * 72.0 / kScreenDpi, size.cy * 72.0 / kScreenDpi);
        // ExactMatch stops Qt from replacing a nearly standard size with the standard one, and
        // zero margins put the origin at the page corner.
        pdf.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (painter.begin(&pdf)) {
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            // 1200 / 96 gives 12.5 device dots per figure unit.
            painter.scale(kPdfResolution / kScreenDpi, kPdfResolution / kScreenDpi);
            PaintFigure(painter, source);
            // If begin or end fails, drawn stays false and the file is discarded.
            drawn = painter.end();
        }
    }
    return Commit(file, drawn);
}

bool SaveFigure(const FigureSource& source, const QString& path, const FigureRequest& request) {
    // Cleared before the early returns too, so an error left by a previous save is not taken for
    // this one's.
    ClearLastSaveError();
    if (path.isEmpty() || !source.layout.HasDrawing() || source.genes.empty()) {
        return false;
    }
    switch (request.format) {
        case FigureFormat::Svg: {
            const std::string document = RenderSvg(source);
            return WriteBytes(path, document.data(), static_cast<qint64>(document.size()));
        }
        case FigureFormat::Pdf:
            return WritePdf(source, path);
        case FigureFormat::Emf: {
            // The whole picture is recorded in memory before SaveEmf opens the file.
            const DiagramLayout layout = FigureLayoutOf(source);
            drawing::EmfRecorder recorder;
            Render(recorder, source, layout);
            const drawing::EmfPicture picture = recorder.Close();
            return SaveEmf(picture, path);
        }
        default:
            break;
    }
    // Rendered before the file is opened, so a figure that is too large leaves the target
    // untouched.
    const QImage image = RenderBitmap(source, request.scale, request.Dpi());
    if (image.isNull()) {
        return false;
    }
    SaveFileDevice file(path);
    if (!file.OpenForWriting()) {
        return false;
    }
    // The format comes from the request, not from the path's extension, so the two may differ.
    QImageWriter writer(&file, WriterFormat(request.format));
    if (request.format == FigureFormat::Tiff) {
        writer.setCompression(1);  // LZW: lossless, and a figure is mostly flat colour
    } else if (request.format == FigureFormat::Jpeg) {
        writer.setQuality(95);  // thin lines and small digits blur at the default
    }
    return Commit(file, writer.write(image));
}

}  // namespace qv
