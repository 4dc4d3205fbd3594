#pragma once

#include <functional>

#include "dialogs/userprompts.h"

namespace qv::settings {

// The file dialogs as the user meets them: each starts in the document's folder, else in
// the folder last used in any file dialog (kept between runs), unless the caller named a
// place. Everything else passes through to the prompts it wraps.
class StartFolderPrompts final : public UserPrompts {
public:
    // documentPath answers the document's file path, empty while it has none.
    StartFolderPrompts(UserPrompts& inner, std::function<QString()> documentPath);

    // The folder a file dialog opens in now; empty when there is none to go by.
    QString StartFolder() const;
    static QString LastFolder();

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

private:
    FileRequest Started(const FileRequest& request) const;
    static void Remember(const FileAnswer& answer);

    UserPrompts& m_inner;
    std::function<QString()> m_documentPath;
};

}  // namespace qv::settings
