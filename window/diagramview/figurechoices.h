#pragma once

#include "diagram/diagramlayout.h"
#include "diagram/renderoptions.h"
#include "export/figurefiles.h"
#include "export/paperfigure.h"

class QSettings;

namespace qv {

// What the Export figure dialog asks, remembered between runs. The defaults are a figure for
// a paper: a 300-dpi PNG with the legend, the strand arrows and every name whole.
struct FigureChoices {
    FigureFormat format = FigureFormat::Png;
    int dpi = 300;  // bitmaps only
    bool legend = true;
    bool strandMarks = true;
    bool fitNames = true;
    // At paper size: the width in mm (0: the diagram's own size), a PDF's pages (0 none,
    // 1 A4, 2 Letter) and the names' size in points.
    int widthMm = 0;
    int page = 0;
    double fontPoints = 8.0;
    // Names too long for their column at paper size: a smaller font that fits them all, or
    // each cut with an ellipsis.
    bool fitLongNames = false;
    // How the rows line up; not kept between runs (the dialog starts at the pane's).
    RowAlignment align = RowAlignment::Row;

    static constexpr int kMinDpi = 72;
    static constexpr int kMaxDpi = 2400;

    static bool IsBitmap(FigureFormat format);
    RenderOptions Options() const;
    FigureRequest Request() const;
    // What the figure is fitted to; nothing asked (Any() false) for the diagram's own size.
    PaperRequest Paper() const;

    // From the settings' "ExportFigure" group; the defaults for what is missing or invalid.
    static FigureChoices Load(QSettings& settings);
    void Save(QSettings& settings) const;

    friend bool operator==(const FigureChoices&, const FigureChoices&) = default;
};

}  // namespace qv
