#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

namespace qv {

// Converts the dialog-unit layout of the program's dialogs into pixels for a given font,
// so the dialogs keep their proportions whatever font the desktop uses: a horizontal unit
// is a quarter of the font's average character width, a vertical unit an eighth of its
// character height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const { return units * m_nCharWidth / 4; }
    int Y(int units) const { return units * m_nCharHeight / 8; }
    QRect Rect(int x, int y, int width, int height) const;
    // Widens the units, if need be, so that a control laid out in `units` gets at least
    // `pixels`: a face wider than the one the layout was drawn for scales the whole dialog
    // instead of cutting its texts off.
    void Fit(const QRect& units, const QSize& pixels);
    // What a control needs to show its text without cutting it off.
    static QSize TextNeed(const QWidget& control);

    int CharWidth() const { return m_nCharWidth; }
    int CharHeight() const { return m_nCharHeight; }

private:
    int m_nCharWidth = 1;
    int m_nCharHeight = 1;
};

}  // namespace qv
