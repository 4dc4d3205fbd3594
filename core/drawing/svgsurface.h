#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "drawing/coveredboxes.h"
#include "drawing/keptstatesurface.h"
#include "drawing/surface.h"
#include "drawing/textmeasure.h"

namespace qv::drawing {

// A surface that writes what is drawn on it as an SVG 1.1 document meant for editing in a
// drawing program: every part the renderer names (a gene's row, a ruler, the legend) becomes
// one <g> with the part's name as its id (made a valid, unique XML name) and the part's kind
// as its class; boxes become <rect>s and lines <line>s with their colours as fills and
// strokes; text stays text, in a font class that names the face we measured with and a
// generic family after it. Clipped text keeps its whole string under a clipPath. Nothing is
// transformed and nothing is rasterised. Coordinates are the render's pixels (96 per inch),
// so the document's size is the picture's.
//
// Geometry follows the raster backend: a rectangle covers its columns left .. right - 1 (one
// pixel less on the right and bottom without an outline), a wide pen's line has square caps.
// An opaque text cell is written as a box only where it covers something drawn before it
// that differs from its colour. MixMode::Not (the pane's highlight) has no place in a file
// and draws nothing. Text is measured by `measure`, which names the faces written.
class SvgSurface final : public KeptStateSurface {
public:
    SvgSurface(Size size, std::unique_ptr<TextMeasure> measure);

    // Writes the document's width and height in millimetres, its pixels then the viewBox's
    // units; without it they are pixels.
    void SetPrintedSize(double widthMm, double heightMm) {
        m_printedWidthMm = widthMm;
        m_printedHeightMm = heightMm;
    }

    // The whole document, the parts still open closed. Once: the surface hands over its
    // text rather than copying it.
    std::string Document();

    Font SelectFont(const Font& font) override;

    void FillSolidRect(const Rect& box, Color color) override;
    void Rectangle(const Rect& box) override;
    void MoveTo(Point to) override;
    void LineTo(Point to) override;
    void TextOut(Point at, std::string_view text) override;
    void ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) override;

    TextMetrics GetTextMetrics() override;
    Size GetTextExtent(std::string_view text) override;
    int PixelsPerInchY() const override { return 96; }

    void BeginPart(Part part, std::string_view name) override;
    void EndPart() override;
    void SetShapeAttributes(std::span<const Attribute> attributes) override;
    // Room for about this many bytes of drawing at once, so that a large figure's document
    // is not copied and faulted in anew each time it outgrows its buffer.
    void Reserve(std::size_t bytes) { m_body.reserve(bytes); }
    void SetElementData(std::string_view attributes) override;

private:
    void FilledRectangle(const Rect& box);
    void WriteRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                   Color fill);
    void WriteText(Point at, const Rect* clip, std::string_view text);
    // Notes a box drawn in `color`, for the opaque text cells drawn after it.
    void Cover(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
               Color color);
    bool CoversOtherThan(const Rect& cell, Color color) const;
    // The CSS class of the selected font, defined on first use.
    int FontClass();
    // A valid XML name made from `name`, not used before in this document.
    std::string UniqueId(std::string_view name);

    Size m_size;
    double m_printedWidthMm = 0;
    double m_printedHeightMm = 0;
    std::string m_body;
    std::string m_clipPaths;
    std::string m_styles;
    std::vector<Font> m_fontClasses;
    int m_fontClass = -1;  // of the selected font; -1 before it is first used
    std::unordered_set<std::string> m_ids;
    int m_clipCount = 0;
    std::string m_shapeAttributes;  // written, escaped, into every shape until replaced
    std::string m_shapeTitle;       // the tip of a box among them, escaped
    // Attributes for the next Rectangle, and those of the rectangle being written.
    std::string m_elementData;
    std::string m_rectData;
    PartCoveredBoxes m_covered;

    Point m_position;
    std::unique_ptr<TextMeasure> m_measure;
    TextRun m_run;  // of the text being written; kept for its storage
};

}  // namespace qv::drawing
