/*
 * Answers each prompt at once with an empty, negative or discarding reply, so that code which asks
 * the user can run in a benchmark with no dialog to wait for.
 */
#pragma once

#include <optional>

#include "dialogs/userprompts.h"

namespace qv {

// Nothing is ever asked: the window benchmarks keep the document unmodified before each
// open.
class SilentPrompts final : public UserPrompts {
public:
    FileAnswer GetSaveFileName(QWidget*, const FileRequest&) override { return {}; }
    FileAnswer GetOpenFileName(QWidget*, const FileRequest&) override { return {}; }
    QStringList GetOpenFileNames(QWidget*, const FileRequest&) override { return {}; }
    std::optional<int> ChooseItem(QWidget*, const QString&, const QString&, const QStringList&,
                                  int) override {
        // Here {} is an empty optional, no index at all, which differs from choosing item 0.
        return {};
    }
    std::optional<drawing::Color> ChooseColor(QWidget*, drawing::Color) override { return {}; }
    std::optional<drawing::Font> ChooseFont(QWidget*, const drawing::Font&) override { return {}; }
    SaveChanges AskSaveChanges(QWidget*, const QString&) override { return SaveChanges::Discard; }
    bool AskReplaceFile(QWidget*, const QString&, const QString&) override { return false; }
    bool AskYesNo(QWidget*, const QString&, const QString&) override { return false; }
    // The dialog is not run; 0 is the value of QDialog::Rejected, as if it had been cancelled.
    int RunModal(QDialog&) override { return 0; }
};

}  // namespace qv
