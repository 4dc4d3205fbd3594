#pragma once

// Header only: the test support library is built without Qt Widgets, so this is compiled
// into the window tests that include it.

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QtTest/QTest>

#include "dialogs/userprompts.h"

namespace qv::test {

// Answers the platform's dialogs from queues that a test fills in advance, and records what
// each dialog was asked. A dialog asked with its queue empty fails the test and is
// answered as cancelled.
//
// RunModal shows the dialog (not modally: the test keeps control), makes it the active
// window, and hands it to the next queued hook, which may type, click and check; the
// result is the dialog's result code once the hook returns. A dialog still open after its
// hook is rejected, so a hook that only looks must still close the dialog to accept it.
class ScriptedUserPrompts : public UserPrompts {
public:
    using ModalHook = std::function<void(QDialog&)>;

    std::deque<FileAnswer> saveAnswers;
    std::deque<FileAnswer> openAnswers;
    std::deque<QStringList> openManyAnswers;
    std::deque<std::optional<int>> itemAnswers;
    std::deque<std::optional<drawing::Color>> colorAnswers;
    std::deque<std::optional<drawing::Font>> fontAnswers;
    std::deque<SaveChanges> saveChangesAnswers;
    std::deque<bool> replaceAnswers;
    std::deque<bool> yesNoAnswers;
    std::deque<ModalHook> modalHooks;

    std::vector<FileRequest> saveRequests;
    std::vector<FileRequest> openRequests;
    std::vector<QStringList> itemsOffered;
    std::vector<drawing::Color> colorsOffered;
    std::vector<drawing::Font> fontsOffered;
    std::vector<QString> saveChangesTitles;
    std::vector<QString> replaceAsked;  // the paths asked about
    std::vector<QString> yesNoAsked;    // the questions' texts
    std::vector<int> modalResults;

    // Hooks for the common cases.
    static ModalHook Accept() {
        return [](QDialog& dialog) { dialog.accept(); };
    }
    static ModalHook Reject() {
        return [](QDialog& dialog) { dialog.reject(); };
    }

    FileAnswer GetSaveFileName(QWidget*, const FileRequest& request) override {
        saveRequests.push_back(request);
        return Next(saveAnswers, FileAnswer{}, "GetSaveFileName");
    }
    FileAnswer GetOpenFileName(QWidget*, const FileRequest& request) override {
        openRequests.push_back(request);
        return Next(openAnswers, FileAnswer{}, "GetOpenFileName");
    }
    QStringList GetOpenFileNames(QWidget*, const FileRequest& request) override {
        openRequests.push_back(request);
        return Next(openManyAnswers, QStringList{}, "GetOpenFileNames");
    }
    std::optional<int> ChooseItem(QWidget*, const QString&, const QString&,
                                  const QStringList& items, int) override {
        itemsOffered.push_back(items);
        return Next(itemAnswers, std::optional<int>{}, "ChooseItem");
    }
    std::optional<drawing::Color> ChooseColor(QWidget*, drawing::Color initial) override {
        colorsOffered.push_back(initial);
        return Next(colorAnswers, std::optional<drawing::Color>{}, "ChooseColor");
    }
    std::optional<drawing::Font> ChooseFont(QWidget*, const drawing::Font& initial) override {
        fontsOffered.push_back(initial);
        return Next(fontAnswers, std::optional<drawing::Font>{}, "ChooseFont");
    }
    SaveChanges AskSaveChanges(QWidget*, const QString& documentTitle) override {
        saveChangesTitles.push_back(documentTitle);
        return Next(saveChangesAnswers, SaveChanges::Cancel, "AskSaveChanges");
    }
    bool AskReplaceFile(QWidget*, const QString&, const QString& path) override {
        replaceAsked.push_back(path);
        return Next(replaceAnswers, false, "AskReplaceFile");
    }
    bool AskYesNo(QWidget*, const QString&, const QString& text) override {
        yesNoAsked.push_back(text);
        return Next(yesNoAnswers, false, "AskYesNo");
    }
    int RunModal(QDialog& dialog) override {
        ModalHook hook = Next(modalHooks, ModalHook{}, "RunModal");
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog)) {
            ADD_FAILURE() << "the dialog did not become the active window";
        }
        if (hook) {
            hook(dialog);
        }
        if (dialog.isVisible()) {
            dialog.reject();
        }
        modalResults.push_back(dialog.result());
        return dialog.result();
    }

private:
    template <typename T>
    static T Next(std::deque<T>& queue, T whenEmpty, const char* what) {
        if (queue.empty()) {
            ADD_FAILURE() << what << " was called with no scripted answer left";
            return whenEmpty;
        }
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

}  // namespace qv::test
