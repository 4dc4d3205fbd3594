#include "dialogs/dialogunits.h"

#include <algorithm>

#include <QFontMetrics>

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
