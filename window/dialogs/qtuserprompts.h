#pragma once

#include "dialogs/userprompts.h"

namespace qv {

// The platform's dialogs as Qt provides them: the file, colour and font choosers, the
// save-changes question, and modal runs of the program's own dialogs.
class QtUserPrompts final : public UserPrompts {
public:
    FileAnswer GetSaveFileName(QWidget* parent, const FileRequest& request) override;
    FileAnswer GetOpenFileName(QWidget* parent, const FileRequest& request) override;
    QStringList GetOpenFileNames(QWidget* parent, const FileRequest& request) override;
    std::optional<int> ChooseItem(QWidget* parent, const QString& title, const QString& label,
                                  const QStringList& items, int current) override;
    std::optional<drawing::Color> ChooseColor(QWidget* parent, drawing::Color initial) override;
    std::optional<drawing::Font> ChooseFont(QWidget* parent, const drawing::Font& initial) override;
    SaveChanges AskSaveChanges(QWidget* parent, const QString& documentTitle) override;
    bool AskReplaceFile(QWidget* parent, const QString& title, const QString& path) override;
    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;
    int RunModal(QDialog& dialog) override;
};

}  // namespace qv
