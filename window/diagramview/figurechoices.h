#pragma once

#include "diagram/renderoptions.h"
#include "export/figurefiles.h"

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

    static constexpr int kMinDpi = 72;
    static constexpr int kMaxDpi = 2400;

    static bool IsBitmap(FigureFormat format);
    RenderOptions Options() const;
    FigureRequest Request() const;

    // From the settings' "ExportFigure" group; the defaults for what is missing or invalid.
    static FigureChoices Load(QSettings& settings);
    void Save(QSettings& settings) const;

    friend bool operator==(const FigureChoices&, const FigureChoices&) = default;
};

}  // namespace qv
