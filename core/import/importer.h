#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "import/annotationformat.h"
#include "import/bytesource.h"
#include "import/genelist.h"
#include "import/geneselection.h"
#include "import/importreport.h"
#include "import/linereader.h"

namespace qv::import {

struct ImportOptions {
    std::optional<AnnotationFormat> format;  // empty: told from the content
    TranscriptChoice transcripts = TranscriptChoice::Longest;
    const GeneList* genes = nullptr;  // null: every gene
    // The longest line read; a longer one stops the import.
    std::size_t maxLineBytes = LineReader::kDefaultMaxLine;
    // About the most memory the rows kept may take (the caller's share of the memory
    // available); more stops the import.
    std::uint64_t memoryLimit = UINT64_MAX;
    // The process ends soon after (the command line): the reader's tables and the gene
    // models are left for the system to take back at exit instead of being freed piece
    // by piece (still reachable, so leak checkers do not count them).
    bool leaveForExit = false;
    // Writes each transcript's exons, UTRs included, as its record's mRNA line.
    bool exons = false;
    // Writes transcripts with exons and no CDS too, as records of their exons alone.
    bool nonCoding = false;
};

struct ImportResult {
    enum class Status {
        Done,        // records holds what could be written (maybe nothing)
        Unreadable,  // the file could not be opened or read, or its format not told
        Cancelled,
    };
    Status status = Status::Done;
    std::string error;  // for Unreadable
    AnnotationFormat format = AnnotationFormat::Gff3;
    std::string records;  // in the record notation
    ImportReport report;
};

// Called now and then with the bytes of the file read so far and its size (0 when not
// known, as for a pipe); returning false cancels the import.
using ImportProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Reads an annotation file (gzip-compressed or not; "-" is standard input) and turns it
// into records.
ImportResult ImportFile(const std::string& path, const ImportOptions& options,
                        const ImportProgress& progress = {});

// The same on bytes already in memory.
ImportResult ImportBytes(std::string bytes, const ImportOptions& options,
                         const ImportProgress& progress = {});

// The common part: reads the open source to its end.
ImportResult ImportFrom(ByteSource& source, const ImportOptions& options,
                        const ImportProgress& progress);

}  // namespace qv::import
