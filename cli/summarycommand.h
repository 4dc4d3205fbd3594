#pragma once

#include <string>

#include "cli/filemessagesink.h"
#include "cli/summarytarget.h"

namespace qv {

// quorvel summary, for one of its FILEs: parses the records as the Parse command does
// and writes the summary where target puts it; the messages go to messages. Returns the
// file's exit status: 0 when Parse ran to its end, 1 when it stopped or the summary failed,
// 2 when the file cannot be read. threads: the parse's threads (0: as many as the text
// and the cores take).
int RunSummaryCommand(const std::string& input, const SummaryTarget& target,
                      FileMessageSink& messages, unsigned threads = 0);

}  // namespace qv
