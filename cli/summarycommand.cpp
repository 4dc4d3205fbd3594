#include "cli/summarycommand.h"

#include "cli/inputfile.h"
#include "cli/stderrmessagesink.h"
#include "model/quorveldoc.h"

namespace qv {

int RunSummaryCommand(const std::string& inputPath) {
    CQuorvelDoc doc;
    StderrMessageSink messages;
    const std::optional<ParseOutcome> outcome = ParseInputFile(inputPath, doc, messages);
    if (!outcome) {
        return 2;
    }
    switch (*outcome) {
        case ParseOutcome::Completed:
        case ParseOutcome::AlreadyParsed:
            return 0;
        case ParseOutcome::Stopped:
        case ParseOutcome::SummaryFailed:
            break;
    }
    return 1;
}

}  // namespace qv
