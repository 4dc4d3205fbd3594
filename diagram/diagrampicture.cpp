#include "diagram/diagrampicture.h"

#include "diagram/diagramrenderer.h"
#include "drawing/emfpicture.h"
#include "drawing/emfrecorder.h"
#include "drawing/rastersurface.h"
#include "drawing/teesurface.h"

bool DiagramPicture::BitmapFits(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height * 4 <= kMaxBitmapBytes;
}

DiagramPicture DiagramPicture::Render(GeneArray& genes, const DiagramLayout& layout,
                                      const DiagramSettings& settings,
                                      const drawing::Font& nameFont) {
    DiagramPicture picture;
    if (!layout.HasDrawing() || genes.empty()) {
        return picture;
    }
    picture.m_width = layout.Width(settings.m_fScale);
    picture.m_height = layout.Height(genes.size());

    drawing::EmfRecorder recorder;
    if (BitmapFits(picture.m_width, picture.m_height)) {
        drawing::RasterSurface raster(
            drawing::Size{static_cast<int>(picture.m_width), static_cast<int>(picture.m_height)});
        if (raster.IsValid()) {
            drawing::TeeSurface both(raster, recorder);
            RenderDiagram(both, genes, layout, settings, nameFont);
            picture.m_bitmap = raster.TakeImage();
        }
    }
    if (picture.m_bitmap.isNull()) {
        // Too large for one bitmap (or no memory for it): the recording alone.
        RenderDiagram(recorder, genes, layout, settings, nameFont);
    }
    picture.m_recording = std::make_shared<const drawing::EmfPicture>(recorder.Close());
    return picture;
}

void DiagramPicture::Release() {
    m_bitmap = QImage();
    m_recording.reset();
    m_width = 0;
    m_height = 0;
}
