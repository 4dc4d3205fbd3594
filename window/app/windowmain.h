#pragma once

namespace qv {

// Runs the program with its window: a new untitled document, or the file named on the
// command line. Returns the process exit code (non-zero when that file cannot be opened).
int RunWindow(int& argc, char** argv);

}  // namespace qv
