#include "parse/parsecommand.h"

#include <algorithm>

#include "parse/cdsparser.h"
#include "parse/chunkedparse.h"
#include "parse/summarywriter.h"

namespace qv {

namespace {

// Steps 1 and 2 of Parse: false when the document is parsed and nothing is to be done.
bool StartParse(CQuorvelDoc& doc) {
    if (doc.m_bParsed) {
        return false;
    }
    // The old genes go first, so that a stopped Parse leaves only what it completed.
    doc.DeleteContents();
    return true;
}

// readLines feeds every line to the parser and answers false when one stopped Parse.
template <class ReadLines>
ParseOutcome FinishParse(CQuorvelDoc& doc, bool empty, MessageSink& messages,
                         const SummaryOutput& summary, ReadLines&& readLines) {
    if (empty) {
        messages.Show("Opening a NULL data file!");
        return ParseOutcome::Stopped;
    }
    CdsParser parser(doc.m_GeneArray, messages);
    if (!readLines(parser)) {
        return ParseOutcome::Stopped;
    }
    parser.Finish();

    if (!doc.m_GeneArray.empty() && !summary(doc.m_GeneArray, messages)) {
        return ParseOutcome::SummaryFailed;
    }
    doc.m_bParsed = true;
    return ParseOutcome::Completed;
}

// The window's summary: beside the document.
SummaryOutput BesideDocument(const CQuorvelDoc& doc) {
    return [&doc](const GeneArray& genes, MessageSink& messages) {
        return SummaryWriter::Write(genes, doc.GetPathName(), messages);
    };
}

}  // namespace

ParseOutcome RunParse(CQuorvelDoc& doc, const LineSource& lines, MessageSink& messages) {
    if (!StartParse(doc)) {
        return ParseOutcome::AlreadyParsed;
    }
    return FinishParse(doc, lines.IsEmpty(), messages, BesideDocument(doc),
                       [&lines](CdsParser& parser) {
                           const std::size_t count = lines.LineCount();
                           for (std::size_t i = 0; i < count; ++i) {
                               if (!parser.ReadLine(lines.Line(i), i + 1)) {
                                   return false;
                               }
                           }
                           return true;
                       });
}

ParseOutcome RunParseText(CQuorvelDoc& doc, std::string_view text, MessageSink& messages) {
    // Beside the document: in pieces on threads, written as they are formatted.
    return RunParseChunks(doc, text, messages);
}

ParseOutcome RunParseText(CQuorvelDoc& doc, std::string_view text, MessageSink& messages,
                          const SummaryOutput& summary) {
    if (!StartParse(doc)) {
        return ParseOutcome::AlreadyParsed;
    }
    // Every gene has a '>' of its own: room for them at once rather than the array moving
    // its genes each time it grows. Held to one gene per 64 bytes of text, so a text of
    // little but '>' cannot make it reserve far more than the genes it can hold.
    const auto headers = static_cast<std::size_t>(std::count(text.begin(), text.end(), '>'));
    doc.m_GeneArray.reserve(std::min(headers, text.size() / 64));
    return FinishParse(doc, text.empty(), messages, summary, [text](CdsParser& parser) {
        return ForEachBufferLine(text, [&parser](std::string_view line, std::size_t number) {
            return parser.ReadLine(line, number);
        });
    });
}

}  // namespace qv
