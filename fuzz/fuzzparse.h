#pragma once

#include <string_view>

#include "common/messagesink.h"
#include "model/genestruct.h"
#include "parse/cdsparser.h"
#include "parse/linesource.h"

namespace qv::fuzz {

// Reads text as Parse reads a file's lines, into genes; false when a record stopped it.
inline bool ParseRecords(std::string_view text, GeneArray& genes, MessageSink& messages) {
    CdsParser parser(genes, messages);
    const bool finished = ForEachBufferLine(
        text, [&parser](std::string_view line, std::size_t n) { return parser.ReadLine(line, n); });
    if (finished) {
        parser.Finish();
    }
    return finished;
}

}  // namespace qv::fuzz
