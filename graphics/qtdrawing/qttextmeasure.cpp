#include "qtdrawing/qttextmeasure.h"

#include <QFontInfo>
#include <QString>

#include "qtdrawing/fontmapper.h"

namespace qv::drawing {

QtTextMeasure::QtTextMeasure() : m_exactMetrics(m_measurer.RealFont()) {}

void QtTextMeasure::SetFont(const Font& font) {
    if (font == m_measurer.LogicalFont()) {
        return;
    }
    m_measurer.SetFont(font);
    m_exactMetrics = QFontMetricsF(m_measurer.RealFont());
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
