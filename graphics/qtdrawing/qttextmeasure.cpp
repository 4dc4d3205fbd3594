#include "qtdrawing/qttextmeasure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QFontInfo>
#include <QString>

#include "qtdrawing/fontmapper.h"

namespace qv::drawing {

namespace {

// A number's units (digits and '.') by their index in the kept advances; -1 for any other.
int NumberIndex(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    return unit == u'.' ? 10 : -1;
}

void Forget(std::array<std::array<double, 12>, 11>& advances) {
    for (auto& row : advances) {
        row.fill(std::numeric_limits<double>::quiet_NaN());
    }
}

}  // namespace

QtTextMeasure::QtTextMeasure() : m_exactMetrics(m_measurer.RealFont()) {
    Forget(m_numberAdvances);
}

void QtTextMeasure::SetFont(const Font& font) {
    if (font == m_measurer.LogicalFont()) {
        return;
    }
    m_measurer.SetFont(font);
    m_exactMetrics = QFontMetricsF(m_measurer.RealFont());
    Forget(m_numberAdvances);
}

double QtTextMeasure::NumberPairAdvance(char16_t first, char16_t second) const {
    const auto row = static_cast<std::size_t>(NumberIndex(first));
    const auto column = second == 0 ? 0 : 1 + static_cast<std::size_t>(NumberIndex(second));
    double& known = m_numberAdvances[row][column];
    if (std::isnan(known)) {
        QString text(QChar{first});
        if (second != 0) {
            text += QChar{second};
        }
        known = m_exactMetrics.horizontalAdvance(text);
    }
    return known;
}

void QtTextMeasure::Lay(std::string_view text, Point at, unsigned align, TextRun& run) const {
    m_measurer.Lay(text, at, align, m_layout);
    const QString& decoded = m_layout.decoded;
    run.units.assign(reinterpret_cast<const char16_t*>(decoded.utf16()),
                     static_cast<std::size_t>(decoded.size()));
    run.advances = m_layout.advances;
    run.width = m_layout.width;
    run.left = m_layout.left;
    run.top = m_layout.top;
    run.height = m_layout.height;
    run.ascent = m_layout.ascent;
}

double QtTextMeasure::ExactWidth(const TextRun& run) const {
    // Numbers (ruler labels, phase digits) are many and mostly each drawn once, and shaping
    // each took most of a long ruler's SVG time. Their faces place a run of digits by each
    // glyph's advance and the kerning of each pair, in Qt's 1/64 pixel units (exact in a
    // double), so the width is put together from one advance and each pair's kerning.
    const std::u16string& units = run.units;
    const bool number = !units.empty() && std::all_of(units.begin(), units.end(), [](char16_t u) {
        return NumberIndex(u) >= 0;
    });
    if (number) {
        double width = NumberPairAdvance(units[0], 0);
        for (std::size_t i = 1; i < units.size(); ++i) {
            width += NumberPairAdvance(units[i - 1], units[i]) - NumberPairAdvance(units[i - 1], 0);
        }
        return width;
    }
    return m_exactMetrics.horizontalAdvance(
        QString::fromRawData(reinterpret_cast<const QChar*>(run.units.data()),
                             static_cast<qsizetype>(run.units.size())));
}

FaceDescription QtTextMeasure::Face() const {
    const QFont& real = m_measurer.RealFont();
    const QFontInfo info(real);
    return FaceDescription{info.family().toStdString(), info.fixedPitch(), real.weight(),
                           FontMapper::PixelSize(m_measurer.LogicalFont())};
}

}  // namespace qv::drawing
