/*
 * Runs one parse of a document: clears its genes, feeds the lines to a CdsParser working on the
 * gene array, then writes the summary if there are genes. The first failure ends the run.
 */
#include "parse/parsecommand.h"

#include "parse/cdsparser.h"
#include "parse/summarywriter.h"

namespace qv {

ParseOutcome RunParse(CQuorvelDoc& doc, const LineSource& lines, MessageSink& messages) {
    if (doc.m_bParsed) {
        return ParseOutcome::AlreadyParsed;
    }
    // The old genes go first, so that a stopped Parse leaves only what it completed.
    while (!doc.m_GeneArray.empty()) {
        doc.m_GeneArray.pop_back();
    }
    if (lines.IsEmpty()) {
        messages.Show("Opening a NULL data file!");
        return ParseOutcome::Stopped;
    }

    CdsParser parser(doc.m_GeneArray, messages);
    const std::size_t count = lines.LineCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (!parser.ReadLine(lines.Line(i), i + 1)) {
            return ParseOutcome::Stopped;
        }
    }
    parser.Finish();

    if (!doc.m_GeneArray.empty() &&
        !SummaryWriter::Write(doc.m_GeneArray, doc.GetPathName(), messages)) {
        return ParseOutcome::SummaryFailed;
    }
    // Set only after everything succeeded, so a stopped parse or failed summary can be run again.
    doc.m_bParsed = true;
    return ParseOutcome::Completed;
}

}  // namespace qv
