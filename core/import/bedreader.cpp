/*
 * Turns each BED line into one gene with at most one transcript, collected in m_genes until Finish
 * moves them out. ReadLine checks the columns from left to right and drops the whole line, with a
 * report entry, at the first group it cannot read. BED's 0-based, end-excluded positions become
 * 1-based, end-included ones, so starts gain 1 and ends stay as they are.
 */
#include "import/bedreader.h"

#include <algorithm>
#include <array>
#include <string>

#include "import/fields.h"

namespace qv::import {

namespace {

// "10,20,30," into numbers; false on anything else.
bool ReadList(std::string_view text, std::vector<std::int64_t>& numbers) {
    // Clearing drops the one-block defaults the caller put in, so the list read replaces them.
    numbers.clear();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Skips the nothing between or after commas: "10,20," gives two numbers. The caller's
        // comparison with blockCount catches a list of the wrong length.
        if (item.empty()) {
            continue;
        }
        std::int64_t value = 0;
        if (!ReadInt(item, value)) {
            return false;
        }
        numbers.push_back(value);
    }
    return true;
}

}  // namespace

BedReader::BedReader(const GeneList* wanted, ImportReport& report)
    : m_wanted(wanted), m_report(report) {}

void BedReader::ReadLine(std::string_view line, std::size_t number) {
    if (Trimmed(line).empty() || line.front() == '#' || line.starts_with("track") ||
        line.starts_with("browser")) {
        return;
    }
    std::array<std::string_view, 12> fields;
    const std::size_t count = SplitTabs(line, fields);
    std::int64_t chromStart = 0;
    std::int64_t chromEnd = 0;
    if (count < 3 || !ReadInt(fields[1], chromStart) || !ReadInt(fields[2], chromEnd) ||
        chromEnd < chromStart) {
        m_report.Add(number, "not a BED line (chrom, start, end ...); left out");
        return;
    }
    GeneModel gene;
    gene.line = number;
    // Without a name the gene is called after its 1-based range: chr1, 99, 200 gives
    // "chr1:100-200".
    gene.name = count > 3 && !fields[3].empty()
                    ? std::string(fields[3])
                    : std::string(fields[0]) + ":" + std::to_string(chromStart + 1) + "-" +
                          std::to_string(chromEnd);
    gene.id = gene.name;
    // Tested before the thick and block columns are read, so an unwanted gene costs no parsing and
    // its faults there go unreported.
    if (m_wanted != nullptr && !m_wanted->MayNameGene(gene.name, gene.id)) {
        return;
    }
    std::int64_t thickStart = chromStart;
    std::int64_t thickEnd = chromEnd;
    if (count >= 8 && (!ReadInt(fields[6], thickStart) || !ReadInt(fields[7], thickEnd))) {
        m_report.Add(number, "unreadable thickStart or thickEnd; left out");
        return;
    }
    // One block over the whole range, kept unless all twelve columns are present.
    std::vector<std::int64_t> sizes{chromEnd - chromStart};
    std::vector<std::int64_t> starts{0};
    if (count >= 12) {
        std::int64_t blockCount = 0;
        if (!ReadInt(fields[9], blockCount) || !ReadList(fields[10], sizes) ||
            !ReadList(fields[11], starts) || sizes.size() != static_cast<std::size_t>(blockCount) ||
            starts.size() != sizes.size()) {
            m_report.Add(number,
                         "unreadable blocks (blockCount, blockSizes, blockStarts); left out");
            return;
        }
    }
    TranscriptModel transcript;
    transcript.id = gene.name;
    transcript.sequenceName = std::string(fields[0]);
    transcript.strand = count > 5 && fields[5] == "-" ? Strand::Reverse : Strand::Forward;
    transcript.line = number;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::int64_t blockStart = chromStart + starts[i];
        const std::int64_t blockEnd = blockStart + sizes[i];
        // The CDS part of a block is its overlap with the thick range. With chromStart 1000, a
        // block at offset 0 of size 300 covers 1000 to 1300; thick 1100 to 1250 leaves the segment
        // 1101 to 1250. A block wholly outside gives from >= to and adds none.
        const std::int64_t from = std::max(blockStart, thickStart);
        const std::int64_t to = std::min(blockEnd, thickEnd);
        if (from < to) {
            transcript.cds.push_back({from + 1, to});
        }
        if (m_bKeepExons) {
            transcript.exons.push_back({blockStart + 1, blockEnd});
        }
    }
    Keep(sizeof gene + sizeof transcript + kEntryOverhead + 2 * gene.name.size() +
         transcript.sequenceName.size() + transcript.cds.size() * sizeof(CdsSegment));
    if (!transcript.cds.empty()) {
        gene.transcripts.push_back(std::move(transcript));
    } else if (m_bKeepNonCoding && count >= 8) {
        // thickStart == thickEnd: a non-coding transcript, its blocks the exons.
        transcript.exonStrand = transcript.strand;
        gene.transcripts.push_back(std::move(transcript));
    }
    // Added even when no transcript was, so that a gene without CDS is still listed.
    m_genes.push_back(std::move(gene));
}

std::vector<GeneModel> BedReader::Finish() {
    return std::move(m_genes);
}

}  // namespace qv::import
