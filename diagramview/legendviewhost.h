#pragma once

#include <QString>

#include "common/messagesink.h"

class QComboBox;

namespace qv {

class UserPrompts;

// What the diagram pane needs of the main window around it.
class LegendViewHost {
public:
    virtual ~LegendViewHost() = default;
    // The toolbar's zoom combo box (m_wndZoomCombo).
    virtual QComboBox* ZoomCombo() = 0;
    // Shows a text in the status bar's message pane.
    virtual void SetMessageText(const QString& text) = 0;
    virtual MessageSink& Messages() = 0;
    virtual UserPrompts& Prompts() = 0;
};

}  // namespace qv
