#pragma once

// Header only, like promptscript.h: it needs Qt Widgets, which the support library lacks.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTextCursor>
#include <QtTest/QTest>

#include "app/mainframe.h"
#include "app/quorvelapp.h"
#include "textpane/quorvelview.h"
#include "commands/commandids.h"
#include "common/messagesink.h"
#include "tests/support/promptscript.h"
#include "tests/support/tempdir.h"

namespace qv::test {

// The whole window on a fresh, untitled document, with private settings, scripted
// dialogs, collected messages and a temporary folder as the current folder (where an
// untitled Parse writes its summary).
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((m_temp / "settings").string()));
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(m_temp.Path().string()));
        StartApp({});
    }
    void TearDown() override {
        // Nothing left to ask when the window goes.
        if (app) {
            app->m_pTextView->document()->setModified(false);
        }
        app.reset();
        QDir::setCurrent(m_oldCurrent);
    }

    // A new application object, as a new run of the program would make.
    bool StartApp(const QStringList& files) {
        if (app) {
            app->m_pTextView->document()->setModified(false);
        }
        app.reset();
        app = std::make_unique<CQuorvelApp>(messages, prompts);
        return app->InitInstance(files);
    }

    CMainFrame& Frame() { return *app->MainFrame(); }
    CQuorvelView& Text() { return *app->m_pTextView; }
    CQuorvelDoc& Doc() { return app->Document(); }
    QAction& Action(int id) { return *Frame().Action(id); }

    // Replaces the pane's text as typing would (a change the undo history holds).
    void Type(const QString& text) {
        QTextCursor cursor = Text().textCursor();
        cursor.insertText(text);
        Text().setTextCursor(cursor);
    }
    // What the menus would show now.
    void RefreshStates() { Frame().UpdateCommandUI(); }
    std::string PathOf(const std::string& name) const { return (m_temp / name).string(); }
    QString QPathOf(const std::string& name) const { return QString::fromStdString(PathOf(name)); }

    TempDir m_temp;
    QString m_oldCurrent;
    ScriptedUserPrompts prompts;
    CollectingMessageSink messages;
    std::unique_ptr<CQuorvelApp> app;
};

}  // namespace qv::test
