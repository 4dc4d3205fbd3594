#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/geometry.h"

namespace qv::drawing {

// A colour as the platform writes it: red in the low byte, then green, then blue.
using Color = std::uint32_t;

constexpr Color Rgb(int r, int g, int b) {
    return static_cast<Color>(r & 0xff) | (static_cast<Color>(g & 0xff) << 8) |
           (static_cast<Color>(b & 0xff) << 16);
}
constexpr int RedOf(Color c) {
    return static_cast<int>(c & 0xff);
}
constexpr int GreenOf(Color c) {
    return static_cast<int>((c >> 8) & 0xff);
}
constexpr int BlueOf(Color c) {
    return static_cast<int>((c >> 16) & 0xff);
}

struct Pen {
    enum class Style { Solid, Null };
    Style style = Style::Solid;
    int width = 1;
    Color color = Rgb(0, 0, 0);
    // A geometric pen: width in pixels, square end caps, bevel joins.
    bool geometric = false;

    static Pen Solid(Color color) { return Pen{Style::Solid, 1, color, false}; }
    static Pen Null() { return Pen{Style::Null, 1, Rgb(0, 0, 0), false}; }
    static Pen Geometric(int width, Color color) { return Pen{Style::Solid, width, color, true}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    enum class Style { Solid, Null };
    Style style = Style::Solid;
    Color color = Rgb(255, 255, 255);

    static Brush Solid(Color color) { return Brush{Style::Solid, color}; }
    static Brush Null() { return Brush{Style::Null, Rgb(0, 0, 0)}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

// A font as a logical description. Faces are the program's own names ("Fixedsys",
// "Arial", "Arial Black" or any installed face); the backends map them to real fonts.
struct Font {
    std::string face;
    // Negative: the character (em) height in pixels; positive: the cell height.
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // The platform's point-size rule: height = -(pixelsPerInchY * tenths / 720), the
    // division truncating (120 tenths at 96 pixels per inch give -16).
    static Font FromPointSize(std::string face, int tenthsOfPoint, int pixelsPerInchY = 96);
    // The font a fresh surface has selected.
    static Font System();
    // Size in tenths of a point: -height * 720 / pixelsPerInchY, truncated toward zero.
    int TenthsOfPoint(int pixelsPerInchY = 96) const;
    friend bool operator==(const Font&, const Font&) = default;
};

// Text alignment flags, with the platform's values (they go into metafiles as they are).
enum TextAlign : unsigned {
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

enum class BkMode { Transparent = 1, Opaque = 2 };

// Mix modes: the plain copy of the pen, or the inversion of what is under the shape.
enum class MixMode { CopyPen = 13, Not = 6 };

struct TextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
};

// What the drawing code needs of a device: the stand-in for the platform's device
// contexts. All coordinates are pixels, origin top-left, y downward. A fresh surface has
// a black one-pixel pen, a white solid brush, the system font, top-left alignment,
// opaque background mode, black text on a white background and the copy mix mode.
class Surface {
public:
    virtual ~Surface() = default;

    // Selection: each returns what it replaces, so callers can put it back.
    virtual Pen SelectPen(const Pen& pen) = 0;
    virtual Brush SelectBrush(const Brush& brush) = 0;
    virtual Font SelectFont(const Font& font) = 0;
    virtual unsigned SetTextAlign(unsigned align) = 0;
    virtual BkMode SetBkMode(BkMode mode) = 0;
    virtual Color SetTextColor(Color color) = 0;
    virtual Color SetBkColor(Color color) = 0;
    virtual MixMode SetMixMode(MixMode mode) = 0;

    // Fills the box with the colour and leaves that colour as the background colour.
    virtual void FillSolidRect(const Rect& box, Color color) = 0;
    // Outline in the pen, fill in the brush. With a one-pixel pen it covers columns
    // left .. right - 1 and rows top .. bottom - 1. Under MixMode::Not it inverts every
    // pixel of that box instead, whatever pen and brush.
    virtual void Rectangle(const Rect& box) = 0;
    virtual void MoveTo(Point to) = 0;
    virtual void LineTo(Point to) = 0;
    // Text at the reference point given by the alignment, in the text colour, on an
    // opaque cell of the background colour unless the mode is transparent. 8-bit text.
    virtual void TextOut(Point at, std::string_view text) = 0;
    // The same, clipped to the box.
    virtual void ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) = 0;

    // Measures of the selected font, in pixels.
    virtual TextMetrics GetTextMetrics() = 0;
    virtual Size GetTextExtent(std::string_view text) = 0;
    virtual int PixelsPerInchY() const = 0;

    // Where one part of the picture (a gene's row, a ruler, the legend) begins and ends, for
    // backends that keep a picture's structure, such as a vector file's groups. Parts do not
    // nest. The others draw the same either way.
    enum class Part { Gene, Ruler, Legend, Tree };
    virtual void BeginPart(Part /*part*/, std::string_view /*name*/) {}
    virtual void EndPart() {}

    // Attributes that the shapes drawn next carry (a class, data about what a shape stands
    // for), for backends that keep them, such as a vector file's elements; an empty list ends
    // them. One named "title" is the tip a viewer shows over a box. The others draw the same
    // either way.
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };
    virtual void SetShapeAttributes(std::span<const Attribute> /*attributes*/) {}
    // What the next Rectangle stands for, as XML attributes (class="exon" data-start="12"
    // ...), for backends that keep it (a vector file's elements); the others ignore it. It
    // applies to that one call only.
    virtual void SetElementData(std::string_view /*attributes*/) {}
};

}  // namespace qv::drawing
