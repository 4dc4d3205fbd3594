/*
 * Runs the summary command for one input: parses it, has the summary written, and turns the
 * outcome into an exit code. For a file target ParseInputFile gets the streaming options and
 * leaves the callback unused; otherwise the callback passes the parsed genes to target.
 */
#include "cli/summarycommand.h"

#include "cli/inputfile.h"
#include "model/quorveldoc.h"
#include "parse/chunkedparse.h"
#include "parse/inputlimit.h"

namespace qv {

int RunSummaryCommand(const std::string& input, const SummaryTarget& target,
                      FileMessageSink& messages, unsigned threads) {
    CQuorvelDoc doc;
    // To a file: in pieces on threads, each piece's genes dropped once formatted.
    ParseOptions streaming{.keepGenes = false};
    streaming.summaryPath = target.FilePath();
    streaming.threads = threads;
    streaming.utrLengths = target.UtrLengths();
    const std::optional<ParseOutcome> outcome = ParseInputFile(
        input, doc, messages,
        [&target, &doc](const GeneArray& genes, MessageSink& m) {
            // doc is captured by reference because ParseInputFile sets its path only later, just
            // before parsing.
            return target.Write(genes, doc.GetPathName(), m);
        },
        kSummaryBytesPerInputByte, target.IsFile() ? &streaming : nullptr);
    if (!outcome) {
        return 2;
    }
    switch (*outcome) {
        case ParseOutcome::Completed:
        case ParseOutcome::AlreadyParsed:
            return 0;
        // The input was read but no full summary came of it, hence 1 and not 2.
        case ParseOutcome::Stopped:
        case ParseOutcome::SummaryFailed:
            break;
    }
    return 1;
}

}  // namespace qv
