/*
 * Turns a diagram figure into PNG, TIFF, JPEG, BMP, SVG, PDF or EMF output. SaveFigure picks the
 * route: SVG and PDF are built in memory and then saved, EMF is recorded into its file, and the
 * raster formats go through SaveFigureBitmap, which writes either strips or one whole image.
 * Bitmaps, strips and PDF take their layout from FigureLayoutOf and their size from FigureSizeOf,
 * so that page and drawing agree. A drawing stopped through the progress comes back as false, a
 * null image or an empty document, and the save then fails.
 */
#include "export/figurefiles.h"

#include <cmath>

#include <QFile>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "picture/diagrampicture.h"
#include "diagram/diagramrenderer.h"
#include "diagram/figurelayout.h"
#include "diagram/svgfigure.h"
#include "fileio/savefile.h"
#include "qtdrawing/paintersurface.h"
#include "qtdrawing/rastersurface.h"
#include "qtdrawing/qttextmeasure.h"
#include "export/picturefiles.h"
#include "export/pngstripwriter.h"
#include "export/rasterlimits.h"
#include "export/savefiledevice.h"
#include "export/tiffstripwriter.h"
#include "pdf/pdfsurface.h"

namespace qv {

namespace {

// The resolution a PDF is drawn at: fine enough that no coordinate is rounded visibly.
constexpr int kPdfResolution = 1200;
// The density at which one figure pixel is one output pixel: scale 1 means 96 dpi and scale 2
// means 192.
constexpr double kScreenDpi = 96.0;
// The SVG's share of its drawing in the progress; the rest is writing the document.
constexpr double kSvgDrawingShare = 0.9;

// Draws the whole figure, as the nullopt stands where a strip passes its rectangle. Callers take
// false as a drawing not to be kept.
bool Render(drawing::Surface& surface, const FigureSource& source, const DiagramLayout& layout,
            RenderProgress* progress) {
    return RenderDiagram(surface, source.genes, layout, source.settings, source.nameFont,
                         source.options, std::nullopt, progress);
}

// Ends a save either way. What was written is discarded when the writer failed, so a partial image
// does not get committed.
bool Commit(SaveFileDevice& file, bool written) {
    if (!written) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

// Format name for QImageWriter, which gets a device here. Formats without a case, the vector ones
// included, come out as "png".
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

// Ignores case, so "TIF" and "tiff" both give Tiff. An extension outside the list, or none, gives
// nullopt and leaves the choice to the caller.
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

// One spelling per format, each of which FigureFormatFor reads back as the same format.
// SaveFigureBitmap also builds its limit key from it, such as "figure.tif", so a changed spelling
// changes that lookup too.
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
    // Reached just for a value outside the enumerators.
    return QStringLiteral("png");
}

// An explicit dpi wins; otherwise it follows from the scale, so 1.5 gives 144.
int FigureRequest::Dpi() const {
    return dpi.value_or(static_cast<int>(std::lround(kScreenDpi * scale)));
}

// Sets both fields: 300 dpi gives a scale of 3.125, and storing the dpi itself spares Dpi() from
// rounding it back out of the scale.
FigureRequest FigureRequest::AtDpi(FigureFormat format, int dpi) {
    FigureRequest request;
    request.format = format;
    request.scale = dpi / kScreenDpi;
    request.dpi = dpi;
    return request;
}

// Works on a copy, so fitting the name column leaves the source's layout as it was. The one-pixel
// surface serves for measuring text, not for drawing.
DiagramLayout FigureLayoutOf(const FigureSource& source) {
    DiagramLayout layout = source.layout;
    if (source.options.fitNames) {
        drawing::RasterSurface measure(Size{1, 1});
        qv::FitNameColumn(layout, source.genes, source.nameFont, measure, source.options.nameLeft);
    }
    return layout;
}

// Size in figure pixels, before any export scale; the zoom in the settings is already part of it.
// Without options it is the plain diagram's size, clamped to int because a long diagram can exceed
// it.
Size FigureSizeOf(const FigureSource& source) {
    const DiagramLayout layout = FigureLayoutOf(source);
    drawing::RasterSurface measure(Size{1, 1});
    if (!source.options.Any()) {
        return {ClampToInt(DiagramWidth(source.genes, layout, source.settings.m_fScale)),
                ClampToInt(layout.Height(source.genes.size()))};
    }
    return qv::FigureSize(layout, source.genes, source.settings, source.nameFont, source.options,
                          measure);
}

// SaveFigure reads an empty result as failure, so the caller need not tell a stopped drawing from
// a failed one.
std::string RenderSvg(const FigureSource& source, RenderProgress* progress) {
    return RenderSvgFigure(source, drawing::QtTextMeasureSource(), progress);
}

// Gives a null image when the size does not fit a bitmap, when the pixels cannot be allocated, or
// when the progress stops the drawing.
QImage RenderBitmap(const FigureSource& source, double scale, int dpi, RenderProgress* progress) {
    const DiagramLayout layout = FigureLayoutOf(source);
    const Size size = FigureSizeOf(source);
    // Rounded up so that a partly covered last column or row is kept: 101 pixels at scale 1.5 make
    // 152. The 64-bit values are checked by BitmapFits before they are narrowed to int.
    const std::int64_t width = static_cast<std::int64_t>(std::ceil(size.cx * scale));
    const std::int64_t height = static_cast<std::int64_t>(std::ceil(size.cy * scale));
    if (!DiagramPicture::BitmapFits(width, height)) {
        return QImage();
    }
    QImage image;
    // An exact comparison is enough, since a request for 96 dpi divides to exactly 1.0.
    if (scale == 1.0) {
        // The pane's own pixels.
        drawing::RasterSurface raster(Size{static_cast<int>(width), static_cast<int>(height)});
        if (!raster.IsValid() || !Render(raster, source, layout, progress)) {
            return QImage();
        }
        image = raster.TakeImage();
    } else {
        image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
        if (image.isNull()) {
            return image;
        }
        // QImage leaves new pixels uninitialised, so the background has to be filled before
        // drawing.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // The drawing code keeps to figure pixels and the painter enlarges them, so lines and text
        // are drawn at the output's resolution, not stretched from a smaller bitmap.
        painter.scale(scale, scale);
        drawing::PainterSurface surface(painter);
        if (!Render(surface, source, layout, progress)) {
            return QImage();
        }
    }
    // Image files store dots per metre: 300 dpi becomes 11811, and 96 dpi becomes 3780.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

namespace {

// Renders strips of one figure at one scale; the layout and size are worked out once.
class FigureStripRenderer {
public:
    FigureStripRenderer(const FigureSource& source, double scale)
        : m_source(source),
          m_layout(FigureLayoutOf(source)),
          m_size(FigureSizeOf(source)),
          m_scale(scale),
          m_width(static_cast<int>(std::ceil(m_size.cx * scale))) {}

    // Takes top and rows in output pixels, not figure pixels. A null image means there was nothing
    // to draw or the strip could not be allocated.
    QImage Strip(int top, int rows) const {
        if (m_width <= 0 || rows <= 0) {
            return QImage();
        }
        const FigureSource& s = m_source;
        // At scale 1 output rows and figure rows are the same, so the surface's origin and the
        // rectangle use top directly.
        if (m_scale == 1.0) {
            drawing::RasterSurface band(Size{m_width, rows}, Point{0, top});
            if (!band.IsValid()) {
                return QImage();
            }
            RenderDiagram(band, s.genes, m_layout, s.settings, s.nameFont, s.options,
                          Rect{0, top, m_width, top + rows});
            return band.TakeImage();
        }
        QImage strip(m_width, rows, QImage::Format_RGB32);
        if (strip.isNull()) {
            return strip;
        }
        strip.fill(Qt::white);
        QPainter painter(&strip);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // The shift is set before the scale so that it counts in output pixels, as QPainter
        // applies the later transform to the points first. With top 100 and scale 2, figure row 60
        // goes to 120 and then to strip row 20; in the other order the shift would be 200.
        painter.translate(0, -top);
        painter.scale(m_scale, m_scale);
        drawing::PainterSurface surface(painter);
        // The figure's rows under the strip, with two to spare for the antialiased edges.
        const auto from = static_cast<std::int64_t>(std::floor(top / m_scale)) - 2;
        // With top 100, 50 rows and scale 2, the strip covers figure rows 50 to 75, and 48 to 77
        // are drawn. These are 64-bit until ClampedRect, so the margins cannot overflow an int.
        const auto to = static_cast<std::int64_t>(std::ceil((top + rows) / m_scale)) + 2;
        RenderDiagram(surface, s.genes, m_layout, s.settings, s.nameFont, s.options,
                      ClampedRect(0, from, m_size.cx, to));
        // The painter must let go of the image before it is returned, and its own destructor would
        // run too late for that.
        painter.end();
        return strip;
    }

private:
    // Held by reference, so the source has to outlive the renderer.
    const FigureSource& m_source;
    const DiagramLayout m_layout;
    const Size m_size;
    const double m_scale;
    // Has to stay declared after m_size: members are initialised in declaration order, and the
    // width is computed from it.
    const int m_width;
};

}  // namespace

// Works out layout and size anew on each call. For many strips of one figure, hold one
// FigureStripRenderer as SaveFigureBitmap does.
QImage RenderBitmapStrip(const FigureSource& source, double scale, int top, int rows) {
    return FigureStripRenderer(source, scale).Strip(top, rows);
}

// Returns nullopt on success and otherwise a message for the user, the general one unless a raster
// limit gives a reason.
std::optional<std::string> SaveFigureBitmap(const FigureSource& source, const QString& path,
                                            const FigureRequest& request,
                                            RenderProgress* progress) {
    const std::string failure = SavingImageFailure(std::nullopt);
    if (path.isEmpty() || !source.layout.HasDrawing() || source.genes.empty()) {
        return failure;
    }
    const double scale = request.scale;
    // Rounds up just as RenderBitmap and the strip renderer do, so the limits are checked against
    // the size that is then drawn.
    const auto pixels = [scale](int side) {
        return static_cast<std::int64_t>(std::ceil(side * scale));
    };
    const Size size = FigureSizeOf(source);
    const std::int64_t width = pixels(size.cx);
    const std::int64_t height = pixels(size.cy);
    const RasterLimit limit =
        RasterLimitFor(QStringLiteral("figure.") + FigureExtension(request.format));
    // Gives the output width the figure would have at another zoom, for RasterLimitReason; 150
    // percent sets a zoom of 1.5. It changes a copy of the settings, and the export scale still
    // applies on top.
    const WidthAtZoom widthAt = [&source, &pixels](int percent) {
        DiagramSettings settings = source.settings;
        settings.m_fScale = static_cast<float>(percent / 100.0);
        return pixels(FigureSizeOf(FigureSource{source.genes, source.layout, settings,
                                                source.nameFont, source.options})
                          .cx);
    };
    // Checked before any pixels are drawn or a file is opened, so a refused size costs little and
    // leaves the path alone.
    if (const std::optional<std::string> reason =
            RasterLimitReason(limit, width, height, widthAt)) {
        return SavingImageFailure(reason);
    }
    const int dpi = request.Dpi();
    if (limit.streamed) {
        const int w = static_cast<int>(width);
        const int h = static_cast<int>(height);
        // One renderer serves all the strips. The lambda below holds it by reference, which is
        // sound because the writer calls return within this block.
        const FigureStripRenderer renderer(source, scale);
        // A strip renders only the rows under it, so the progress is told strip by strip;
        // a stop hands the writer no more strips, and it commits nothing.
        const StripSource strips = [&renderer, progress, h](int top, int rows) {
            if (progress != nullptr && !progress->Advance(static_cast<std::uint64_t>(top),
                                                          static_cast<std::uint64_t>(h))) {
                return QImage();
            }
            return renderer.Strip(top, rows);
        };
        // A streamed format other than Tiff is written as PNG.
        const bool saved = request.format == FigureFormat::Tiff
                               ? SaveTiffInStrips(path, w, h, StripRowsFor(w), strips, dpi)
                               : SavePngInStrips(path, w, h, StripRowsFor(w), strips, dpi);
        return saved ? std::nullopt : std::optional<std::string>(failure);
    }
    const QImage image = RenderBitmap(source, scale, dpi, progress);
    if (image.isNull()) {
        return failure;
    }
    // Opened after the rendering has succeeded, so a stopped or failed drawing does not touch the
    // file.
    SaveFileDevice file(path);
    if (!file.OpenForWriting()) {
        return failure;
    }
    QImageWriter writer(&file, WriterFormat(request.format));
    if (request.format == FigureFormat::Jpeg) {
        writer.setQuality(95);  // thin lines and small digits blur at the default
    }
    if (!Commit(file, writer.write(image))) {
        return failure;
    }
    return std::nullopt;
}

// Draws in figure pixels under whatever transform the painter already has, so the caller sets
// scale and origin first, as WritePdfThroughQt does.
bool PaintFigure(QPainter& painter, const FigureSource& source, RenderProgress* progress) {
    const DiagramLayout layout = FigureLayoutOf(source);
    drawing::PainterSurface surface(painter);
    return Render(surface, source, layout, progress);
}

namespace {

// RenderPdf's failure when the progress stopped the drawing (no fallback to Qt's engine then).
constexpr const char* kStoppedByProgress = "stopped";

// A figure laid out for paper has its own grid; the pane's is the display's.
double GridOf(const FigureSource& source) {
    // Pixels per inch of the figure, 96 unless the options give a positive value.
    return source.options.pixelsPerInch > 0 ? source.options.pixelsPerInch : kScreenDpi;
}

// The PDF of Qt's engine, for a figure whose faces have no installed file.
bool WritePdfThroughQt(const FigureSource& source, const QString& path, RenderProgress* progress) {
    const Size size = FigureSizeOf(source);
    SaveFileDevice file(path);
    if (!file.OpenForWriting()) {
        return false;
    }
    bool drawn = false;
    {
        // The inner block ends both painter and PDF writer before Commit, so that nothing is still
        // writing to the file when it is committed.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Quorvel"));
        pdf.setResolution(kPdfResolution);
        const double grid = GridOf(source);
        // Qt keeps a page size in whole points (QPageSize::sizePoints) and writes the MediaBox
        // from them, whatever unit it is given in: 180 mm (510.24 pt) becomes 510 pt.
        const QSizeF points(size.cx * 72.0 / grid, size.cy * 72.0 / grid);
        pdf.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (painter.begin(&pdf)) {
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            // Maps figure pixels to the writer's 1200 units per inch; on a 96-pixel grid the
            // factor is 12.5.
            painter.scale(kPdfResolution / grid, kPdfResolution / grid);
            const bool painted = PaintFigure(painter, source, progress);
            // The end() call stands first so that it runs even when painting was stopped.
            drawn = painter.end() && painted;
        }
    }
    return Commit(file, drawn);
}

}  // namespace

// An empty document means failure, and the optional failure string tells why. WritePdf compares
// that string with kStoppedByProgress, so its text decides whether Qt's engine is tried next.
std::string RenderPdf(const FigureSource& source, std::string* failure, RenderProgress* progress) {
    const Size size = FigureSizeOf(source);
    if (size.cx <= 0 || size.cy <= 0) {
        if (failure != nullptr) {
            *failure = "the figure is empty";
        }
        return {};
    }
    // On a 96-pixel grid this is 0.75, so a figure 800 pixels wide gets a page of 600 points, with
    // no rounding to whole points here.
    const double pointsPerPixel = 72.0 / GridOf(source);
    pdf::PdfSurface surface;
    surface.BeginPage(pdf::PageGeometry{size.cx * pointsPerPixel, size.cy * pointsPerPixel,
                                        pointsPerPixel, 0, 0});
    if (!Render(surface, source, FigureLayoutOf(source), progress)) {
        if (failure != nullptr) {
            *failure = kStoppedByProgress;
        }
        return {};
    }
    std::string document = surface.Document();
    if (failure != nullptr) {
        *failure = surface.Failure();
    }
    return document;
}

bool WritePdf(const FigureSource& source, const QString& path, RenderProgress* progress) {
    const Size size = FigureSizeOf(source);
    if (size.cx <= 0 || size.cy <= 0) {
        return false;
    }
    // The drawing takes most of the time; the document is then written in pieces.
    ProgressShare drawing(progress, 0.0, kSvgDrawingShare);
    std::string failure;
    const std::string document = RenderPdf(source, &failure, &drawing);
    if (document.empty()) {
        // A stop must end the save here; otherwise the fallback would start drawing the same
        // figure again.
        if (failure == kStoppedByProgress) {
            return false;
        }
        // Gets the undivided progress, since this route draws and writes in one pass.
        return WritePdfThroughQt(source, path, progress);
    }
    ProgressShare writing(progress, kSvgDrawingShare, 1.0);
    std::string error;
    return SaveBytes(QFile::encodeName(path).toStdString(), document, error, &writing);
}

// Clears the last save error before the early return, so that an error from a previous save is not
// taken for this one's.
bool SaveFigure(const FigureSource& source, const QString& path, const FigureRequest& request,
                RenderProgress* progress) {
    ClearLastSaveError();
    if (path.isEmpty() || !source.layout.HasDrawing() || source.genes.empty()) {
        return false;
    }
    switch (request.format) {
        case FigureFormat::Svg: {
            // The drawing takes most of the time; the document is then written in pieces.
            ProgressShare drawing(progress, 0.0, kSvgDrawingShare);
            const std::string document = RenderSvg(source, &drawing);
            if (document.empty()) {
                return false;
            }
            ProgressShare writing(progress, kSvgDrawingShare, 1.0);
            std::string error;
            return SaveBytes(QFile::encodeName(path).toStdString(), document, error, &writing);
        }
        case FigureFormat::Pdf:
            return WritePdf(source, path, progress);
        case FigureFormat::Emf: {
            // Recorded straight into the file: the recording is never held whole.
            const DiagramLayout layout = FigureLayoutOf(source);
            // The callback's false result tells the recorder's caller that the drawing was
            // stopped.
            return SaveEmfRecorded(path, [&](drawing::Surface& surface) {
                return Render(surface, source, layout, progress);
            });
        }
        default:
            break;
    }
    // The raster formats end here. The message is dropped; a caller that wants the reason calls
    // SaveFigureBitmap itself.
    return !SaveFigureBitmap(source, path, request, progress).has_value();
}

}  // namespace qv
