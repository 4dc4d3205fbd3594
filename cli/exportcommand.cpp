#include "cli/exportcommand.h"

#include <cstdio>

namespace qv {

int RunExportCommand(const ExportRequest& /*request*/, int& /*argc*/, char** /*argv*/) {
    std::fputs("quorvel: --export is not available yet\n", stderr);
    return 2;
}

}  // namespace qv
