#pragma once

#include <optional>
#include <string>

#include "model/genestruct.h"

namespace qv::python {

// What a notebook's figure asks for: the command line's figure options.
struct FigureOptions {
    double zoomPercent = 100.0;
    bool legend = false;
    bool strand = false;
    bool fitNames = false;
    int dpi = 0;  // bitmaps: the resolution (0: the screen's pixels)
};

// Whether PNG, PDF and the other formats besides SVG can be written by this build.
extern const bool kHaveQtBackends;

// The figure of genes as an SVG document.
std::string FigureSvg(const GeneArray& genes, const FigureOptions& options);
// Writes the figure in the format path's extension names; nothing on success, else why not.
std::optional<std::string> SaveFigureFile(const GeneArray& genes, const FigureOptions& options,
                                          const std::string& path);

}  // namespace qv::python
