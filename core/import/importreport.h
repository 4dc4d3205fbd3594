#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv::import {

// One thing the import could not write as the file says, with the line it comes from.
struct ReportLine {
    enum class Source { Annotation, GeneList };
    Source source = Source::Annotation;
    std::size_t line = 0;
    std::string text;

    // "line 12: ..." or "gene list line 3: ...".
    std::string Format() const;
};

// The report of one import: its lines in the order found, and the counts for the
// closing line.
class ImportReport {
public:
    void Add(std::size_t line, std::string text);
    void AddForGeneList(std::size_t line, std::string text);

    const std::vector<ReportLine>& Lines() const { return m_lines; }

    std::size_t genesWritten = 0;
    std::size_t recordsWritten = 0;
    std::size_t genesWithoutCds = 0;
    std::size_t genesSkipped = 0;
    std::size_t nonCodingWritten = 0;  // records of non-coding transcripts among those written

    // "28,416 genes written, 1,203 without CDS, 3 skipped"; with non-coding records,
    // "28,416 genes written (2,001 non-coding records), ...".
    std::string ClosingLine() const;

private:
    std::vector<ReportLine> m_lines;
};

// 28416 as "28,416".
std::string WithThousands(std::size_t number);

}  // namespace qv::import
