#pragma once

namespace qv {

// The intron between two consecutive exons, ends in the gene's reading direction.
struct Intron {
    Intron(int start, int end, int length, int phase)
        : m_nStart(start), m_nEnd(end), m_nLength(length), m_nPhase(phase) {}

    int m_nStart;
    int m_nEnd;
    int m_nLength;  // bp, at least 1
    int m_nPhase;   // summed length of the exons before it, modulo 3
};

}  // namespace qv
