#pragma once

#include <memory>

class QPrinter;

namespace qv {

class CLegendView;
class CQuorvelDoc;
class LegendViewHost;

// What the diagram pane writes and prints: Save as EMF and as bitmap, Export figure, Print
// and Print Preview, each from the pane's last render, layout, style and name font. The pane
// owns one and hands its commands to it.
class DiagramOutput {
public:
    DiagramOutput(CLegendView& view, CQuorvelDoc& doc, LegendViewHost& host);
    ~DiagramOutput();
    DiagramOutput(const DiagramOutput&) = delete;
    DiagramOutput& operator=(const DiagramOutput&) = delete;

    void SaveAsEmf();
    void SaveAsBitmap();
    // The figure dialog, then the file name, then the file.
    void ExportFigure();
    // The pane's picture fitted to the page width, whole gene rows per page under a repeated
    // ruler.
    void Print();
    void PrintPreview();
    // Prints to a printer as it is set up; false when there is nothing to print.
    bool PrintTo(QPrinter& printer);
    // Print and Print Preview use `printer` (which must outlive this) instead of one of
    // their own.
    void SharePrinter(QPrinter* printer) { m_sharedPrinter = printer; }

private:
    QPrinter& Printer();
    // Prints to the printer behind the progress box; with toItsFile, a printer set to write a
    // PDF file gets that file through PrintToPdfFile (the preview's printer only shows the
    // pages).
    bool PrintPages(QPrinter& printer, bool toItsFile);

    CLegendView& m_view;
    CQuorvelDoc& m_doc;
    LegendViewHost& m_host;
    // The printer Print and Print Preview share; made on first use.
    std::unique_ptr<QPrinter> m_printer;
    QPrinter* m_sharedPrinter = nullptr;
};

}  // namespace qv
