#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "drawing/surface.h"

class QDialog;
class QWidget;

namespace qv {

// The platform's own dialogs (files, colours, fonts, questions) and the running of our
// modal dialogs, behind one seam so that tests can answer them.
class UserPrompts {
public:
    struct FileRequest {
        QString title;
        QStringList filters;     // Qt filter strings, e.g. "Enhanced Metafiles (*.emf)"
        int selectedFilter = 1;  // 1-based, the filter selected when the dialog opens
        QString defaultSuffix;   // added to a name typed without an extension; may be empty
        bool confirmOverwrite = true;
        QString initialPath;  // folder or file the dialog opens at; may be empty
    };
    struct FileAnswer {
        QString path;         // empty when the user cancelled
        int filterIndex = 1;  // 1-based index of the filter selected at the end
    };
    enum class SaveChanges { Save, Discard, Cancel };

    virtual ~UserPrompts() = default;

    virtual FileAnswer GetSaveFileName(QWidget* parent, const FileRequest& request) = 0;
    virtual FileAnswer GetOpenFileName(QWidget* parent, const FileRequest& request) = 0;
    // The open dialog picking one or more existing files; empty when cancelled.
    virtual QStringList GetOpenFileNames(QWidget* parent, const FileRequest& request) = 0;
    // One of `items` picked from a list under `title` with `label` above it, starting at
    // `current`; nothing when cancelled.
    virtual std::optional<int> ChooseItem(QWidget* parent, const QString& title,
                                          const QString& label, const QStringList& items,
                                          int current) = 0;
    // The colour chooser, starting at initial; nothing when cancelled.
    virtual std::optional<drawing::Color> ChooseColor(QWidget* parent, drawing::Color initial) = 0;
    // The font chooser (no effects group), starting at initial; nothing when cancelled.
    virtual std::optional<drawing::Font> ChooseFont(QWidget* parent,
                                                    const drawing::Font& initial) = 0;
    // "Save changes to TITLE?" before a document is closed.
    virtual SaveChanges AskSaveChanges(QWidget* parent, const QString& documentTitle) = 0;
    // The file dialog's own question before it replaces a file, for a name the dialog never
    // saw ("NAME already exists. Do you want to replace it?" under the dialog's title).
    // True to replace.
    virtual bool AskReplaceFile(QWidget* parent, const QString& title, const QString& path) = 0;
    // A question with Yes and No under `title`; No is the default. True for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
    // Runs one of the program's own dialogs modally and returns its result code.
    virtual int RunModal(QDialog& dialog) = 0;
};

}  // namespace qv
