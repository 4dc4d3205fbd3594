#pragma once

namespace qv {

// True when the arguments ask for the command line (a command, any of its options, or
// any other option that is not Qt's own, a usage error) rather than for the window.
bool IsCommandLineRequest(int argc, char** argv);

// Where the window cannot open: says so, with the way to the command line; exit code 2.
int NoDisplay();

// True when a window can be shown: a display to show it on, or a Qt platform named.
bool HasDisplay();

// Runs the headless command on each FILE (or, given the window's arguments, says that there
// is no display) and returns the process exit code, the worst of
// the FILEs': 0 done, 1 the command's work failed (a Parse error, the summary or a picture
// not written), 2 a usage error or an unreadable input file.
int RunCommandLine(int& argc, char** argv);

}  // namespace qv
