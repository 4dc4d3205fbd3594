#pragma once

#include <utility>
#include <vector>

#include <QRect>
#include <QSize>

class QWidget;

namespace qv {

// Places a dialog's controls from a layout drawn in dialog units. The units come from the
// dialog's font and are widened uniformly when some text would not fit its box, so the
// dialog keeps its proportions and no caption is cut off.
class DialogLayout {
public:
    // Adds a control with its box in dialog units (x, y, width, height).
    void Add(QWidget* control, int x, int y, int width, int height);
    // Sizes the dialog to `width` x `height` units and places every control added.
    void Apply(QWidget& dialog, int width, int height) const;

private:
    std::vector<std::pair<QWidget*, QRect>> m_items;
};

}  // namespace qv
