#include "import/recordwriter.h"

#include <charconv>

namespace qv::import {

void RecordWriter::Append(const GeneRecord& record, std::string& out) {
    out += '>';
    out += record.name;
    out += '\n';
    const bool reverse = record.strand == Strand::Reverse;
    const bool joined = record.segments.size() > 1;
    std::size_t lineStart = out.size();
    if (reverse) {
        out += "complement(";
    }
    if (joined) {
        out += "join(";
    }
    char number[24];
    for (std::size_t i = 0; i < record.segments.size(); ++i) {
        const CdsSegment& segment = record.segments[i];
        std::string range;
        char* end = std::to_chars(number, number + sizeof number, segment.start).ptr;
        range.append(number, end);
        range += "..";
        end = std::to_chars(number, number + sizeof number, segment.end).ptr;
        range.append(number, end);
        if (i + 1 < record.segments.size()) {
            range += ',';
        }
        // A line that would grow too long ends after its last comma.
        if (out.size() - lineStart + range.size() > kLineWidth && out.back() == ',') {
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

}  // namespace qv::import
