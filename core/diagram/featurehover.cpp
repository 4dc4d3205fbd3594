/*
 * Finds the feature piece under a point by turning its y into a row, laying out that row and its
 * neighbours afresh, and testing their pieces. Boxes come from FeaturePieceBox, which the drawing
 * uses too, so hits match the picture.
 */
#include "diagram/featurehover.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "diagram/diagramrenderer.h"
#include "diagram/familydrawing.h"

namespace qv {

std::optional<FeatureHover> FindFeatureAt(const GeneArray& genes, const family::FamilyPanel& panel,
                                          const DiagramLayout& layout, float scale, Point p) {
    if (genes.empty() || !layout.HasDrawing() || !panel.HasFeatures()) {
        return std::nullopt;
    }
    const RenderMeasures m = RenderMeasures::Of(layout, scale, drawing::Font{}, 0);
    if (m.pitch <= 0) {
        return std::nullopt;
    }
    // A piece stands over its exon by less than a row's pitch: the row under the point and
    // its neighbours hold every piece that can reach it.
    const std::int64_t row = (std::int64_t{p.y} - m.firstRowY) / m.pitch;
    // Rows without both a gene and a feature list are not searched.
    const std::int64_t count =
        static_cast<std::int64_t>(std::min(genes.size(), panel.features.size()));
    std::vector<Rect> exons;
    std::vector<Rect> introns;
    for (std::int64_t g = std::max<std::int64_t>(row - 1, 0); g <= row + 1 && g < count; ++g) {
        const auto index = static_cast<std::size_t>(g);
        const std::vector<family::DrawnFeature>& features = panel.features[index];
        if (features.empty()) {
            continue;
        }
        exons.clear();
        introns.clear();
        StoreRowBoxes(genes, index, layout, scale, exons, introns);
        const GeneStruct& gene = genes[index];
        // The last drawn is on top.
        for (auto feature = features.rbegin(); feature != features.rend(); ++feature) {
            const auto& pieces = feature->placement.pieces;
            for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
                if (piece->exon >= exons.size() || piece->exon >= gene.m_ExonList.size()) {
                    continue;
                }
                const Rect box = FeaturePieceBox(*piece, gene, exons[piece->exon], m);
                if (box.Contains(p)) {
                    // The result points into the panel, so it is valid only while the panel's
                    // features stay unchanged.
                    return FeatureHover{index, &*feature, &*piece, box};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace qv
