/*
 * Turns the pane's current drawing into files and printed pages. The save and export commands
 * first require a rendered picture, then ask for a file name, then write behind a progress box
 * that can cancel the work; a cancelled write ends without an error message. Printing runs through
 * one routine shared by the print command and the preview, on one shared printer. Rows, layout,
 * settings and fonts are read from the view at the time of each command, so nothing about the
 * drawing is stored here.
 */
#include "diagramview/diagramoutput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>

#include "diagram/diagramrenderer.h"
#include "diagramview/bitmapsizewarning.h"
#include "diagramview/exportfiguredialog.h"
#include "diagramview/figurechoices.h"
#include "diagramview/legendview.h"
#include "diagramview/legendviewhost.h"
#include "diagramview/pdfprintfile.h"
#include "diagramview/renderprogressdialog.h"
#include "dialogs/userprompts.h"
#include "export/figurefiles.h"
#include "export/figurepages.h"
#include "export/paperfigure.h"
#include "export/picturefiles.h"
#include "export/rasterexport.h"
#include "export/rasterlimits.h"
#include "model/quorveldoc.h"

namespace qv {

// All three are held by reference, so they must outlive this object.
DiagramOutput::DiagramOutput(CLegendView& view, CQuorvelDoc& doc, LegendViewHost& host)
    : m_view(view), m_doc(doc), m_host(host) {}

// Defined here because the header only forward-declares QPrinter, and destroying the unique_ptr to
// it needs the complete type.
DiagramOutput::~DiagramOutput() = default;

void DiagramOutput::SaveAsEmf() {
    if (!m_view.Picture().IsRendered()) {
        m_host.Messages().Show("No image to save!");
        return;
    }
    UserPrompts::FileRequest request;
    request.title = QStringLiteral("Export gene structures image as metafile");
    request.filters = {QStringLiteral("Enhanced Metafiles (*.emf)"),
                       QStringLiteral("All Files (*)")};
    request.selectedFilter = 1;
    request.defaultSuffix = QStringLiteral("emf");
    request.confirmOverwrite = true;
    const UserPrompts::FileAnswer answer =
        m_host.Prompts().GetSaveFileName(m_view.window(), request);
    if (answer.path.isEmpty()) {
        return;
    }
    // Recorded now, straight into the file, rather than on every render: the same drawing as
    // the picture shows.
    RenderProgressDialog progress(m_view.window(), QStringLiteral("Saving the metafile..."));
    const bool saved = SaveEmfRecorded(answer.path, [&](drawing::Surface& surface) {
        return RenderDiagram(surface, m_view.Rows(), m_view.Layout(), m_view.Settings(),
                             m_view.CurrentNameFont(), m_view.PaneOptions(), std::nullopt,
                             &progress);
    });
    if (!saved) {
        // A cancelled recording also comes back as not saved, but the user asked for that, so only
        // real failures are reported.
        if (!progress.WasCanceled()) {
            m_host.Messages().Show(SaveFailureMessage().c_str());
        }
        return;
    }
    m_host.ShowFeedback(QStringLiteral("Saved ") +
                        QDir::toNativeSeparators(QFileInfo(answer.path).absoluteFilePath()));
}

void DiagramOutput::SaveAsBitmap() {
    if (!m_view.Picture().IsRendered()) {
        m_host.Messages().Show("No image to save!");
        return;
    }
    UserPrompts::FileRequest request;
    request.title = QStringLiteral("Export gene structures image as bitmap");
    request.filters = {QStringLiteral("PNG Files (*.png)"), QStringLiteral("JPEG Files (*.jpeg)"),
                       QStringLiteral("Bitmap Files (*.bmp)"), QStringLiteral("All Files (*)")};
    request.selectedFilter = 1;
    // No default suffix is given, because the final name is worked out below by RasterExportPath
    // from the typed path and the chosen filter.
    request.defaultSuffix.clear();
    request.confirmOverwrite = true;
    const UserPrompts::FileAnswer answer =
        m_host.Prompts().GetSaveFileName(m_view.window(), request);
    if (answer.path.isEmpty()) {
        return;
    }
    const QString path = RasterExportPath(answer.path, answer.filterIndex);
    // The dialog asked about the name it returned, not about one with an extension added.
    if (path != answer.path && QFileInfo::exists(path) &&
        !m_host.Prompts().AskReplaceFile(m_view.window(), request.title, path)) {
        return;
    }
    // Gives the layout's width at a zoom in percent, so 150 asks for the width at factor 1.5. Both
    // the limit check and the writer receive it.
    const WidthAtZoom widthAt = [this](int percent) {
        return m_view.Layout().Width(static_cast<float>(percent / 100.0));
    };
    // Asked only of a picture the format can hold (the save says why one it cannot).
    const bool formatHolds = !RasterLimitReason(RasterLimitFor(path), m_view.Picture().Width(),
                                                m_view.Picture().Height(), widthAt);
    // The question comes last in the condition, so it is put only when the format can hold the
    // picture and there is a warning to show; answering no leaves before any file is touched.
    if (const std::optional<QString> warning =
            LargeBitmapWarning(m_view.Picture().Width(), m_view.Picture().Height());
        formatHolds && warning &&
        !m_host.Prompts().AskYesNo(m_view.window(), request.title, *warning)) {
        return;
    }
    // From the cached bitmap when there is one; otherwise strip by strip from the drawing.
    const int width = ClampToInt(m_view.Picture().Width(), 0);
    const StripSource strips = m_view.Picture().HasBitmap()
                                   ? RowsOf(m_view.Picture().Bitmap())
                                   : [this, width](int top, int rows) {
                                         // The rectangle takes edges, not a size: top 200 with 100
                                         // rows asks for the part from 200 to 300 over the full
                                         // width.
                                         return m_view.PicturePart(Rect{0, top, width, top + rows});
                                     };
    // Behind the progress box: its Cancel hands the writer no more strips, so it stops and
    // leaves the old file as it was.
    RenderProgressDialog progress(m_view.window(), QStringLiteral("Saving the bitmap..."));
    // A negative height is raised to zero before the cast, since it would otherwise wrap round to
    // a huge unsigned total for the progress box.
    const auto height =
        static_cast<std::uint64_t>(std::max<std::int64_t>(m_view.Picture().Height(), 0));
    // Wraps the strip source so that each request first reports progress: with a height of 1000,
    // the strip starting at 250 reports 250 of 1000. A null image is what tells the writer that
    // there are no more strips.
    const StripSource source = [&](int top, int rows) {
        if (!progress.Advance(static_cast<std::uint64_t>(top), height)) {
            return QImage();
        }
        return strips(top, rows);
    };
    // The result is the reason for a failure, and empty means success. A cancel arrives here as a
    // failure too, hence the test before the message.
    if (const std::optional<std::string> failure = SaveRasterPicture(
            path, m_view.Picture().Width(), m_view.Picture().Height(), source, widthAt)) {
        if (!progress.WasCanceled()) {
            m_host.Messages().Show(failure->c_str());
        }
        return;
    }
    m_host.ShowFeedback(QStringLiteral("Saved ") +
                        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

namespace {

// The preview draws every row up to this many; past it rows are thinner than a pixel of the
// preview anyway, and drawing them all would make each change of a choice wait.
constexpr std::size_t kPreviewRows = 400;

}  // namespace

void DiagramOutput::ExportFigure() {
    if (!m_view.Picture().IsRendered()) {
        m_host.Messages().Show("No image to save!");
        return;
    }
    QSettings store(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
    const drawing::Font nameFont = m_view.CurrentNameFont();
    const GeneArray& genes = m_view.Rows();
    // A family figure's tree and features go with all of its rows.
    const std::size_t previewRows = m_view.Family() != nullptr ? genes.size() : kPreviewRows;
    // A separate array for the preview: 1000 genes give the first 400, 120 genes give all 120. The
    // preview function refers to it, so it has to stay alive until the dialog has closed.
    const GeneArray firstRows(genes.begin(), genes.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                 genes.size(), previewRows)));
    // At paper size the introns are shortened as in the pane.
    const auto paperOf = [&](const FigureChoices& choices) {
        PaperRequest paper = choices.Paper();
        paper.intronCap = m_view.Layout().m_nIntronCap;
        return paper;
    };
    // The dialog calls this for a set of choices and the space it has. Layout and options are
    // built anew on each call from those choices, without changing the view's own layout.
    const auto preview = [&](const FigureChoices& choices, QSize size) {
        const PaperRequest paper = paperOf(choices);
        const RenderOptions options = m_view.WithFamily(choices.Options());
        const DiagramLayout layout = m_view.LayoutAligned(choices.align);
        // At paper size, the figure as fitted; the pane keeps its own zoom either way.
        const PaperFigure fitted = paper.Any() ? FitPaperFigure(firstRows, m_view.Settings(),
                                                                options, paper, choices.format)
                                               : PaperFigure{};
        // Describes all rows, and is needed only for the size reported when the preview leaves
        // some out.
        const FigureSource whole{genes, layout, m_view.Settings(), nameFont, options};
        const FigureSource shown =
            paper.Any() ? fitted.Source(firstRows)
                        : FigureSource{firstRows, layout, m_view.Settings(), nameFont, options};
        const Size figure = FigureSizeOf(shown);
        // Shrinks the figure to fit but never enlarges it: 1600 by 600 in a space of 800 by 600
        // gives the smallest of 1, 0.5 and 1, so 0.5. The lower bound of 1 on each side prevents
        // division by zero for an empty figure.
        const double scale =
            std::min({1.0, size.width() / static_cast<double>(std::max(1, figure.cx)),
                      size.height() / static_cast<double>(std::max(1, figure.cy))});
        ExportFigureDialog::PreviewPicture picture;
        picture.image = RenderBitmap(shown, scale, 96);
        // The size told to the user has to cover all rows, so the shortened figure's own size
        // serves only when no row was left out.
        picture.figure = firstRows.size() == genes.size() ? figure : FigureSizeOf(whole);
        picture.rowsShown = firstRows.size();
        picture.rows = genes.size();
        return picture;
    };
    FigureChoices start = FigureChoices::Load(store);
    start.align = m_view.Layout().m_align;  // the rows line up as in the pane unless asked
    ExportFigureDialog dialog(start, preview, m_view.window());
    if (m_host.Prompts().RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    const FigureChoices choices = dialog.Choices();
    // Saved as soon as the dialog is accepted, so the choices are kept even if the file name
    // prompt is then cancelled.
    choices.Save(store);

    const QString extension = FigureExtension(choices.format);
    UserPrompts::FileRequest request;
    request.title = QStringLiteral("Export gene structures figure");
    // The filter is built from the extension: "svg" gives "SVG Files (*.svg)".
    request.filters = {
        extension.toUpper() + QStringLiteral(" Files (*.") + extension + QStringLiteral(")"),
        QStringLiteral("All Files (*)")};
    request.selectedFilter = 1;
    request.defaultSuffix = extension;
    request.confirmOverwrite = true;
    const UserPrompts::FileAnswer answer =
        m_host.Prompts().GetSaveFileName(m_view.window(), request);
    if (answer.path.isEmpty()) {
        return;
    }
    // Built again from the accepted choices and from all rows, since the preview's layout and
    // options were local to its calls and its rows may have been cut short.
    const DiagramLayout layout = m_view.LayoutAligned(choices.align);
    const RenderOptions options = m_view.WithFamily(choices.Options());
    const FigureSource source{m_view.Rows(), layout, m_view.Settings(), nameFont, options};
    const FigureRequest figureRequest = choices.Request();
    const PaperRequest paper = paperOf(choices);
    // Only bitmap formats have a pixel count that can grow too large, so other formats skip the
    // size question.
    if (FigureChoices::IsBitmap(choices.format)) {
        // At paper size the bitmap has the fitted figure's pixels at the resolution asked.
        const auto pixels = [&](int side) {
            return static_cast<std::int64_t>(std::ceil(side * figureRequest.scale));
        };
        const Size figure = paper.Any() ? FitPaperFigure(m_view.Rows(), m_view.Settings(), options,
                                                         paper, choices.format)
                                              .size
                                        : FigureSizeOf(source);
        // A fitted paper figure is already measured in output pixels, and applying the scale again
        // would count it twice.
        const std::int64_t width = paper.Any() ? figure.cx : pixels(figure.cx);
        const std::int64_t height = paper.Any() ? figure.cy : pixels(figure.cy);
        if (const std::optional<QString> warning = LargeBitmapWarning(width, height);
            warning && !m_host.Prompts().AskYesNo(m_view.window(), request.title, *warning)) {
            return;
        }
    }
    // Behind the progress box: its Cancel stops the writer, which then leaves the old file as
    // it was and nothing beside it.
    RenderProgressDialog progress(m_view.window(), QStringLiteral("Saving the figure..."));
    // Two writers, one for a figure fitted to a paper size and one for the figure at its own size.
    // Both get the same progress box, and both report a cancel as not saved.
    const bool saved = paper.Any() ? SavePaperFigure(m_view.Rows(), m_view.Settings(), options,
                                                     paper, answer.path, choices.format, &progress)
                                   : SaveFigure(source, answer.path, figureRequest, &progress);
    if (!saved && !progress.WasCanceled()) {
        m_host.Messages().Show(SaveFailureMessage().c_str());
    }
}

// A shared printer takes precedence, even when an own one has already been made. Otherwise the
// same own printer is returned each time, so settings made in the print dialog are still there for
// the next print or preview.
QPrinter& DiagramOutput::Printer() {
    if (m_sharedPrinter != nullptr) {
        return *m_sharedPrinter;
    }
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

bool DiagramOutput::PrintTo(QPrinter& printer) {
    return PrintPages(printer, true);
}

bool DiagramOutput::PrintPages(QPrinter& printer, bool toItsFile) {
    // Tested before a painter is started on the printer, so that nothing to draw does not begin an
    // empty print job.
    if (!m_doc.m_bParsed || m_view.Rows().empty() || !m_view.Layout().HasDrawing()) {
        return false;
    }
    const FigureSource source{m_view.Rows(), m_view.Layout(), m_view.Settings(),
                              m_view.CurrentNameFont(), m_view.PaneOptions()};
    // Behind the progress box; Cancel drops the print job rather than send part of it.
    RenderProgressDialog progress(m_view.window(), QStringLiteral("Printing..."));
    if (toItsFile && PrintsToPdfFile(printer)) {
        return PrintToPdfFile(printer, [&](QPagedPaintDevice& pdf) {
            QPainter painter;
            if (!painter.begin(&pdf)) {
                return false;
            }
            const int pages = PaintFigurePages(painter, pdf, source, &progress);
            // The painter is ended first, so that the PDF is finished before success is judged.
            // Painting no pages counts as failure, as does a cancel.
            return painter.end() && pages > 0 && !progress.WasCanceled();
        });
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const int pages = PaintFigurePages(painter, printer, source, &progress);
    if (progress.WasCanceled()) {
        // The abort has to come while the painter is still active, because ending it would
        // complete the job and send the pages already drawn.
        printer.abort();
    }
    painter.end();
    return pages > 0 && !progress.WasCanceled();
}

void DiagramOutput::Print() {
    QPrintDialog dialog(&Printer(), &m_view);
    if (m_host.Prompts().RunModal(dialog) == QDialog::Accepted) {
        // Printer() returns the object the dialog has just set up, so the chosen printer, paper
        // and copies apply here.
        PrintTo(Printer());
    }
}

void DiagramOutput::PrintPreview() {
    QPrintPreviewDialog preview(&Printer(), &m_view);
    // The preview emits this signal whenever it needs its pages drawn, for instance again after a
    // change of paper or orientation. Passing false makes the pages go to the preview's printer
    // even if it is set to write a PDF, so looking at a preview does not write that file.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &m_view,
                     [this](QPrinter* printer) { PrintPages(*printer, false); });
    m_host.Prompts().RunModal(preview);
}

}  // namespace qv
