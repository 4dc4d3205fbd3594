#pragma once

#include <functional>
#include <string_view>

#include "common/messagesink.h"
#include "model/quorveldoc.h"

namespace qv {

enum class ParseOutcome {
    AlreadyParsed,  // the document was parsed and unedited: nothing was done
    Stopped,        // an error stopped Parse (message shown); m_bParsed stays false
    SummaryFailed,  // the summary file could not be written (message shown)
    Completed,      // ran to its end; m_bParsed is now true (with or without genes)
};

// Parse's summary step: writes the summary of genes, or shows why it could not.
using SummaryOutput = std::function<bool(const GeneArray& genes, MessageSink& messages)>;

// The Parse command up to the point where the views are told, on the lines of one buffer of
// bytes, split as BufferLineSource splits them: deletes the old genes, reads the lines into
// doc.m_GeneArray, reports bad records through messages, writes the summary and sets
// doc.m_bParsed. On Completed the caller updates all views and shows the diagram pane.
// Without `summary`, the text is read in pieces on threads and the summary written beside
// doc.GetPathName() (RunParseChunks); with it, in one pass, the summary going where summary
// puts it (the command line's -o).
ParseOutcome RunParseText(CQuorvelDoc& doc, std::string_view text, MessageSink& messages);
ParseOutcome RunParseText(CQuorvelDoc& doc, std::string_view text, MessageSink& messages,
                          const SummaryOutput& summary);

}  // namespace qv
