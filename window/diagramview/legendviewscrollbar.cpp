#include "diagramview/legendviewscrollbar.h"

#include <QStyleOptionSlider>

namespace qv {

LegendViewScrollBar::LegendViewScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void LegendViewScrollBar::SetVisibleExtent(int pixels) {
    if (pixels != m_nVisible) {
        m_nVisible = pixels;
        update();
    }
}

void LegendViewScrollBar::initStyleOption(QStyleOptionSlider* option) const {
    QScrollBar::initStyleOption(option);
    // The style sizes the thumb (and hit-tests it) from this value only.
    if (m_nVisible > 0) {
        option->pageStep = m_nVisible;
    }
}

}  // namespace qv
