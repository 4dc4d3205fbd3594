/*
 * Sets up a fixed toolbar of icon-only buttons; the frame fills it and sets its zoom box pointer.
 */
#include "app/maintoolbar.h"

namespace qv {

CMainToolBar::CMainToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("MainToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 15));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

}  // namespace qv
