/*
 * Draws one rectangle of the diagram into a raster of just that size, with the raster's origin set
 * to the rectangle's corner.
 */
#include "diagram/diagrampart.h"

#include "diagram/diagramrenderer.h"
#include "drawing/rastersurface.h"

namespace qv {

QImage RenderDiagramPart(const GeneArray& genes, const DiagramLayout& layout,
                         const DiagramSettings& settings, const drawing::Font& nameFont,
                         const Rect& part, const RenderOptions& options) {
    // Inverted parts end here too, before a surface of negative size is asked for.
    if (part.Width() <= 0 || part.Height() <= 0) {
        return QImage();
    }
    drawing::RasterSurface band(Size{part.Width(), part.Height()}, Point{part.left, part.top});
    RenderDiagram(band, genes, layout, settings, nameFont, options, part);
    return band.TakeImage();
}

}  // namespace qv
