/*
 * Collects controls with their boxes in dialog units, then converts them all to pixels with one
 * common scale.
 */
#include "dialogs/dialoglayout.h"

#include <QLineEdit>
#include <QWidget>

#include "dialogs/dialogunits.h"

namespace qv {

void DialogLayout::Add(QWidget* control, int x, int y, int width, int height) {
    m_items.emplace_back(control, QRect(x, y, width, height));
}

void DialogLayout::Apply(QWidget& dialog, int width, int height) const {
    DialogUnits units(dialog.font());
    // Every box is fitted before one is placed, because a later Fit can still enlarge the units: a
    // 24-unit box needing 60 pixels raises the character width to at least 10 (24 * 10 / 4 = 60).
    for (const auto& [control, box] : m_items) {
        QSize need = DialogUnits::TextNeed(*control);
        if (qobject_cast<const QLineEdit*>(control)) {
            need.setWidth(0);  // an edit box scrolls; only its height must fit a line
        }
        units.Fit(box, need);
    }
    for (const auto& [control, box] : m_items) {
        control->setGeometry(units.Rect(box.x(), box.y(), box.width(), box.height()));
    }
    dialog.setFixedSize(units.X(width), units.Y(height));
}

}  // namespace qv
