/*
 * Routes a PDF-format print job through a save device and a QPdfWriter set up like the printer,
 * keeping the result only when the paint callback succeeds.
 */
#include "diagramview/pdfprintfile.h"

#include <QPdfWriter>
#include <QPrinter>

#include "export/savefiledevice.h"

namespace qv {

bool PrintsToPdfFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool PrintToPdfFile(const QPrinter& printer, const std::function<bool(QPagedPaintDevice&)>& paint) {
    SaveFileDevice file(printer.outputFileName());
    if (!file.OpenForWriting()) {
        return false;
    }
    bool painted = false;
    {
        // The block destroys the writer before Commit or Discard, because QPdfWriter may still
        // write the document's closing parts to the device on destruction.
        QPdfWriter pdf(&file);
        pdf.setCreator(printer.creator().isEmpty() ? QStringLiteral("Quorvel") : printer.creator());
        pdf.setTitle(printer.docName());
        pdf.setResolution(printer.resolution());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setPageRanges(printer.pageRanges());
        painted = paint(pdf);
    }
    if (!painted) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

}  // namespace qv
