#pragma once

#include <QScrollBar>

namespace qv {

// A scroll bar whose thumb shows how much of the diagram is visible while its page step is
// set apart (the diagram pane pages by a tenth of the whole diagram). A plain Qt scroll bar
// sizes its thumb from the page step, which would shrink the thumb to a tenth.
class LegendViewScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit LegendViewScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The visible length in pixels, which the thumb's size stands for.
    void SetVisibleExtent(int pixels);
    int VisibleExtent() const { return m_nVisible; }

protected:
    void initStyleOption(QStyleOptionSlider* option) const override;

private:
    int m_nVisible = 0;
};

}  // namespace qv
