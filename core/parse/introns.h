#pragma once

#include "common/messagesink.h"
#include "model/genestruct.h"

namespace qv {

// Completes a gene whose exons are in place: sets m_nFullLength and fills m_IntronList
// with each intron's ends, length and phase. complement is the gene's direction. Fails,
// with its message shown, when two consecutive exons touch, overlap or stand against the
// gene's direction, or when the gene's span or an intron does not fit an int.
bool DeriveIntrons(GeneStruct& gene, bool complement, MessageSink& messages);

}  // namespace qv
