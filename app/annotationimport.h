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
// The import dialog starts from the last import's choices, kept between runs.
class AnnotationImport {
public:
    struct ReportItem {
        int line = 0;  // 0: about the whole file, or a line of the pasted list
        QString text;
    };
    struct Outcome {
        QString path;
        std::string records;         // empty when nothing could be written
        QVector<ReportItem> report;  // what could not be carried over, the closing count last
        QString closingLine;
    };

    AnnotationImport(QWidget* parent, UserPrompts& prompts, MessageSink& messages);

    // Nothing when the user cancelled, or the file could not be read (reported).
    std::optional<Outcome> Run();
    // The same for a file already chosen: only what to draw from it is asked.
    std::optional<Outcome> Run(const QString& path);

    // Whether a file's content is an annotation format the import reads (told from its
    // first bytes, gzipped or not), rather than gene records.
    static bool IsAnnotationFile(const QString& path);

private:
    QWidget* m_parent;
    UserPrompts& m_prompts;
    MessageSink& m_messages;
};

}  // namespace qv
