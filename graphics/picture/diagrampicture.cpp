#include "picture/diagrampicture.h"

#include <algorithm>

#include "diagram/diagramrenderer.h"
#include "diagram/figurelayout.h"
#include "qtdrawing/canvasimage.h"
#include "drawing/emfpicture.h"
#include "qtdrawing/emfrecorder.h"
#include "qtdrawing/rastersurface.h"

namespace qv {

bool DiagramPicture::BitmapFits(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height * 4 <= kMaxBitmapBytes;
}

DiagramPicture DiagramPicture::Render(const GeneArray& genes, const DiagramLayout& layout,
                                      const DiagramSettings& settings,
                                      const drawing::Font& nameFont) {
    return Render(genes, layout, settings, nameFont, DiagramPicture());
}

DiagramPicture DiagramPicture::Render(const GeneArray& genes, const DiagramLayout& layout,
                                      const DiagramSettings& settings,
                                      const drawing::Font& nameFont, DiagramPicture previous,
                                      RenderProgress* progress, ElementBoxes* boxes,
                                      const RenderOptions& options) {
    QImage reusable = std::move(previous.m_bitmap);
    previous.Release();
    DiagramPicture picture;
    if (!layout.HasDrawing() || genes.empty()) {
        if (boxes != nullptr) {
            boxes->Reset(genes);
        }
        return picture;
    }
    picture.m_width = DiagramWidth(genes, layout, settings.m_fScale);
    picture.m_height = layout.Height(genes.size());
    if (options.family != nullptr) {
        // A family figure's key of features lies under the bottom ruler.
        drawing::RasterSurface measure(Size{1, 1});
        const Size figure = FigureSize(layout, genes, settings, nameFont, options, measure);
        picture.m_width = std::max<std::int64_t>(picture.m_width, figure.cx);
        picture.m_height = std::max<std::int64_t>(picture.m_height, figure.cy);
    }

    if (BitmapFits(picture.m_width, picture.m_height)) {
        const int width = static_cast<int>(picture.m_width);
        const int height = static_cast<int>(picture.m_height);
        QImage canvas;
        if (reusable.width() == width && reusable.height() == height &&
            reusable.format() == QImage::Format_RGB32 && reusable.isDetached()) {
            canvas = std::move(reusable);
        } else {
            reusable = QImage();  // freed before the new one is made
            canvas = drawing::NewCanvasImage(Size{width, height});
        }
        // Not filled here: the render's first call fills the whole picture white, so neither
        // the old picture nor fresh memory shows through (and the pages are written once).
        drawing::RasterSurface raster(std::move(canvas), Point{0, 0});
        if (raster.IsValid()) {
            if (!RenderDiagram(raster, genes, layout, settings, nameFont, options, std::nullopt,
                               progress, boxes) &&
                boxes != nullptr) {
                // Stopped: what was drawn stays, and every element's box is still wanted.
                StoreElementBoxes(genes, *boxes, layout, settings.m_fScale);
            }
            picture.m_bitmap = raster.TakeImage();
        }
    }
    if (picture.m_bitmap.isNull() && boxes != nullptr) {
        // Too large for one bitmap (or no memory for it): the boxes alone, for the hover.
        StoreElementBoxes(genes, *boxes, layout, settings.m_fScale);
    }
    return picture;
}

drawing::EmfPicture DiagramPicture::Record(const GeneArray& genes, const DiagramLayout& layout,
                                           const DiagramSettings& settings,
                                           const drawing::Font& nameFont) {
    drawing::EmfRecorder recorder;
    RenderDiagram(recorder, genes, layout, settings, nameFont);
    return recorder.Close();
}

void DiagramPicture::Release() {
    m_bitmap = QImage();
    m_width = 0;
    m_height = 0;
}

}  // namespace qv
