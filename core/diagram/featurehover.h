#pragma once

#include <cstddef>
#include <optional>

#include "common/geometry.h"
#include "diagram/diagramlayout.h"
#include "family/familypanel.h"
#include "model/genestruct.h"

namespace qv {

// The feature piece under a point of a family figure's diagram.
struct FeatureHover {
    std::size_t row = 0;
    const family::DrawnFeature* feature = nullptr;  // in the panel's row
    const family::FeaturePiece* piece = nullptr;    // in the feature's placement
    Rect box;                                       // where the piece is drawn
};

// The piece drawn last (on top) under `p` among the rows `genes` laid out by `layout` at
// `scale`, as the render draws `panel`'s features; nothing off every piece. Lays out only
// the rows that can reach p.
std::optional<FeatureHover> FindFeatureAt(const GeneArray& genes, const family::FamilyPanel& panel,
                                          const DiagramLayout& layout, float scale, Point p);

}  // namespace qv
