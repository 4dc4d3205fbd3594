#pragma once

#include "cli/cliarguments.h"

namespace qv {

// quorvel import FILE [--genes LIST] [--transcripts longest|all] [--input-format F]
// [-o OUT]: writes the records of an annotation file to standard output (or OUT, "-" being
// standard output), the report to standard error (with -q only the closing line and the
// reasons for failing). Returns the exit code: 0 done; 1 nothing importable (no output
// made) or the output not written; 2 an unreadable input or gene list.
int RunImportCommand(const CliArguments& args);

}  // namespace qv
