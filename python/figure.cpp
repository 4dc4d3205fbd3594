#include "python/figure.h"

#include <QGuiApplication>
#include <QString>
#include <memory>

#include "diagram/diagramlayout.h"
#include "diagram/diagramsettings.h"
#include "diagram/renderoptions.h"
#include "qtdrawing/rastersurface.h"
#include "export/figurefiles.h"

namespace qv::python {

const bool kHaveQtBackends = true;

namespace {

// Text is measured through Qt's fonts, which need an application object: one without a
// display, made the first time a figure is drawn and kept for the interpreter's life.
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

// The figure's parts, laid out as the command line lays them out.
struct Figure {
    Figure(const GeneArray& genes, const FigureOptions& options) : genes(genes) {
        EnsureApplication();
        drawing::RasterSurface measure(Size{1, 1});
        laidOut = UpdateLayout(layout, genes, true, nameFont, measure) == LayoutOutcome::LaidOut;
        settings.m_fScale = static_cast<float>(options.zoomPercent / 100.0);
        render.legend = options.legend;
        render.strandMarks = options.strand;
        render.fitNames = options.fitNames;
    }
    FigureSource Source() const { return FigureSource{genes, layout, settings, nameFont, render}; }

    const GeneArray& genes;
    const drawing::Font nameFont = DefaultNameFont();
    DiagramLayout layout;
    DiagramSettings settings;
    RenderOptions render;
    bool laidOut = false;
};

}  // namespace

std::string FigureSvg(const GeneArray& genes, const FigureOptions& options) {
    const Figure figure(genes, options);
    if (!figure.laidOut) {
        return {};
    }
    return RenderSvg(figure.Source());
}

std::optional<std::string> SaveFigureFile(const GeneArray& genes, const FigureOptions& options,
                                          const std::string& path) {
    const Figure figure(genes, options);
    if (!figure.laidOut) {
        return "No image to save!";
    }
    const QString out = QString::fromStdString(path);
    const std::optional<FigureFormat> format = FigureFormatFor(out);
    if (!format) {
        return path + ": not a picture format (.svg, .pdf, .png, .tif, .jpg, .bmp, .emf)";
    }
    FigureRequest request;
    request.format = *format;
    if (options.dpi > 0) {
        request = FigureRequest::AtDpi(*format, options.dpi);
    }
    if (!SaveFigure(figure.Source(), out, request)) {
        return path + ": Saving image failure!";
    }
    return std::nullopt;
}

}  // namespace qv::python
