#include "import/recordwriter.h"

#include <charconv>

namespace qv::import {

namespace {

// The location of pieces (ascending) on strand, after what out holds on its last line.
void AppendLocation(const std::vector<CdsSegment>& pieces, Strand strand, std::size_t lineStart,
                    std::string& out) {
    const bool reverse = strand == Strand::Reverse;
    const bool joined = pieces.size() > 1;
    if (reverse) {
        out += "complement(";
    }
    if (joined) {
        out += "join(";
    }
    char number[24];
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const CdsSegment& segment = pieces[i];
        std::string range;
        char* end = std::to_chars(number, number + sizeof number, segment.start).ptr;
        range.append(number, end);
        range += "..";
        end = std::to_chars(number, number + sizeof number, segment.end).ptr;
        range.append(number, end);
        if (i + 1 < pieces.size()) {
            range += ',';
        }
        // A line that would grow too long ends after its last comma.
        if (out.size() - lineStart + range.size() > RecordWriter::kLineWidth && out.back() == ',') {
            out += '\n';
            lineStart = out.size();
        }
        out += range;
    }
    if (joined) {
        out += ')';
    }
    if (reverse) {
        out += ')';
    }
    out += '\n';
}

}  // namespace

void RecordWriter::Append(const GeneRecord& record, std::string& out) {
    out += '>';
    out += record.name;
    out += '\n';
    // A non-coding transcript's record has its exons as its only location.
    if (!record.segments.empty()) {
        AppendLocation(record.segments, record.strand, out.size(), out);
    }
    if (!record.exons.empty()) {
        const std::size_t lineStart = out.size();
        out += "mRNA ";
        AppendLocation(record.exons, record.strand, lineStart, out);
    }
}

}  // namespace qv::import
