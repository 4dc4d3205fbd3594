#include "cli/exportcommand.h"

#include <cstdio>
#include <memory>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include "cli/inputfile.h"
#include "cli/progressline.h"
#include "cli/stderrmessagesink.h"
#include "diagram/diagramlayout.h"
#include "diagram/diagramrenderer.h"
#include "diagram/diagrampicture.h"
#include "diagram/diagramsettings.h"
#include "drawing/canvasimage.h"
#include "drawing/rastersurface.h"
#include "export/figurefiles.h"
#include "export/picturefiles.h"
#include "model/quorveldoc.h"

namespace qv {

namespace {

// The command's standard error carries its own messages, one per line; Qt's chatter about
// the session (runtime folders, fonts) stays out of it. Critical messages still show.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "quorvel: %s\n", message.toLocal8Bit().constData());
    }
}

FigureSource FigureSourceOf(CQuorvelDoc& doc, const DiagramLayout& layout,
                            const DiagramSettings& settings, const drawing::Font& nameFont,
                            const ExportRequest& request) {
    RenderOptions options;
    options.legend = request.legend;
    options.strandMarks = request.strand;
    options.fitNames = request.fitNames;
    return FigureSource{doc.m_GeneArray, layout, settings, nameFont, options};
}

FigureRequest FigureRequestOf(FigureFormat format, const ExportRequest& request) {
    FigureRequest figure;
    figure.format = format;
    if (request.dpi) {
        figure = FigureRequest::AtDpi(format, static_cast<int>(*request.dpi));
    } else if (request.scale) {
        figure.scale = *request.scale;
    }
    return figure;
}

}  // namespace

int RunExportCommand(const ExportRequest& request, int& argc, char** argv) {
    CQuorvelDoc doc;
    StderrMessageSink messages;
    const std::optional<ParseOutcome> outcome = ParseInputFile(request.inputPath, doc, messages);
    if (!outcome) {
        return 2;
    }
    if (outcome == ParseOutcome::Stopped || outcome == ParseOutcome::SummaryFailed) {
        return 1;
    }

    // Fonts need a GUI application; without a display, render off screen.
    qInstallMessageHandler(QuietQtMessages);
    std::unique_ptr<QGuiApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    }

    // Lay out as the diagram pane does for a new document: 12-point "Fixedsys".
    const drawing::Font nameFont = DefaultNameFont();
    DiagramLayout layout;
    drawing::RasterSurface measure(Size{1, 1});
    if (UpdateLayout(layout, doc.m_GeneArray, doc.m_bParsed, nameFont, measure) !=
        LayoutOutcome::LaidOut) {
        messages.Show("No image to save!");
        return 1;
    }
    DiagramSettings settings;
    settings.m_fScale = static_cast<float>(request.zoomPercent / 100.0);

    const QString out = QString::fromLocal8Bit(request.outputPath.c_str());
    const std::optional<FigureFormat> figure = FigureFormatFor(out);
    if (request.HasFigureOptions() || figure == FigureFormat::Svg || figure == FigureFormat::Pdf) {
        if (!figure || !SaveFigure(FigureSourceOf(doc, layout, settings, nameFont, request), out,
                                   FigureRequestOf(*figure, request))) {
            messages.Show("Saving image failure!");
            return 1;
        }
        return 0;
    }

    // Only what the file needs is drawn: the recording straight into the file for a
    // metafile, the bitmap alone for a raster file. Either is the picture the window shows.
    GeneArray& genes = doc.m_GeneArray;
    ProgressLine progress(stderr, ProgressLine::StderrIsTerminal(), "drawing");
    bool saved = false;
    if (FileExtension(out).compare(QStringLiteral("emf"), Qt::CaseInsensitive) == 0) {
        saved = SaveEmfRecorded(out, [&](drawing::Surface& surface) {
            return RenderDiagram(surface, genes, layout, settings, nameFont, std::nullopt,
                                 &progress);
        });
    } else if (const std::int64_t width = layout.Width(settings.m_fScale),
               height = layout.Height(genes.size());
               DiagramPicture::BitmapFits(width, height)) {
        // A diagram over the bitmap limit has no bitmap to encode.
        drawing::RasterSurface raster(
            drawing::NewCanvasImage(Size{static_cast<int>(width), static_cast<int>(height)}),
            Point{0, 0});
        saved = raster.IsValid() &&
                RenderDiagram(raster, genes, layout, settings, nameFont, std::nullopt, &progress) &&
                SaveRaster(raster.Image(), out);
    }
    progress.Clear();
    if (!saved) {
        messages.Show("Saving image failure!");
        return 1;
    }
    return 0;
}

}  // namespace qv
