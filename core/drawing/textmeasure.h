#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/surface.h"

namespace qv::drawing {

// One piece of text laid out in a font at a reference point and an alignment: the decoded
// UTF-16 units, their whole-pixel advances and the cell (ascent + descent high, as wide as the
// advances) that a backend places it in.
struct TextRun {
    std::u16string units;
    std::vector<int> advances;  // one per unit; the second unit of a pair gets 0
    std::int64_t width = 0;     // the sum of the advances
    std::int64_t left = 0;      // the cell's top-left corner
    std::int64_t top = 0;
    int height = 0;  // ascent + descent
    int ascent = 0;

    std::int64_t Right() const { return left + width; }
    std::int64_t Bottom() const { return top + height; }
};

// The real face that stands for a logical font, as a vector file names it.
struct FaceDescription {
    std::string family;  // the installed family measured with
    bool fixedPitch = false;
    int weight = 400;   // 1..1000
    int pixelSize = 0;  // the em height, always positive
};

// Where the cell of text `width` wide goes for the reference point and the alignment flags
// (TA_LEFT, TA_CENTER or TA_RIGHT; TA_TOP, TA_BASELINE or TA_BOTTOM): its top-left corner.
inline std::pair<std::int64_t, std::int64_t> CellCorner(Point at, unsigned align,
                                                        std::int64_t width, int ascent,
                                                        int height) {
    std::int64_t left = at.x;
    if ((align & TA_CENTER) == TA_CENTER) {
        left -= width / 2;
    } else if ((align & TA_CENTER) == TA_RIGHT) {
        left -= width;
    }
    std::int64_t top = at.y;
    if ((align & TA_BASELINE) == TA_BASELINE) {
        top -= ascent;
    } else if ((align & TA_BASELINE) == TA_BOTTOM) {
        top -= height;
    }
    return {left, top};
}

// Measures text in one logical font at a time, the way every backend lays it out: each
// UTF-16 unit of the decoded text advances by its own whole-pixel width (no kerning), and
// the cell is ascent + descent high. Implementations: the platform's fonts (Qt), for the
// window and the Qt backends, and tables of the faces the figures use, for the core alone.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;

    // Changes the font measured (cheap when it is the same).
    virtual void SetFont(const Font& font) = 0;
    virtual const Font& LogicalFont() const = 0;

    virtual TextMetrics Metrics() const = 0;
    // Width (the sum of the advances) and cell height of the text.
    virtual Size Extent(std::string_view text) const = 0;
    // Lays `text` out with its reference point at `at` for the alignment flags, into `run`.
    virtual void Lay(std::string_view text, Point at, unsigned align, TextRun& run) const = 0;
    // The width of the run's units before the advances are rounded to whole pixels.
    virtual double ExactWidth(const TextRun& run) const = 0;
    virtual FaceDescription Face() const = 0;
};

// Makes a measure for each surface that needs one.
class TextMeasureSource {
public:
    virtual ~TextMeasureSource() = default;
    virtual std::unique_ptr<TextMeasure> NewMeasure() const = 0;
};

}  // namespace qv::drawing
