/*
 * Sets up a toolbar fixed in its place, with icon-only buttons of 16 x 15.
 */
#include "app/maintoolbar.h"

CMainToolBar::CMainToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("MainToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 15));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}
