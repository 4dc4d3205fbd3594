/*
 * Takes an import from an open source to record text: tell the format, feed the lines to a reader,
 * select records, write them. ImportFile and ImportBytes just open a ByteSource; the work is in
 * ImportFrom. Its early returns come before anything is written, so an import that fails or is
 * cancelled has empty records, while report lines added until then stay in the result.
 */
#include "import/importer.h"

#include "import/annotationreader.h"
#include "import/linereader.h"
#include "import/recordwriter.h"

namespace qv::import {

namespace {
// Lines between progress calls: often enough for a progress bar, rare enough to cost
// nothing.
constexpr std::size_t kProgressEvery = 1 << 16;
// Lines between looks at the memory kept.
constexpr std::size_t kMemoryCheckEvery = 1 << 10;

std::string Megabytes(std::uint64_t bytes) {
    constexpr std::uint64_t kMB = 1024 * 1024;
    // From 10 MB up, whole megabytes rounded down; below, rounded to the nearest tenth: 1,572,864
    // bytes give 15 tenths, "1.5".
    if (bytes >= 10 * kMB) {
        return std::to_string(bytes / kMB);
    }
    // Tenths below 10 MB, so that a small limit does not read as 0.
    const std::uint64_t tenths = (bytes * 10 + kMB / 2) / kMB;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string TooLargeToImport(std::uint64_t kept, std::size_t line, std::uint64_t limit) {
    return "too large to import (" + Megabytes(kept) + " MB kept by line " + WithThousands(line) +
           "); the memory available takes " + Megabytes(limit) + " MB";
}
}  // namespace

ImportResult ImportFrom(ByteSource& source, const ImportOptions& options,
                        const ImportProgress& progress) {
    ImportResult result;
    LineReader lines(source, options.maxLineBytes);
    if (options.format) {
        result.format = *options.format;
    } else {
        // The head grows until its lines tell the format, however long they are.
        bool cut = false;
        std::optional<AnnotationFormat> detected = DetectFormat(lines.Head(), &cut);
        // Another try is made only when the head was cut and more could be read, so the loop ends
        // at the end of the source or at GrowHead's limit.
        while (!detected && cut && lines.GrowHead()) {
            cut = false;
            detected = DetectFormat(lines.Head(), &cut);
        }
        // Asked before detected, so that a read error is told as such and not as an unknown
        // format.
        if (lines.Failed()) {
            result.status = ImportResult::Status::Unreadable;
            result.error = lines.Error();
            return result;
        }
        if (!detected) {
            result.status = ImportResult::Status::Unreadable;
            result.error = "not a GFF3, GTF, GFF2, GenBank, EMBL or BED file (--format names one)";
            return result;
        }
        result.format = *detected;
    }
    std::unique_ptr<AnnotationReader> reader =
        MakeAnnotationReader(result.format, options.genes, result.report);
    // A gzip file holds about five times its size in text.
    reader->ExpectBytes(source.IsCompressed() ? source.RawSize() * 5 : source.RawSize());
    // Both are set before the first line, because rows are kept or dropped as they are read.
    reader->KeepExons(options.exons);
    reader->KeepNonCoding(options.nonCoding);
    std::string_view line;
    // The reader is asked first, so that no further line is fetched once it has enough. The view
    // in line holds only until the next call of Next, whose buffer may move.
    while (reader->WantsMoreLines() && lines.Next(line)) {
        reader->ReadLine(line, lines.LineNumber());
        if (lines.LineNumber() % kMemoryCheckEvery == 0 &&
            reader->BytesKept() > options.memoryLimit) {
            result.status = ImportResult::Status::Unreadable;
            result.error =
                TooLargeToImport(reader->BytesKept(), lines.LineNumber(), options.memoryLimit);
            return result;
        }
        // progress may be empty, so it is tested before the call.
        if (progress && lines.LineNumber() % kProgressEvery == 0 &&
            !progress(source.RawBytesRead(), source.RawSize())) {
            result.status = ImportResult::Status::Cancelled;
            return result;
        }
    }
    // Next returns false at the end and on an error alike; without this test, half a file would
    // pass for a whole one.
    if (lines.Failed()) {
        result.status = ImportResult::Status::Unreadable;
        result.error = lines.Error();
        return result;
    }
    // Catches what came after the last look in the loop: a file of 900 lines is measured here
    // alone.
    if (reader->BytesKept() > options.memoryLimit) {
        result.status = ImportResult::Status::Unreadable;
        result.error =
            TooLargeToImport(reader->BytesKept(), lines.LineNumber(), options.memoryLimit);
        return result;
    }
    std::vector<GeneModel> genes = reader->Finish();
    std::vector<GeneRecord> records =
        SelectRecords(genes, options.genes, options.transcripts, result.report, options.exons);
    // The sizes are summed first so that the string gets its room at once instead of growing as
    // records are appended.
    std::size_t bytes = 0;
    for (const GeneRecord& record : records) {
        bytes += RecordWriter::MostBytes(record);
    }
    result.records.reserve(bytes);
    for (const GeneRecord& record : records) {
        RecordWriter::Append(record, result.records);
    }
    if (options.leaveForExit) {
        struct LeftForExit {
            std::unique_ptr<AnnotationReader> reader;
            std::vector<GeneModel> genes;
            std::vector<GeneRecord> records;
        };
        // The vector is held by a plain pointer, so no destructor runs for it at exit. The records
        // have been written by now, and nothing below uses what is moved.
        static auto* const kLeft = new std::vector<LeftForExit>();
        kLeft->push_back({std::move(reader), std::move(genes), std::move(records)});
    }
    if (progress) {
        // The answer is ignored, since there is nothing left to cancel.
        progress(source.RawSize(), source.RawSize());
    }
    return result;
}

ImportResult ImportFile(const std::string& path, const ImportOptions& options,
                        const ImportProgress& progress) {
    ByteSource source;
    std::string error;
    if (!source.Open(path, error)) {
        ImportResult result;
        result.status = ImportResult::Status::Unreadable;
        result.error = error;
        return result;
    }
    return ImportFrom(source, options, progress);
}

ImportResult ImportBytes(std::string bytes, const ImportOptions& options,
                         const ImportProgress& progress) {
    ByteSource source;
    source.OpenBuffer(std::move(bytes));
    return ImportFrom(source, options, progress);
}

}  // namespace qv::import
