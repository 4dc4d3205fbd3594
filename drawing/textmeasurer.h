#pragma once

#include <string_view>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include "drawing/surface.h"

namespace drawing {

// Measures text in one logical font, the way every backend lays it out: each UTF-16 unit
// of the decoded text advances by its own whole-pixel width (no kerning), and the cell is
// ascent + descent high. The raster backend draws glyph by glyph at these advances and the
// metafile recorder writes them as the character spacing, so the two agree.
class TextMeasurer {
public:
    explicit TextMeasurer(const Font& font = Font::System());

    // Changes the font measured (cheap when it is the same).
    void SetFont(const Font& font);
    const Font& LogicalFont() const { return m_font; }
    const QFont& RealFont() const { return m_qfont; }

    TextMetrics Metrics() const;
    // Width (the sum of the advances) and cell height of the text.
    Size Extent(std::string_view text) const;
    // The decoded text and one advance per UTF-16 unit (the second unit of a pair gets 0).
    std::vector<int> Advances(const QString& decoded) const;

private:
    Font m_font;
    QFont m_qfont;
    QFontMetrics m_metrics;
};

}  // namespace drawing
