/*
 * Keeps a logical font, the Qt font mapped from it and that font's metrics in step, and answers
 * size questions from them. Extent decodes its bytes and sums Advances, so widths and character
 * spacing come from the same numbers.
 */
#include "drawing/textmeasurer.h"

#include <algorithm>

#include "drawing/fontmapper.h"
#include "drawing/textdecoding.h"

namespace drawing {

TextMeasurer::TextMeasurer(const Font& font)
    : m_font(font), m_qfont(FontMapper::ToQFont(font)), m_metrics(m_qfont) {}

void TextMeasurer::SetFont(const Font& font) {
    if (font == m_font) {
        return;
    }
    m_font = font;
    m_qfont = FontMapper::ToQFont(font);
    // QFontMetrics does not follow later changes to its font, so it is rebuilt after m_qfont.
    m_metrics = QFontMetrics(m_qfont);
}

TextMetrics TextMeasurer::Metrics() const {
    TextMetrics tm;
    tm.ascent = m_metrics.ascent();
    tm.descent = m_metrics.descent();
    tm.height = tm.ascent + tm.descent;
    tm.internalLeading = std::max(0, tm.height - m_qfont.pixelSize());
    tm.externalLeading = std::max(0, m_metrics.leading());
    tm.aveCharWidth = m_metrics.averageCharWidth();
    return tm;
}

Size TextMeasurer::Extent(std::string_view text) const {
    // Summed in 64 bits and capped at the largest int on return. Empty text has width 0 but the
    // full cell height.
    long long width = 0;
    for (const int advance : Advances(DecodeText(text))) {
        width += advance;
    }
    return {static_cast<int>(std::min<long long>(width, 0x7fffffff)),
            m_metrics.ascent() + m_metrics.descent()};
}

std::vector<int> TextMeasurer::Advances(const QString& decoded) const {
    std::vector<int> advances(static_cast<std::size_t>(decoded.size()), 0);
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar unit = decoded.at(i);
        // An unpaired surrogate takes the other branch and is measured alone. A letter followed by
        // a pair gives {letter, pair, 0}.
        if (unit.isHighSurrogate() && i + 1 < decoded.size() &&
            decoded.at(i + 1).isLowSurrogate()) {
            advances[static_cast<std::size_t>(i)] = m_metrics.horizontalAdvance(decoded.mid(i, 2));
            ++i;  // the low half keeps 0
        } else {
            advances[static_cast<std::size_t>(i)] = m_metrics.horizontalAdvance(unit);
        }
    }
    return advances;
}

}  // namespace drawing
