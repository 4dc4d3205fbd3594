#pragma once

#include <optional>
#include <string>

namespace qv {

// quorvel --export OUT FILE [--zoom PERCENT] [--dpi N | --scale K] [--legend] [--strand]
// [--fit-names]: parse FILE and save its diagram as OUT, in the format of OUT's extension.
// Without the figure options a bitmap or metafile is the pane's own picture.
struct ExportRequest {
    std::string outputPath;
    std::string inputPath;
    int zoomPercent = 100;
    std::optional<double> dpi;    // a bitmap's resolution; its pixels scale with it
    std::optional<double> scale;  // a bitmap's pixels per diagram pixel
    bool legend = false;
    bool strand = false;
    bool fitNames = false;

    bool HasFigureOptions() const { return dpi || scale || legend || strand || fitNames; }
};

// Runs the export; argc and argv are the process's own, for a Qt application object.
// Returns the process exit code.
int RunExportCommand(const ExportRequest& request, int& argc, char** argv);

}  // namespace qv
