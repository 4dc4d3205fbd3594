#include "cli/commandline.h"

#ifdef QUORVEL_HAVE_GUI
#include "app/windowmain.h"
#endif

// The headless commands, or the window.
int main(int argc, char** argv) {
#ifdef QUORVEL_HAVE_GUI
    if (!qv::IsCommandLineRequest(argc, argv)) {
        return qv::RunWindow(argc, argv);
    }
#endif
    return qv::RunCommandLine(argc, argv);
}
