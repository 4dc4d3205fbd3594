#pragma once

#include <cstddef>
#include <string>

namespace qv {

// How Parse spreads its work over threads.
struct ParseOptions {
    // Threads that parse and format; 0: one for each kBytesPerThread of text, up to the
    // idle cores and kDefaultThreadCap (ChooseThreads; one for a text under 1 MiB).
    unsigned threads = 0;
    // Bytes of text per piece; 0: kChunkBytes.
    std::size_t chunkBytes = 0;
    // False: the genes are formatted into the summary and dropped as they are read (the
    // command line's summary needs nothing else), so memory stays bounded by a few
    // pieces; doc.m_GeneArray stays empty.
    bool keepGenes = true;
    // Where the summary goes; empty: beside the document.
    std::string summaryPath{};
    // False: no summary is formatted or written (the genes are wanted, not the file).
    bool writeSummary = true;
    // The gene lines of genes with transcript exons end with their UTR lengths.
    bool utrLengths = false;

    static constexpr std::size_t kChunkBytes = std::size_t{1} << 18;
    static constexpr std::size_t kBytesPerThread = std::size_t{1} << 20;
};

}  // namespace qv
