#pragma once

#include <string>

#include <QWidget>

#include "drawing/surface.h"

namespace qv {

// The diagram's hover tip: a small always-on-top window with one line of text on a pale
// background in a thin brown frame. It never shows, hides or sizes itself: its owner says
// where it goes, what it says and when it goes away. The owner holds it by value; it has
// no parent, so it floats above the main window and gets no taskbar entry.
class C_ColorToolTip : public QWidget {
    Q_OBJECT
public:
    C_ColorToolTip();
    ~C_ColorToolTip() override;

    // Creates the (hidden) window with a fixed size at (m_nLeft, m_nTop); true on success.
    bool CreateTip(int width, int height);
    // Moves the tip's top-left corner to the screen point, shows it if hidden, repaints.
    void ShowTip(int x, int y, std::string text);
    // The same, the tip widened for this text to show it whole (a gene's full name); the
    // next ShowTip is the created size again.
    void ShowWholeText(int x, int y, std::string text);
    // Hides the tip; does nothing when there is no window. Position and text stay.
    void HideTip();

    bool IsCreated() const { return m_bCreated; }
    bool IsShown() const { return isVisible(); }
    int Left() const { return m_nLeft; }
    int Top() const { return m_nTop; }
    int TipWidth() const { return m_nWidth; }
    int TipHeight() const { return m_nHeight; }
    const std::string& Text() const { return m_strText; }
    drawing::Color BackColor() const { return m_crBack; }
    drawing::Color TextColor() const { return m_crText; }
    drawing::Color BorderColor() const { return m_crBorder; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nCreatedWidth = 0;
    std::string m_strText;
    const drawing::Color m_crBack = drawing::Rgb(249, 249, 238);
    const drawing::Color m_crText = drawing::Rgb(0, 0, 0);
    const drawing::Color m_crBorder = drawing::Rgb(155, 110, 53);
    bool m_bCreated = false;
};

}  // namespace qv
