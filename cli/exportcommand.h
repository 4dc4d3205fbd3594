#pragma once

#include <string>

namespace qv {

// quorvel --export OUT FILE [--zoom PERCENT]: parse FILE and save its diagram as OUT,
// in the format of OUT's extension.
struct ExportRequest {
    std::string outputPath;
    std::string inputPath;
    int zoomPercent = 100;
};

// Runs the export; argc and argv are the process's own, for a Qt application object.
// Returns the process exit code.
int RunExportCommand(const ExportRequest& request, int& argc, char** argv);

}  // namespace qv
