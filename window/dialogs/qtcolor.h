#pragma once

#include <QColor>

#include "drawing/surface.h"

namespace qv {

// The program's colours and Qt's, for the windows that paint with QPainter or offer
// QColorDialog.
inline QColor ToQColor(drawing::Color color) {
    return QColor(drawing::RedOf(color), drawing::GreenOf(color), drawing::BlueOf(color));
}

inline drawing::Color FromQColor(const QColor& color) {
    return drawing::Rgb(color.red(), color.green(), color.blue());
}

}  // namespace qv
