#pragma once

#include <optional>
#include <string>

#include <QString>
#include <QVector>

#include "common/messagesink.h"

class QWidget;

namespace qv {

class UserPrompts;

// File > Import...: asks for an annotation file, then what to draw from it, and imports
// it behind a progress window whose Cancel stops it (shown only when it takes a while).
class AnnotationImport {
public:
    struct ReportItem {
        int line = 0;  // 0: about the whole file, or a line of the pasted list
        QString text;
    };
    struct Outcome {
        QString path;
        std::string records;         // empty when nothing could be written
        QVector<ReportItem> report;  // with the closing count last; empty when
                                     // there is nothing to report
        QString closingLine;
    };

    AnnotationImport(QWidget* parent, UserPrompts& prompts, MessageSink& messages);

    // Nothing when the user cancelled, or the file could not be read (reported).
    std::optional<Outcome> Run();

private:
    QWidget* m_parent;
    UserPrompts& m_prompts;
    MessageSink& m_messages;
};

}  // namespace qv
