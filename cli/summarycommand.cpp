#include "cli/summarycommand.h"

#include <cstdio>
#include <filesystem>

#include "cli/inputfile.h"
#include "cli/stderrmessagesink.h"
#include "model/quorveldoc.h"
#include "parse/parsecommand.h"

namespace qv {

int RunSummaryCommand(const std::string& inputPath) {
    InputFile input;
    std::string error;
    if (!input.Read(inputPath, error)) {
        std::fprintf(stderr, "quorvel: cannot read %s: %s\n", inputPath.c_str(), error.c_str());
        return 2;
    }
    CQuorvelDoc doc;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(inputPath, ec);
    doc.SetPathName(ec ? inputPath : absolute.string());

    StderrMessageSink messages;
    switch (RunParseText(doc, input.Bytes(), messages)) {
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
