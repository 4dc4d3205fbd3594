#include "diagram/diagrampart.h"

#include "diagram/diagramrenderer.h"
#include "drawing/rastersurface.h"

QImage RenderDiagramPart(GeneArray& genes, const DiagramLayout& layout,
                         const DiagramSettings& settings, const drawing::Font& nameFont,
                         const drawing::Rect& part) {
    if (part.Width() <= 0 || part.Height() <= 0) {
        return QImage();
    }
    drawing::RasterSurface band(drawing::Size{part.Width(), part.Height()},
                                drawing::Point{part.left, part.top});
    RenderDiagram(band, genes, layout, settings, nameFont, part);
    return band.TakeImage();
}
