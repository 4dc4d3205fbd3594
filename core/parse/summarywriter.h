#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/messagesink.h"
#include "model/genestruct.h"

namespace qv {

// The summary file's bytes, or as many whole lines as were formatted before a line did
// not fit the line buffer (error then names the kind of line).
struct SummaryText {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;     // bytes allocated
    const char* error = nullptr;  // the message to show, or null when every line fit

    std::string_view View() const { return {bytes.get(), size}; }
};

// Summary of a parse: per gene its name, full length and counts, a column header, one
// line per exon and per intron, an empty line; every line ends with CR LF. Non-coding
// transcripts are left out. With utrLengths,
// the gene line of a gene with transcript exons ends with its 5' and 3' UTR lengths.
class SummaryWriter {
public:
    // Each line is formatted into a buffer of this many characters, its ending zero
    // included, before it is written.
    static constexpr std::size_t kLineBufferSize = 500;

    // "_sum" goes before the last '.' of the file name, or "_sum.txt" after a name with
    // no '.'; an untitled document (empty path) gives "Quorvel_sum.txt".
    static std::string SummaryPathFor(std::string_view documentPath);

    // Formats every gene; lineBufferSize exists so the buffer rule can be exercised.
    static SummaryText Format(const GeneArray& genes, std::size_t lineBufferSize = kLineBufferSize,
                              bool utrLengths = false);
    // The same into text, whose buffer is kept when it is large enough (a buffer reused
    // from piece to piece is not faulted in anew each time).
    static void FormatInto(const GeneArray& genes, SummaryText& text,
                           std::size_t lineBufferSize = kLineBufferSize, bool utrLengths = false);

    // Writes the summary of genes beside documentPath, a chunk at a time, in place of the
    // old summary once it is complete. On failure the message has been shown ("<path>
    // cannot be opened!", a line buffer message, or "<path> cannot be written!") and the
    // old summary is as it was.
    static bool Write(const GeneArray& genes, std::string_view documentPath, MessageSink& messages,
                      bool utrLengths = false);

    // The same into the file at path itself.
    static bool WriteFile(const GeneArray& genes, const std::string& path, MessageSink& messages,
                          bool utrLengths = false);

    // Non-coding transcripts (exons, no CDS) have no summary lines: how many genes are such,
    // and the message that says so after a summary is written ("N non-coding records left
    // out of the summary"; nothing when there are none).
    static std::size_t NonCodingCount(const GeneArray& genes);
    static void ReportLeftOut(const GeneArray& genes, MessageSink& messages);
    static void ReportLeftOut(std::size_t nonCodingCount, MessageSink& messages);
};

}  // namespace qv
