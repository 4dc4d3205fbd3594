#pragma once

namespace qv {

// The --import lines of the command line's help text.
extern const char* const kImportUsage;

// quorvel --import FILE [--genes LIST] [--transcripts longest|all] [--exons] [--format F] [-o OUT]:
// writes the records of an annotation file to standard output (or OUT, "-" being standard
// output), the report to standard error. args are the arguments after --import. Returns
// the exit code: 0 done; 1 nothing importable (no output made) or the output not written;
// 2 a usage error, or an unreadable input or gene list.
int RunImportCommand(int argc, char** args);

}  // namespace qv
