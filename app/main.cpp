/*
 * Starts the program: every request goes to RunCommandLine, except that a GUI build answers a
 * start without command-line arguments with a notice and exit code 2.
 */
#include "cli/commandline.h"

#include <cstdio>

// The headless commands, or the window.
int main(int argc, char** argv) {
#ifdef QUORVEL_HAVE_GUI
    if (!qv::IsCommandLineRequest(argc, argv)) {
        std::fputs("quorvel: the window comes in a later step\n", stderr);
        return 2;
    }
#endif
    return qv::RunCommandLine(argc, argv);
}
