#include "diagram/diagrampicture.h"

#include <algorithm>
#include <vector>

#include "diagram/diagramrenderer.h"
#include "drawing/canvasimage.h"
#include "drawing/emfpicture.h"
#include "drawing/emfrecorder.h"
#include "drawing/rastersurface.h"
#include "drawing/teesurface.h"

namespace qv {

namespace {

// The recording kept in memory up to a size; past it, the bytes are dropped and the output
// reports a failure, which ends the recording.
class HeldRecording final : public drawing::EmfOutput {
public:
    explicit HeldRecording(std::size_t limit) : m_limit(limit) {}

    bool Append(std::span<const std::uint8_t> bytes) override {
        if (m_bytes.size() + bytes.size() > m_limit) {
            m_bytes = {};
            return false;
        }
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return true;
    }
    bool WriteHeader(std::span<const std::uint8_t> header) override {
        if (m_bytes.size() < header.size()) {
            return false;
        }
        std::copy(header.begin(), header.end(), m_bytes.begin());
        return true;
    }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::size_t m_limit;
    std::vector<std::uint8_t> m_bytes;
};

// Tells the caller's progress, if any; and stops a render that only makes the recording once
// the recording is too large to keep.
class PictureProgress final : public RenderProgress {
public:
    PictureProgress(RenderProgress* caller, const drawing::EmfRecorder& recorder, bool recordOnly)
        : m_caller(caller), m_recorder(recorder), m_recordOnly(recordOnly) {}
    bool Advance(std::uint64_t done, std::uint64_t total) override {
        if (m_caller != nullptr && !m_caller->Advance(done, total)) {
            return false;
        }
        return !(m_recordOnly && m_recorder.Failed());
    }

private:
    RenderProgress* m_caller;
    const drawing::EmfRecorder& m_recorder;
    bool m_recordOnly;
};

}  // namespace

bool DiagramPicture::BitmapFits(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height * 4 <= kMaxBitmapBytes;
}

DiagramPicture DiagramPicture::Render(GeneArray& genes, const DiagramLayout& layout,
                                      const DiagramSettings& settings,
                                      const drawing::Font& nameFont) {
    return Render(genes, layout, settings, nameFont, DiagramPicture());
}

DiagramPicture DiagramPicture::Render(GeneArray& genes, const DiagramLayout& layout,
                                      const DiagramSettings& settings,
                                      const drawing::Font& nameFont, DiagramPicture previous,
                                      RenderProgress* progress, std::size_t maxHeldRecording) {
    QImage reusable = std::move(previous.m_bitmap);
    previous.Release();
    DiagramPicture picture;
    if (!layout.HasDrawing() || genes.empty()) {
        return picture;
    }
    picture.m_width = layout.Width(settings.m_fScale);
    picture.m_height = layout.Height(genes.size());

    bool stopped = false;  // by the caller's progress
    HeldRecording held(maxHeldRecording);
    drawing::EmfRecorder recorder(held);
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
            drawing::TeeSurface both(raster, recorder);
            PictureProgress tell(progress, recorder, false);
            if (!RenderDiagram(both, genes, layout, settings, nameFont, std::nullopt, &tell)) {
                StoreElementBoxes(genes, layout, settings.m_fScale);
                stopped = true;
            }
            picture.m_bitmap = raster.TakeImage();
        }
    }
    if (picture.m_bitmap.isNull()) {
        // Too large for one bitmap (or no memory for it): the recording alone, given up
        // once it is too large to hold.
        PictureProgress tell(progress, recorder, true);
        if (!RenderDiagram(recorder, genes, layout, settings, nameFont, std::nullopt, &tell)) {
            // Every element's box is still wanted (the hover reads them).
            StoreElementBoxes(genes, layout, settings.m_fScale);
            stopped = !recorder.Failed();
        }
    }
    if (!recorder.Failed()) {
        recorder.Close();
    }
    if (!recorder.Failed() && !stopped) {
        picture.m_recording = std::make_shared<const drawing::EmfPicture>(held.Take());
    }
    return picture;
}

void DiagramPicture::Release() {
    m_bitmap = QImage();
    m_recording.reset();
    m_width = 0;
    m_height = 0;
}

}  // namespace qv
