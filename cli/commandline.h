#pragma once

namespace qv {

// True when the arguments ask for the command line (any of its options, or any other long
// option, a usage error) rather than for the window.
bool IsCommandLineRequest(int argc, char** argv);

// Runs the headless command on each FILE and returns the process exit code, the worst of
// the FILEs': 0 done, 1 the command's work failed (a Parse error, the summary or a picture
// not written), 2 a usage error or an unreadable input file.
int RunCommandLine(int& argc, char** argv);

}  // namespace qv
