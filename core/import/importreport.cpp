/*
 * Collects what an import has to tell and puts it into words: single lines with their place in the
 * annotation or the gene list, and a closing line of counts. Numbers in the closing line get their
 * separators from WithThousands.
 */
#include "import/importreport.h"

namespace qv::import {

std::string ReportLine::Format() const {
    if (line == 0) {
        return text;  // about the whole file
    }
    const char* where = source == Source::GeneList ? "gene list line " : "line ";
    return where + std::to_string(line) + ": " + text;
}

void ImportReport::Add(std::size_t line, std::string text) {
    m_lines.push_back({ReportLine::Source::Annotation, line, std::move(text)});
}

void ImportReport::AddForGeneList(std::size_t line, std::string text) {
    m_lines.push_back({ReportLine::Source::GeneList, line, std::move(text)});
}

std::string WithThousands(std::size_t number) {
    const std::string digits = std::to_string(number);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in 28416 that is before the
        // 4, giving 28,416. The test for i > 0 keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

std::string ImportReport::ClosingLine() const {
    std::string nonCoding;
    if (nonCodingWritten > 0) {
        nonCoding = " (" + WithThousands(nonCodingWritten) +
                    (nonCodingWritten == 1 ? " non-coding record)" : " non-coding records)");
    }
    return WithThousands(genesWritten) + (genesWritten == 1 ? " gene" : " genes") + " written" +
           nonCoding + ", " + WithThousands(genesWithoutCds) + " without CDS, " +
           WithThousands(genesSkipped) + " skipped";
}

}  // namespace qv::import
