/*
 * Draws one rectangle of a diagram into an image of that rectangle's size, giving the surface the
 * part's top left corner as its origin; an empty rectangle gives a null image.
 */
#include "picture/diagrampart.h"

#include "diagram/diagramrenderer.h"
#include "qtdrawing/rastersurface.h"

namespace qv {

QImage RenderDiagramPart(const GeneArray& genes, const DiagramLayout& layout,
                         const DiagramSettings& settings, const drawing::Font& nameFont,
                         const Rect& part) {
    if (part.Width() <= 0 || part.Height() <= 0) {
        return QImage();
    }
    drawing::RasterSurface band(Size{part.Width(), part.Height()}, Point{part.left, part.top});
    RenderDiagram(band, genes, layout, settings, nameFont, part);
    return band.TakeImage();
}

}  // namespace qv
