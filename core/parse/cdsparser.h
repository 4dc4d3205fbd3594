#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/messagesink.h"
#include "model/genestruct.h"

namespace qv {

// The line-by-line reading of gene records: a '>' header names a gene, the location
// lines after it give its exons (a single range, join, complement(join), or
// join(complement,...)), and a line ending in ')' completes it. After the CDS, a line
// beginning "mRNA" may give the transcript's exons in the same notation; a record whose only
// location is such a line is a non-coding transcript (exons, no CDS). Completed genes are
// appended to the array given; bad records are reported through the message sink.
class CdsParser {
public:
    CdsParser(GeneArray& genes, MessageSink& messages);

    // Handles one line as fetched (it is trimmed here); lineNumber counts from 1.
    // Returns false when the line stopped Parse: its message has been shown and the
    // gene being built is gone. Every message names the line it is about: the line read,
    // or for a record left unfinished the line of its header.
    bool ReadLine(std::string_view line, std::size_t lineNumber);

    // After the last line: a gene still open is discarded with its message.
    void Finish();

private:
    static bool IsMrnaLine(std::string_view line);
    // A line "mRNA LOCATION" after a record's CDS: the transcript's exons, UTRs included.
    bool OpenMrna(std::string_view line, std::size_t lineNumber);
    bool ReadLocationLine(std::string_view line, std::size_t lineNumber);
    bool CompleteMrna(std::size_t lineNumber, bool complement);
    void OpenGene(std::string_view name, std::size_t lineNumber);
    // Forgets the location read so far (a new gene, or its mRNA line after the CDS).
    void StartLocation();
    void DiscardUnfinishedGene();
    bool ReadSingleRange(std::string_view line, std::size_t lineNumber);
    bool ApplyKeyword(std::string_view& line, std::size_t lineNumber);
    // Switches on the form in which every range carries its own "complement"; refused
    // (with its message) after ranges of the record were read forward.
    bool StartPerExonComplement(std::string_view line, std::size_t lineNumber);
    bool ReadRangeList(std::string_view line, std::size_t lineNumber);
    bool ReadRangeToken(std::string_view token, std::size_t lineNumber);
    bool CompleteGene(std::size_t lineNumber);
    void Fail(const char* what, std::size_t lineNumber, std::string_view at);

    GeneArray& m_genes;
    MessageSink& m_messages;

    // The open gene's record: its name and the flags its location lines have set.
    std::string m_strName;
    std::size_t m_nHeaderLine = 0;
    bool m_bGeneOpen = false;
    bool m_bKeywordSeen = false;
    bool m_bJoinSeen = false;
    bool m_bComplement = false;
    bool m_bPerExonComplement = false;
    // The location being read is the mRNA of the gene last appended (its line kept for
    // a record left open).
    bool m_bMrna = false;
    std::size_t m_nMrnaLine = 0;
    // The record's CDS is complete and no mRNA has been read for it yet.
    bool m_bMrnaAllowed = false;
    // The mRNA being read is the record's only location: a gene of its own, non-coding.
    bool m_bNonCoding = false;
    bool m_bCdsComplement = false;
    // Exons go either to the head or to the tail of the gene's list; head placements
    // are kept in reverse so that neither kind moves the others while the record is read.
    std::vector<Exon> m_headExons;
    std::vector<Exon> m_tailExons;
};

}  // namespace qv
