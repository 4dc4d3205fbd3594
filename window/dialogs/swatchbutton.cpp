/*
 * Paints a flat button from six stored colours, kept as three pairs of background and caption. The
 * pointer, press and focus state picks a pair through StateSlot(), and paintEvent() draws the
 * face, the edge and the caption from it. The enter and leave events keep m_bPointerOver current
 * and ask for the repaint. A palette change overwrites all six colours.
 */
#include "dialogs/swatchbutton.h"

#include <QEvent>
#include <QPainter>

#include "dialogs/qtcolor.h"

namespace qv {

SwatchButton::SwatchButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);  // a click takes the focus before the handler runs
    setAttribute(Qt::WA_Hover);
    // Gives the slots usable colours before the first paint; no repaint is needed for a widget not
    // yet shown.
    SetDefaultColors(false);
}

bool SwatchButton::SetSlotColor(int slot, drawing::Color color, bool repaint) {
    if (slot < 0 || slot >= kSlotCount) {
        return false;
    }
    m_colors[static_cast<std::size_t>(slot)] = color;
    if (repaint) {
        update();
    }
    return true;
}

std::optional<drawing::Color> SwatchButton::SlotColor(int slot) const {
    if (slot < 0 || slot >= kSlotCount) {
        return std::nullopt;
    }
    return m_colors[static_cast<std::size_t>(slot)];
}

void SwatchButton::SetDefaultColors(bool repaint) {
    // The Active group is named outright, so a button set up in an inactive window does not take
    // that group's colours.
    const drawing::Color face = FromQColor(palette().color(QPalette::Active, QPalette::Button));
    const drawing::Color text = FromQColor(palette().color(QPalette::Active, QPalette::ButtonText));
    for (int slot : {kBackHover, kBackIdle, kBackFocus}) {
        m_colors[static_cast<std::size_t>(slot)] = face;
    }
    for (int slot : {kTextHover, kTextIdle, kTextFocus}) {
        m_colors[static_cast<std::size_t>(slot)] = text;
    }
    if (repaint) {
        update();
    }
}

// Pointer and press win over focus, so a button held down from the keyboard shows the hover pair
// too. Returns the background slot only: 0, 2 or 4.
int SwatchButton::StateSlot() const {
    if (m_bPointerOver || isDown()) {
        return kBackHover;
    }
    return hasFocus() ? kBackFocus : kBackIdle;
}

drawing::Color SwatchButton::CurrentBackColor() const {
    return m_colors[static_cast<std::size_t>(StateSlot())];
}

drawing::Color SwatchButton::CurrentTextColor() const {
    // A caption slot directly follows its background slot: with focus alone StateSlot() gives 4
    // and the caption colour is in slot 5. Any change to the Slot numbers must keep these pairs.
    return m_colors[static_cast<std::size_t>(StateSlot()) + 1];
}

QSize SwatchButton::sizeHint() const {
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    // Room around the caption: a text of 40 by 16 pixels asks for 52 by 24.
    return text + QSize(12, 8);
}

void SwatchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect face = rect();
    painter.fillRect(face, ToQColor(CurrentBackColor()));

    // Flat while idle; a one-pixel 3D edge, raised under the pointer and sunken when pressed.
    const bool pressed = isDown();
    if (pressed || m_bPointerOver) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const QColor topLeft = pressed ? dark : light;
        const QColor bottomRight = pressed ? light : dark;
        painter.setPen(topLeft);
        painter.drawLine(face.topLeft(), face.topRight());
        painter.drawLine(face.topLeft(), face.bottomLeft());
        painter.setPen(bottomRight);
        // Drawn after the top and left lines, so the two corners they share take this colour.
        painter.drawLine(face.bottomLeft(), face.bottomRight());
        painter.drawLine(face.topRight(), face.bottomRight());
    }

    // The caption, centred on a transparent background; it follows the press by one pixel.
    painter.setPen(ToQColor(CurrentTextColor()));
    painter.setFont(font());
    const QRect textBox = pressed ? face.translated(1, 1) : face;
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
}

void SwatchButton::enterEvent(QEnterEvent* event) {
    m_bPointerOver = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SwatchButton::leaveEvent(QEvent* event) {
    m_bPointerOver = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SwatchButton::changeEvent(QEvent* event) {
    // A change of the system colours puts every slot back to the new button colours.
    if (event->type() == QEvent::PaletteChange) {
        // Colours stored through SetSlotColor() go too; a caller that wants its own must store
        // them again.
        SetDefaultColors(true);
    }
    QAbstractButton::changeEvent(event);
}

}  // namespace qv
