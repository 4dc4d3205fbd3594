/*
 * Runs the program through the shell, with its output sent to files in a temporary folder that are
 * read back once it ends.
 */
#include "tests/support/runquorvel.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

ProcessResult RunQuorvel(const std::vector<std::string>& args, const fs::path& folder,
                         const fs::path& input) {
    TempDir capture;
    // The && keeps the program from starting in the wrong folder if cd fails. Single quotes stop
    // the shell from splitting or expanding the values.
    std::string command = "cd '" + folder.string() + "' && env -u QT_QPA_PLATFORM -u DISPLAY '" +
                          QuorvelExe().string() + "'";
    for (const std::string& arg : args) {
        command += " '" + arg + "'";
    }
    command += " <'" + (input.empty() ? fs::path("/dev/null") : input).string() + "'";
    command += " >'" + (capture / "out").string() + "' 2>'" + (capture / "err").string() + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. The files are read before `capture` is
    // destroyed and removes them.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(capture / "out"),
            ReadFileBytes(capture / "err")};
}

ProcessResult RunExport(const std::vector<std::string>& args, const fs::path& folder) {
    std::vector<std::string> withSwitch{"--export"};
    withSwitch.insert(withSwitch.end(), args.begin(), args.end());
    return RunQuorvel(withSwitch, folder);
}

}  // namespace qv::test
