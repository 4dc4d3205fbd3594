#pragma once

#include <string>

namespace qv {

// quorvel --summary FILE: parses FILE's records as the Parse command does and writes
// the summary beside FILE. Parse messages go to standard error, one line each. Returns
// 0 when Parse ran to its end, 1 when it stopped or the summary failed, 2 when FILE
// cannot be read.
int RunSummaryCommand(const std::string& inputPath);

}  // namespace qv
