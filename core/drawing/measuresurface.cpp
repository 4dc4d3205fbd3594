/*
 * Passes font selection to the text measure it owns, which by default is the table-based one.
 */
#include "drawing/measuresurface.h"

#include <utility>

#include "drawing/tabletextmeasure.h"

namespace qv::drawing {

MeasureSurface::MeasureSurface() : MeasureSurface(std::make_unique<TableTextMeasure>()) {}

MeasureSurface::MeasureSurface(std::unique_ptr<TextMeasure> measure)
    : m_measure(std::move(measure)) {}

Font MeasureSurface::SelectFont(const Font& font) {
    // Read before SetFont replaces it, so the caller can put it back.
    Font previous = m_measure->LogicalFont();
    m_measure->SetFont(font);
    return previous;
}

}  // namespace qv::drawing
