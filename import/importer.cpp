/*
 * Turns annotation text into finished gene records. ImportFile and ImportBytes differ only in how
 * they open the ByteSource; both then run ImportFrom, which settles the format, feeds lines to a
 * matching AnnotationReader, and has SelectRecords and RecordWriter turn the collected genes into
 * output. Problems come back in the result's status and error, so callers check the status before
 * using the records.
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
}  // namespace

ImportResult ImportFrom(ByteSource& source, const ImportOptions& options,
                        const ImportProgress& progress) {
    ImportResult result;
    LineReader lines(source);
    if (options.format) {
        result.format = *options.format;
    } else {
        const std::optional<AnnotationFormat> detected = DetectFormat(lines.Head());
        // Asked before the missing format is judged, so that a read error is reported as such and
        // not as an unknown file type.
        if (lines.Failed()) {
            result.status = ImportResult::Status::Unreadable;
            result.error = source.Error();
            return result;
        }
        if (!detected) {
            result.status = ImportResult::Status::Unreadable;
            result.error = "not a GFF3, GTF, GFF2, GenBank, EMBL or BED file (--format names one)";
            return result;
        }
        result.format = *detected;
    }
    const std::unique_ptr<AnnotationReader> reader =
        MakeAnnotationReader(result.format, options.genes, result.report);
    reader->KeepExons(options.exons);
    std::string_view line;
    // The reader is asked first, so no further line is fetched once it has enough.
    while (reader->WantsMoreLines() && lines.Next(line)) {
        reader->ReadLine(line, lines.LineNumber());
        if (progress && lines.LineNumber() % kProgressEvery == 0 &&
            !progress(source.RawBytesRead(), source.RawSize())) {
            result.status = ImportResult::Status::Cancelled;
            return result;
        }
    }
    // Next returns false at the end of the input and on failure alike; only Failed tells them
    // apart, and a partly read input must not reach Finish.
    if (lines.Failed()) {
        result.status = ImportResult::Status::Unreadable;
        result.error = source.Error();
        return result;
    }
    std::vector<GeneModel> genes = reader->Finish();
    const std::vector<GeneRecord> records =
        SelectRecords(genes, options.genes, options.transcripts, result.report);
    for (const GeneRecord& record : records) {
        RecordWriter::Append(record, result.records);
    }
    if (progress) {
        // The work is complete here, so the callback's answer is ignored.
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
