#include "cli/commandline.h"

#ifdef QUORVEL_HAVE_GUI
#include "app/windowmain.h"
#endif

// The headless commands, or the window.
int main(int argc, char** argv) {
#ifdef QUORVEL_HAVE_GUI
    if (!qv::IsCommandLineRequest(argc, argv)) {
        // Without a display the window would abort; the command line says what to use.
        if (!qv::HasDisplay()) {
            return qv::NoDisplay();
        }
        return qv::RunWindow(argc, argv);
    }
#endif
    return qv::RunCommandLine(argc, argv);
}
