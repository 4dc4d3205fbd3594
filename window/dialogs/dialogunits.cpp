#include "dialogs/dialogunits.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QRadioButton>
#include <QWidget>

namespace qv {

DialogUnits::DialogUnits(const QFont& font) {
    // The platform's rule for a dialog font's base units: the average width of the 52
    // Latin letters, rounded, and the full character height.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_nCharWidth = std::max(1, (letters / 26 + 1) / 2);
    m_nCharHeight = std::max(1, metrics.height());
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    // Convert both corners, so that neighbouring controls share their edges exactly.
    const int left = X(x);
    const int top = Y(y);
    return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}

void DialogUnits::Fit(const QRect& units, const QSize& pixels) {
    if (units.width() > 0) {
        m_nCharWidth =
            std::max(m_nCharWidth, (pixels.width() * 4 + units.width() - 1) / units.width());
    }
    if (units.height() > 0) {
        m_nCharHeight =
            std::max(m_nCharHeight, (pixels.height() * 8 + units.height() - 1) / units.height());
    }
}

QSize DialogUnits::TextNeed(const QWidget& control) {
    const QFontMetrics metrics(control.font());
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control)) {
        return control.sizeHint();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        // The title with the frame's insets on both sides.
        return QSize(metrics.horizontalAdvance(group->title()) + 2 * metrics.averageCharWidth(),
                     metrics.height());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        // Push buttons: the caption with a little room around it.
        return QSize(metrics.horizontalAdvance(button->text()) + 2 * metrics.averageCharWidth(),
                     metrics.height() + 4);
    }
    return control.sizeHint();
}

}  // namespace qv
