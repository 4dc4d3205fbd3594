#pragma once

#include <array>
#include <optional>

#include <QAbstractButton>

#include "drawing/surface.h"

namespace qv {

// A flat push button whose face shows a colour: no border while idle, a raised one-pixel
// border under the pointer, a sunken one while pressed, no focus rectangle. Six colour
// slots choose the face and caption colours by state.
class SwatchButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Slot {
        kBackHover = 0,  // pointer over it or pressed
        kTextHover = 1,
        kBackIdle = 2,  // pointer outside, no keyboard focus
        kTextIdle = 3,
        kBackFocus = 4,  // keyboard focus, pointer outside
        kTextFocus = 5,
        kSlotCount = 6
    };

    explicit SwatchButton(const QString& caption, QWidget* parent = nullptr);

    // Stores the colour in slot 0..5 and repaints when asked; false (nothing changes) for
    // any other slot.
    bool SetSlotColor(int slot, drawing::Color color, bool repaint);
    std::optional<drawing::Color> SlotColor(int slot) const;
    // Background slots take the palette's button colour, caption slots its button text.
    void SetDefaultColors(bool repaint);

    bool IsPointerOver() const { return m_bPointerOver; }
    // The face colour and caption colour for the current state.
    drawing::Color CurrentBackColor() const;
    drawing::Color CurrentTextColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int StateSlot() const;

    std::array<drawing::Color, kSlotCount> m_colors{};
    bool m_bPointerOver = false;
};

}  // namespace qv
