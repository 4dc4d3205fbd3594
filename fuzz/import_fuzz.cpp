// Annotation text in, records out: whatever a reader makes of the input, the records it
// writes must be read back by the record parser without a single message, and every gene
// the import counts as written must come back as a gene.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzzparse.h"
#include "import/importer.h"

namespace qv::fuzz {

namespace {

using import::AnnotationFormat;

// The first byte picks the reader (or detection from the content) and the transcript
// choice, so one corpus reaches every reader in both modes.
import::ImportOptions OptionsFrom(std::uint8_t selector){
    static constexpr AnnotationFormat kFormats[] = {
        AnnotationFormat::Gff3,
        AnnotationFormat::Gtf,
        AnnotationFormat::JgiGff2,
        AnnotationFormat::GenBank,
        AnnotationFormat::Embl,
        AnnotationFormat::Bed,
};
import::ImportOptions options;
const std::size_t pick = selector % (std::size(kFormats) + 1);
if (pick < std::size(kFormats)) {
    options.format = kFormats[pick];
}
options.transcripts =
    (selector & 0x80) != 0 ? import::TranscriptChoice::All : import::TranscriptChoice::Longest;
return options;
}  // namespace

[[noreturn]] void Fault(const char* what, const std::string& records, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n--- records ---\n%.*s\n", what, detail.c_str(),
                 static_cast<int>(std::min<std::size_t>(records.size(), 4000)), records.data());
    std::abort();
}

}  // namespace qv::fuzz

}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    if (size == 0) {
        return 0;
    }
    const import::ImportOptions options = fuzz::OptionsFrom(data[0]);
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const import::ImportResult result = import::ImportBytes(std::move(bytes), options);
    if (result.status != import::ImportResult::Status::Done) {
        if (!result.records.empty()) {
            fuzz::Fault("records from an import that did not finish", result.records, "");
        }
        return 0;
    }
    GeneArray genes;
    CollectingMessageSink messages;
    const bool finished = fuzz::ParseRecords(result.records, genes, messages);
    if (!finished || !messages.Messages().empty()) {
        fuzz::Fault("imported records the parser does not take", result.records,
                    messages.Messages().empty() ? "stopped" : messages.Messages().front());
    }
    const std::size_t headers = [&] {
        std::size_t n = result.records.empty() || result.records.front() != '>' ? 0 : 1;
        for (std::size_t at = result.records.find("\n>"); at != std::string::npos;
             at = result.records.find("\n>", at + 1)) {
            ++n;
        }
        return n;
    }();
    if (genes.size() != headers) {
        fuzz::Fault(
            "records and parsed genes differ in number", result.records,
            std::to_string(headers) + " records, " + std::to_string(genes.size()) + " genes");
    }
    return 0;
}
