#pragma once

#include <cstdint>

#include <QImage>

#include "diagram/diagramlayout.h"
#include "common/renderprogress.h"
#include "diagram/diagramsettings.h"
#include "diagram/renderoptions.h"
#include "diagram/elementboxes.h"
#include "drawing/surface.h"
#include "model/genestruct.h"

namespace qv {

namespace drawing {
class EmfPicture;
}

// The product of the last render: the bitmap of the whole diagram when it fits the limit
// below. A render also stores every element's box (when asked); a diagram too large for one
// bitmap gets its boxes alone, and the pane paints the part that shows from the same drawing. The
// metafile recording is made apart, when a command asks for it (Record, or SaveEmfRecorded
// straight into a file), so that no re-render pays for a recording nobody saves. Copies
// share the bitmap.
class DiagramPicture {
public:
    // The largest bitmap made: no side over 32,767 pixels and at most 512 MB at 4 bytes per
    // pixel. A larger diagram gets no bitmap (the pane then paints the exposed part on its
    // own, see RenderDiagramPart).
    static constexpr std::int64_t kMaxBitmapSide = 32767;
    static constexpr std::int64_t kMaxBitmapBytes = std::int64_t{512} << 20;
    static bool BitmapFits(std::int64_t width, std::int64_t height);

    // No picture.
    DiagramPicture() = default;

    // Renders the diagram into a fresh white bitmap if it fits, else stores the element
    // boxes alone. With nothing to draw (m_nMaxLength 0 or no genes) the result is an empty
    // picture.
    static DiagramPicture Render(const GeneArray& genes, const DiagramLayout& layout,
                                 const DiagramSettings& settings, const drawing::Font& nameFont);
    // The same, in place of `previous`, which is consumed: its bitmap's memory is drawn over
    // when it has the size needed and nobody else holds it (a re-render after a change of
    // colours or settings), and is freed before a new one is made otherwise.
    //
    // With `progress` set, a render it stops keeps the bitmap as far as it was drawn (every
    // element's box is still stored).
    //
    // With `boxes` given, every element's box is stored there. `options` are the figure's
    // additions the pane draws too (names that fit their column).
    static DiagramPicture Render(const GeneArray& genes, const DiagramLayout& layout,
                                 const DiagramSettings& settings, const drawing::Font& nameFont,
                                 DiagramPicture previous, RenderProgress* progress = nullptr,
                                 ElementBoxes* boxes = nullptr, const RenderOptions& options = {});

    bool HasBitmap() const { return !m_bitmap.isNull(); }
    // The bitmap, diagram width by diagram height; a null image without one.
    const QImage& Bitmap() const { return m_bitmap; }

    // Whether the last render drew anything (an empty picture has no bitmap either).
    bool IsRendered() const { return m_width > 0; }

    // The recording of the same drawing, for the display, made now and held in memory: the
    // white fill of the whole diagram first, then the rulers, names, boxes, bars and digits.
    // Stores the element boxes as a render does. (Save as EMF records straight into its file
    // instead, see SaveEmfRecorded.)
    static drawing::EmfPicture Record(const GeneArray& genes, const DiagramLayout& layout,
                                      const DiagramSettings& settings,
                                      const drawing::Font& nameFont);

    // Width and height of the diagram rendered (0 x 0 for an empty picture).
    std::int64_t Width() const { return m_width; }
    std::int64_t Height() const { return m_height; }

    // Drops the picture.
    void Release();

private:
    QImage m_bitmap;
    std::int64_t m_width = 0;
    std::int64_t m_height = 0;
};

}  // namespace qv
