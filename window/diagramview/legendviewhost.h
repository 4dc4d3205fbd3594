#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "common/messagesink.h"
#include "diagram/diagramsettings.h"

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
    // Shows the coordinates of the element under the mouse in a status pane of their own.
    virtual void SetCoordinatesText(const QString& text) { static_cast<void>(text); }
    // The colours or phase digit settings changed by the user (kept for the next run).
    virtual void StyleChanged(const DiagramSettings& style) { static_cast<void>(style); }
    // Says where a command put its result, for a few seconds.
    virtual void ShowFeedback(const QString& text) { SetMessageText(text); }
    // What reading files the pane was given (a tree, feature tables) found, about lines of
    // those files: these messages replace the ones listed before under each of `files`.
    // Without a list of its own, the host shows each message.
    struct FileMessage {
        QString file;
        int line = 0;  // 0: the file as a whole
        QString text;
    };
    virtual void ListFileMessages(const QStringList& files,
                                  const std::vector<FileMessage>& messages) {
        static_cast<void>(files);
        for (const FileMessage& message : messages) {
            Messages().Show((message.file + QStringLiteral(": ") + message.text).toStdString());
        }
    }
    virtual MessageSink& Messages() = 0;
    virtual UserPrompts& Prompts() = 0;
};

}  // namespace qv
