#pragma once

#include <cstddef>

#include "family/featuretable.h"

namespace qv::family {

// The colour of the index-th feature label, from colour-blind-safe sets (Okabe and Ito's,
// Tol's muted) without green (the exons are green) or black; round again after 14.
Rgb FeatureColour(std::size_t index);

}  // namespace qv::family
