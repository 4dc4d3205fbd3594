#pragma once

#include <QFont>
#include <QRect>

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
    int CharWidth() const { return m_nCharWidth; }
    int CharHeight() const { return m_nCharHeight; }

private:
    int m_nCharWidth = 1;
    int m_nCharHeight = 1;
};
