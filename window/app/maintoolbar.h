#pragma once

#include <QToolBar>

class QComboBox;

namespace qv {

// The main frame's toolbar; its last item is the zoom combo box.
class CMainToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit CMainToolBar(QWidget* parent = nullptr);

    QComboBox* m_wndZoomCombo = nullptr;
};

}  // namespace qv
