#include "dialogs/c_colortooltip.h"

#include <utility>

#include <QPainter>

#include "dialogs/qtcolor.h"
#include "drawing/textdecoding.h"

namespace qv {

C_ColorToolTip::C_ColorToolTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
    // Shown on every mouse move over the diagram: it must never take the focus from the
    // view, and it paints every pixel itself, so nothing is erased first (no flicker).
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

C_ColorToolTip::~C_ColorToolTip() = default;

bool C_ColorToolTip::CreateTip(int width, int height) {
    if (m_bCreated || width <= 0 || height <= 0) {
        return false;
    }
    setFixedSize(width, height);
    move(m_nLeft, m_nTop);
    create();
    m_bCreated = testAttribute(Qt::WA_WState_Created);
    if (m_bCreated) {
        m_nWidth = width;
        m_nCreatedWidth = width;
        m_nHeight = height;
    }
    return m_bCreated;
}

void C_ColorToolTip::ShowTip(int x, int y, std::string text) {
    if (!m_bCreated) {
        return;
    }
    if (m_nWidth != m_nCreatedWidth) {
        m_nWidth = m_nCreatedWidth;
        setFixedSize(m_nWidth, m_nHeight);
    }
    m_nLeft = x;
    m_nTop = y;
    m_strText = std::move(text);
    move(m_nLeft, m_nTop);
    if (!isVisible()) {
        show();
    }
    update();
}

void C_ColorToolTip::ShowWholeText(int x, int y, std::string text) {
    if (!m_bCreated) {
        return;
    }
    const int needed = fontMetrics().horizontalAdvance(drawing::DecodeText(text)) + 12;
    ShowTip(x, y, std::move(text));
    if (needed > m_nWidth) {
        m_nWidth = needed;
        setFixedSize(m_nWidth, m_nHeight);
        update();
    }
}

void C_ColorToolTip::HideTip() {
    if (m_bCreated) {
        hide();
    }
}

void C_ColorToolTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client(0, 0, m_nWidth, m_nHeight);
    painter.fillRect(client, ToQColor(m_crBack));
    // The one-pixel frame along all four edges, in one colour.
    painter.setPen(ToQColor(m_crBorder));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(client.adjusted(0, 0, -1, -1));
    // One line, centred both ways in the whole client box, cut off at its edges.
    painter.setPen(ToQColor(m_crText));
    painter.setFont(font());
    painter.setClipRect(client);
    painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, drawing::DecodeText(m_strText));
}

}  // namespace qv
