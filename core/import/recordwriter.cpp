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
    // One range at a time in a buffer on the stack: two 64-bit numbers, "..", ','.
    char range[2 * 20 + 3];
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const CdsSegment& segment = pieces[i];
        char* end = std::to_chars(range, range + 20, segment.start).ptr;
        *end++ = '.';
        *end++ = '.';
        end = std::to_chars(end, end + 20, segment.end).ptr;
        if (i + 1 < pieces.size()) {
            *end++ = ',';
        }
        const auto length = static_cast<std::size_t>(end - range);
        // A line that would grow too long ends after its last comma.
        if (out.size() - lineStart + length > RecordWriter::kLineWidth && out.back() == ',') {
            out += '\n';
            lineStart = out.size();
        }
        out.append(range, length);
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

std::size_t RecordWriter::MostBytes(const GeneRecord& record) {
    // '>', the name and '\n'; per location "mRNA complement(join(" and "))\n"; per range
    // two numbers of up to 10 digits, "..", ',' and a line break.
    constexpr std::size_t kLocation = 5 + 16 + 3;
    constexpr std::size_t kRange = 10 + 2 + 10 + 1 + 1;
    return 2 + record.name.size() + 2 * kLocation +
           kRange * (record.segments.size() + record.exons.size());
}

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
