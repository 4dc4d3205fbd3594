#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <QImage>

#include "diagram/diagramlayout.h"
#include "common/renderprogress.h"
#include "diagram/diagramsettings.h"
#include "drawing/surface.h"
#include "model/genestruct.h"

namespace qv {

namespace drawing {
class EmfPicture;
}

// The products of the last render: the bitmap of the whole diagram (when it fits the limit
// below) and the closed metafile recording of the same drawing (when it is not too large to
// hold, see kMaxHeldRecordingBytes). Both come from one pass
// over the genes, which also stores every element's m_rcBox. Copies share the products.
class DiagramPicture {
public:
    // The largest bitmap made: no side over 32,767 pixels and at most 512 MB at 4 bytes per
    // pixel. A larger diagram is rendered into the recording alone (the pane then paints
    // the exposed part on its own, see RenderDiagram).
    static constexpr std::int64_t kMaxBitmapSide = 32767;
    static constexpr std::int64_t kMaxBitmapBytes = std::int64_t{512} << 20;
    static bool BitmapFits(std::int64_t width, std::int64_t height);

    // The recording is held while it stays below this size; a larger one (a diagram of
    // millions of ruler ticks) is not kept, and an export records it again into the file.
    static constexpr std::size_t kMaxHeldRecordingBytes = std::size_t{64} << 20;

    // No picture: no bitmap, no recording.
    DiagramPicture() = default;

    // Renders the diagram into a fresh white bitmap (if it fits) and a fresh recording made
    // for the display, in one pass. With nothing to draw (m_nMaxLength 0 or no genes) the
    // result is an empty picture.
    static DiagramPicture Render(GeneArray& genes, const DiagramLayout& layout,
                                 const DiagramSettings& settings, const drawing::Font& nameFont);
    // The same, in place of `previous`, which is consumed: its bitmap's memory is drawn over
    // when it has the size needed and nobody else holds it (a re-render after a change of
    // colours or settings), and is freed before a new one is made otherwise.
    //
    // With `progress` set, a render it stops keeps the bitmap as far as it was drawn (every
    // element's box is still stored) and no recording (an export records afresh).
    // maxHeldRecording exists so that the limit can be exercised on a small diagram.
    static DiagramPicture Render(GeneArray& genes, const DiagramLayout& layout,
                                 const DiagramSettings& settings, const drawing::Font& nameFont,
                                 DiagramPicture previous, RenderProgress* progress = nullptr,
                                 std::size_t maxHeldRecording = kMaxHeldRecordingBytes);

    bool HasBitmap() const { return !m_bitmap.isNull(); }
    // The bitmap, diagram width by diagram height; a null image without one.
    const QImage& Bitmap() const { return m_bitmap; }

    // Whether the last render drew anything (an empty picture has neither product).
    bool IsRendered() const { return m_width > 0; }
    bool HasRecording() const { return m_recording != nullptr; }
    // The closed recording; only while HasRecording().
    const drawing::EmfPicture& Recording() const { return *m_recording; }

    // Width and height of the diagram rendered (0 x 0 for an empty picture).
    std::int64_t Width() const { return m_width; }
    std::int64_t Height() const { return m_height; }

    // Drops both products.
    void Release();

private:
    QImage m_bitmap;
    std::shared_ptr<const drawing::EmfPicture> m_recording;
    std::int64_t m_width = 0;
    std::int64_t m_height = 0;
};

}  // namespace qv
