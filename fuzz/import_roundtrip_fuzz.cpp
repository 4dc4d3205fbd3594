// The command line's round trip, `quorvel --import FILE [--genes LIST] | quorvel --summary -`,
// in one process: whatever the annotation file and gene list, the import either stops with
// a reason and no records, or its records go through Parse (the product's entry point)
// without a single message, into no more genes than the import reports writing, and make a
// summary whose every line fits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/messagesink.h"
#include "import/genelist.h"
#include "import/importer.h"
#include "model/quorveldoc.h"
#include "parse/parsecommand.h"
#include "parse/summarywriter.h"

namespace {

using qv::import::AnnotationFormat;

[[noreturn]] void Fault(const char* what, const std::string& records, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n--- records ---\n%.*s\n", what, detail.c_str(),
                 static_cast<int>(std::min<std::size_t>(records.size(), 4000)), records.data());
    std::abort();
}

std::size_t HeaderLines(const std::string& records) {
    std::size_t count = records.starts_with('>') ? 1 : 0;
    for (std::size_t at = records.find("\n>"); at != std::string::npos;
         at = records.find("\n>", at + 2)) {
        ++count;
    }
    return count;
}

}  // namespace

// The first byte picks the reader (or detection), the transcript choice, whether exons and
// non-coding transcripts are written, and whether a gene list comes first (its bytes up to
// the first empty line).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    if (size == 0) {
        return 0;
    }
    static constexpr AnnotationFormat kFormats[] = {
        AnnotationFormat::Gff3,    AnnotationFormat::Gtf,  AnnotationFormat::JgiGff2,
        AnnotationFormat::GenBank, AnnotationFormat::Embl, AnnotationFormat::Bed,
    };
    const std::uint8_t selector = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    import::ImportOptions options;
    if (const std::size_t pick = selector % 8; pick < std::size(kFormats)) {
        options.format = kFormats[pick];
    }
    options.transcripts =
        (selector & 0x80) != 0 ? import::TranscriptChoice::All : import::TranscriptChoice::Longest;
    options.exons = (selector & 0x08) != 0;
    options.nonCoding = (selector & 0x10) != 0;
    // Small limits keep each input fast; the limits themselves are what is tested here too.
    options.maxLineBytes = 1 << 16;
    options.memoryLimit = std::uint64_t{64} << 20;
    import::GeneList list;
    if ((selector & 0x40) != 0) {
        const std::size_t end = rest.find("\n\n");
        list = import::GeneList::FromText(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        options.genes = &list;
    }

    const import::ImportResult result = import::ImportBytes(std::string(rest), options);
    if (result.status != import::ImportResult::Status::Done) {
        if (!result.records.empty()) {
            Fault("records from an import that did not finish", result.records, result.error);
        }
        return 0;
    }
    const std::size_t reported = result.report.recordsWritten;
    if (HeaderLines(result.records) != reported) {
        Fault("records written and reported differ in number", result.records,
              std::to_string(HeaderLines(result.records)) + " written, " +
                  std::to_string(reported) + " reported");
    }

    if (reported == 0) {
        return 0;  // nothing importable: the command line writes no records
    }
    CQuorvelDoc doc;
    CollectingMessageSink messages;
    const char* summaryError = nullptr;
    const ParseOutcome outcome =
        RunParseText(doc, result.records, messages, [&](const GeneArray& genes, MessageSink&) {
            summaryError = SummaryWriter::Format(genes).error;
            return summaryError == nullptr;
        });
    if (!messages.Messages().empty()) {
        Fault("the import's records give a message", result.records, messages.Messages().front());
    }
    if (outcome != ParseOutcome::Completed) {
        Fault("the import's records do not parse", result.records,
              summaryError != nullptr ? summaryError : "stopped");
    }
    if (doc.m_GeneArray.size() > reported) {
        Fault("more genes parsed than the import reports", result.records,
              std::to_string(doc.m_GeneArray.size()) + " genes, " + std::to_string(reported) +
                  " reported");
    }
    return 0;
}
