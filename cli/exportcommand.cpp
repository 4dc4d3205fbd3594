#include "cli/exportcommand.h"

#include <cstdio>
#include <memory>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include "cli/inputfile.h"
#include "cli/stderrmessagesink.h"
#include "diagram/diagramlayout.h"
#include "diagram/diagrampicture.h"
#include "diagram/diagramsettings.h"
#include "drawing/rastersurface.h"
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

    const DiagramPicture picture =
        DiagramPicture::Render(doc.m_GeneArray, layout, settings, nameFont);
    const QString out = QString::fromLocal8Bit(request.outputPath.c_str());
    bool saved = false;
    if (FileExtension(out).compare(QStringLiteral("emf"), Qt::CaseInsensitive) == 0) {
        saved = picture.HasRecording() && SaveEmf(picture.Recording(), out);
    } else {
        // A diagram over the bitmap limit has no bitmap to encode.
        saved = picture.HasBitmap() && SaveRaster(picture.Bitmap(), out);
    }
    if (!saved) {
        messages.Show("Saving image failure!");
        return 1;
    }
    return 0;
}

}  // namespace qv
