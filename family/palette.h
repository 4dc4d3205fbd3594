#pragma once

#include <cstddef>

#include "family/featuretable.h"

namespace qv::family {

// The colour of the index-th feature label: Okabe and Ito's colour-blind-safe set without
// its green (the exons are green) and black, then Tol's muted set, then round again.
Rgb FeatureColour(std::size_t index);

}  // namespace qv::family
