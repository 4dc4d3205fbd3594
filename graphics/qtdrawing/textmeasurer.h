#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include "drawing/surface.h"
#include "qtdrawing/textlayout.h"

namespace qv::drawing {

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
    // Lays `text` out with its reference point at `at` for the alignment flags (TA_LEFT,
    // TA_CENTER or TA_RIGHT; TA_TOP, TA_BASELINE or TA_BOTTOM), into `layout`.
    void Lay(std::string_view text, Point at, unsigned align, TextLayout& layout) const;

private:
    void FillAdvances(const QString& decoded, std::vector<int>& advances) const;
    int UnitAdvance(QChar unit) const;

    Font m_font;
    QFont m_qfont;
    QFontMetrics m_metrics;
    int m_ascent = 0;
    int m_descent = 0;
    // Advances of the first 256 units, looked up once per font (-1: not yet).
    mutable std::array<int, 256> m_latin1Advances{};
    mutable TextLayout m_scratch;  // for Extent
};

}  // namespace qv::drawing
