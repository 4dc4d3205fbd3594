// Pictures besides SVG through the graphics backends on Qt Gui: PDF, PNG, TIFF, JPEG, BMP, EMF.
#include <QGuiApplication>
#include <QString>
#include <memory>

#include "export/figurefiles.h"
#include "export/paperfigure.h"
#include "python/figure.h"
#include "qtdrawing/rastersurface.h"

namespace qv::python {

const bool kHaveQtBackends = true;

namespace {

// The backends draw text in Qt's fonts, which need an application object: one without a
// display, made the first time a picture is written and kept for the interpreter's life.
void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "quorvel";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

std::optional<std::string> SaveWithBackends(const Figure& figure, const std::string& path) {
    EnsureApplication();
    const QString out = QString::fromStdString(path);
    const std::optional<FigureFormat> format = FigureFormatFor(out);
    if (!format) {
        return path + ": not a picture format (.svg, .pdf, .png, .tif, .jpg, .bmp, .emf)";
    }
    // Laid out in the fonts these backends draw with, as the command line lays it out.
    drawing::RasterSurface measure(Size{1, 1});
    const std::optional<FigurePlan> plan = figure.Plan(measure);
    if (!plan) {
        return std::string("No image to save!");
    }
    if (const std::optional<PaperRequest>& paper = figure.Paper()) {
        if (!SavePaperFigure(figure.Genes(), plan->settings, plan->options, *paper, out, *format)) {
            return path + ": Saving image failure!";
        }
        return std::nullopt;
    }
    FigureRequest request;
    request.format = *format;
    if (figure.Dpi() > 0) {
        request = FigureRequest::AtDpi(*format, figure.Dpi());
    }
    if (!SaveFigure(plan->SourceFor(figure.Genes()), out, request)) {
        return path + ": Saving image failure!";
    }
    return std::nullopt;
}

}  // namespace qv::python
