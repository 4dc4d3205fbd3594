/*
 * Measures text in one font by decoding it, giving each UTF-16 unit an advance and adding these
 * up. Extent and Lay share this path, so both arrive at the same width. The const methods write to
 * the mutable scratch layout and advance table, so one measurer must not be used from two threads
 * at once.
 */
#include "qtdrawing/textmeasurer.h"

#include <algorithm>
#include <tuple>

#include "qtdrawing/fontmapper.h"
#include "qtdrawing/textdecoding.h"
#include "drawing/textmeasure.h"

namespace qv::drawing {

TextMeasurer::TextMeasurer(const Font& font)
    : m_font(font),
      m_qfont(FontMapper::ToQFont(font)),
      m_metrics(m_qfont),
      m_ascent(m_metrics.ascent()),
      m_descent(m_metrics.descent()) {
    m_latin1Advances.fill(-1);
}

void TextMeasurer::SetFont(const Font& font) {
    if (font == m_font) {
        return;
    }
    m_font = font;
    m_qfont = FontMapper::ToQFont(font);
    m_metrics = QFontMetrics(m_qfont);
    m_ascent = m_metrics.ascent();
    m_descent = m_metrics.descent();
    // The remembered advances belong to the former font and would give wrong widths in the new
    // one.
    m_latin1Advances.fill(-1);
}

TextMetrics TextMeasurer::Metrics() const {
    TextMetrics tm;
    tm.ascent = m_ascent;
    tm.descent = m_descent;
    tm.height = tm.ascent + tm.descent;
    // The part of the cell beyond the font's pixel size: ascent 12 and descent 4 at 13 pixels give
    // 3.
    tm.internalLeading = std::max(0, tm.height - m_qfont.pixelSize());
    tm.externalLeading = std::max(0, m_metrics.leading());
    tm.aveCharWidth = m_metrics.averageCharWidth();
    return tm;
}

Size TextMeasurer::Extent(std::string_view text) const {
    DecodeTextInto(text, m_scratch.decoded);
    FillAdvances(m_scratch.decoded, m_scratch.advances);
    long long width = 0;
    for (const int advance : m_scratch.advances) {
        width += advance;
    }
    // The sum is kept in 64 bits and capped here, so a very long text gives the largest int
    // instead of a negative width.
    return {static_cast<int>(std::min<long long>(width, 0x7fffffff)), m_ascent + m_descent};
}

int TextMeasurer::UnitAdvance(QChar unit) const {
    // The same unit always has the same advance in one font: the diagram's digits and
    // labels repeat thousands of times.
    if (unit.unicode() < m_latin1Advances.size()) {
        int& known = m_latin1Advances[unit.unicode()];
        // Only a negative value means not yet measured; an advance of 0 is a valid result and is
        // kept.
        if (known < 0) {
            known = m_metrics.horizontalAdvance(unit);
        }
        return known;
    }
    return m_metrics.horizontalAdvance(unit);
}

void TextMeasurer::FillAdvances(const QString& decoded, std::vector<int>& advances) const {
    advances.assign(static_cast<std::size_t>(decoded.size()), 0);
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar unit = decoded.at(i);
        // A pair is measured as one character and its whole advance goes to the first unit: "A"
        // and a pair give three entries, the width of A, the width of the pair and 0. An unpaired
        // half goes to the other branch and is measured alone.
        if (unit.isHighSurrogate() && i + 1 < decoded.size() &&
            decoded.at(i + 1).isLowSurrogate()) {
            advances[static_cast<std::size_t>(i)] = m_metrics.horizontalAdvance(decoded.mid(i, 2));
            ++i;  // the low half keeps 0
        } else {
            advances[static_cast<std::size_t>(i)] = UnitAdvance(unit);
        }
    }
}

std::vector<int> TextMeasurer::Advances(const QString& decoded) const {
    std::vector<int> advances;
    FillAdvances(decoded, advances);
    return advances;
}

void TextMeasurer::Lay(std::string_view text, Point at, unsigned align, TextLayout& layout) const {
    DecodeTextInto(text, layout.decoded);
    FillAdvances(layout.decoded, layout.advances);
    // The layout is reused from call to call, so the width of the text before must be cleared.
    layout.width = 0;
    for (const int advance : layout.advances) {
        layout.width += advance;
    }
    layout.ascent = m_ascent;
    layout.height = m_ascent + m_descent;
    std::tie(layout.left, layout.top) =
        CellCorner(at, align, layout.width, layout.ascent, layout.height);
}

}  // namespace qv::drawing
