#pragma once

#include <string_view>

#include "common/messagesink.h"
#include "model/quorveldoc.h"
#include "parse/parsecommand.h"
#include "parse/parseoptions.h"

namespace qv {

// Parse on the lines of one buffer of bytes, with the text cut into pieces at header
// lines (SplitAtHeaders) that are parsed and formatted on their own threads. What the
// user sees is exactly what one pass over the lines gives: the messages in text order
// with their line numbers, the first stopping error ends Parse (nothing after it is
// shown, the genes before it stay, no summary), and the genes and the summary's bytes in
// text order. The summary is written to a temporary file that replaces the old summary
// only when it is complete; any failure leaves the old one as it was.
ParseOutcome RunParseChunks(CQuorvelDoc& doc, std::string_view text, MessageSink& messages,
                            const ParseOptions& options = {});

}  // namespace qv
