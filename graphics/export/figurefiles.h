#pragma once

#include <optional>
#include <string>

#include <QImage>
#include <QString>

#include "common/renderprogress.h"
#include "diagram/diagramlayout.h"
#include "diagram/figuresource.h"
#include "diagram/diagramsettings.h"
#include "diagram/renderoptions.h"
#include "drawing/surface.h"
#include "model/genestruct.h"

class QPainter;

namespace qv {

// The file formats a figure is written in.
enum class FigureFormat { Png, Tiff, Jpeg, Bmp, Svg, Pdf, Emf };

// The format a path's extension names, ignoring case (.png, .tif/.tiff, .jpg/.jpeg, .bmp,
// .svg, .pdf, .emf); nothing for any other.
std::optional<FigureFormat> FigureFormatFor(const QString& path);
// The extension written for a format, without the dot ("png", "tif", ...).
QString FigureExtension(FigureFormat format);

// How a figure is written. `scale` multiplies the bitmap's pixels (1 is the pane's exact
// pixels; anything else draws antialiased at that size); `dpi` is the resolution written
// into the bitmap, 96 x scale unless set.
struct FigureRequest {
    FigureFormat format = FigureFormat::Png;
    double scale = 1.0;
    std::optional<int> dpi;

    int Dpi() const;
    // The request for a bitmap at `dpi`: scale dpi / 96.
    static FigureRequest AtDpi(FigureFormat format, int dpi);
};

// The layout the figure is drawn with: the source's, its name column widened when the
// options ask names to fit.
DiagramLayout FigureLayoutOf(const FigureSource& source);
// The figure's size in diagram pixels (96 per inch).
Size FigureSizeOf(const FigureSource& source);

// Every function below that takes a `progress` tells it how far the figure has come, now
// and then; when it answers false the work stops: a write then puts nothing in place (the
// old file stays, nothing is left beside it) and fails.

// The SVG document of the figure; empty when stopped.
std::string RenderSvg(const FigureSource& source, RenderProgress* progress = nullptr);
// The figure as a bitmap at `scale` times its pixels, with the resolution set; a null image
// when it is too large for one bitmap, or when stopped.
QImage RenderBitmap(const FigureSource& source, double scale, int dpi,
                    RenderProgress* progress = nullptr);
// Rows top .. top + rows - 1 of RenderBitmap(source, scale, dpi), rendered on their own from
// the rows of the figure that reach them: the same pixels as that part of the whole bitmap.
QImage RenderBitmapStrip(const FigureSource& source, double scale, int top, int rows);
// Writes the figure as a bitmap in the request's format (PNG, TIFF, JPEG or BMP) at its scale
// and resolution: PNG and TIFF strip by strip, so that memory stays one strip whatever the
// size; the others from one image. Nothing on success, else the message: "Saving image
// failure!", with the reason on a second line for a picture the format cannot hold.
std::optional<std::string> SaveFigureBitmap(const FigureSource& source, const QString& path,
                                            const FigureRequest& request,
                                            RenderProgress* progress = nullptr);
// Draws the figure on an active painter whose transform maps diagram pixels to the device;
// false when stopped.
bool PaintFigure(QPainter& painter, const FigureSource& source, RenderProgress* progress = nullptr);
// The figure as a PDF of one page the picture's size (at 96 pixels per inch, or at the grid
// of a figure laid out for paper), drawn by the core's writer, text as text in subsets of
// the faces' TrueType files; empty, with `failure` set to why, when a face has no file or
// the progress stopped it.
std::string RenderPdf(const FigureSource& source, std::string* failure = nullptr,
                      RenderProgress* progress = nullptr);
// Writes that PDF; where the core's writer cannot make it, Qt's engine draws the figure.
// False when the file cannot be written or the progress stopped it.
bool WritePdf(const FigureSource& source, const QString& path, RenderProgress* progress = nullptr);

// Writes the figure in the request's format. Every write goes to a file beside the target,
// renamed over it when complete. False on failure (also for a bitmap too large to make).
bool SaveFigure(const FigureSource& source, const QString& path, const FigureRequest& request,
                RenderProgress* progress = nullptr);

}  // namespace qv
