#pragma once

#include "common/geometry.h"

namespace qv {

// One exon, its ends in the gene's reading direction: m_nStart is where transcription
// enters it, m_nEnd where it leaves (so m_nStart > m_nEnd on the complement strand).
struct Exon {
    Exon(int start, int end, int length) : m_nStart(start), m_nEnd(end), m_nLength(length) {}

    int m_nStart;
    int m_nEnd;
    int m_nLength;  // bp, both ends counted, at least 1
    // Where the diagram last drew this exon; all zero until the first render.
    Rect m_rcBox{};
};

}  // namespace qv
