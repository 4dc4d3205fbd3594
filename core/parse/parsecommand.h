#pragma once

#include <functional>
#include <string_view>

#include "common/messagesink.h"
#include "model/quorveldoc.h"
#include "parse/linesource.h"

namespace qv {

enum class ParseOutcome {
    AlreadyParsed,  // the document was parsed and unedited: nothing was done
    Stopped,        // an error stopped Parse (message shown); m_bParsed stays false
    SummaryFailed,  // the summary file could not be written (message shown)
    Completed,      // ran to its end; m_bParsed is now true (with or without genes)
};

// The Parse command up to the point where the views are told: deletes the old genes,
// reads the lines into doc.m_GeneArray, reports bad records through messages, writes
// the summary beside doc.GetPathName() and sets doc.m_bParsed. On Completed the caller
// updates all views and shows the diagram pane.
ParseOutcome RunParse(CQuorvelDoc& doc, const LineSource& lines, MessageSink& messages);

// Parse's summary step: writes the summary of genes, or shows why it could not.
using SummaryOutput = std::function<bool(const GeneArray& genes, MessageSink& messages)>;

// The same on the lines of one buffer of bytes, split as BufferLineSource splits them,
// read in one pass without a list of lines (the command line's whole file). The summary
// goes where summary puts it (the command line's -o), or beside the document.
ParseOutcome RunParseText(CQuorvelDoc& doc, std::string_view text, MessageSink& messages);
ParseOutcome RunParseText(CQuorvelDoc& doc, std::string_view text, MessageSink& messages,
                          const SummaryOutput& summary);

}  // namespace qv
