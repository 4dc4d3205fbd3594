#pragma once

namespace qv {

// One exon, its ends in the gene's reading direction: m_nStart is where transcription
// enters it, m_nEnd where it leaves (so m_nStart > m_nEnd on the complement strand).
struct Exon {
    Exon(int start, int end, int length) : m_nStart(start), m_nEnd(end), m_nLength(length) {}

    int m_nStart;
    int m_nEnd;
    int m_nLength;  // bp, both ends counted, at least 1
};

}  // namespace qv
