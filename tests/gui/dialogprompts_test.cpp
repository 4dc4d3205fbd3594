/*
 * Checks the message box, colour, font and file dialogs by answering them from a timer while the
 * call that opened them is blocked. A test first arms WhenModal with an action, then makes the
 * call; the dialog's own event loop fires the timer, and the action records what is shown and
 * closes the dialog. The checks on the recorded values come after the call has returned. Arming
 * has to come first, since the call returns only once its dialog is closed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "dialogs/messageboxsink.h"
#include "dialogs/qtuserprompts.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

// Runs `action` on the next modal dialog that appears other than `except`, from the event
// loop of the dialog that the code under test is running.
void WhenModal(const std::function<void(QWidget&)>& action, QWidget* except = nullptr) {
    // The application owns the timer, so it is still freed if no dialog ever appears. The action
    // is copied, but whatever it captures by reference must live until the dialog has come up.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, action, except] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != except && modal->isVisible()) {
            // Stopped before the action runs, because the action may start an event loop of its
            // own, in which a live timer would fire again and repeat it. Deletion is deferred as
            // this is the timer's own handler.
            timer->stop();
            timer->deleteLater();
            // The action may close and destroy the dialog; the guard then turns null instead of
            // dangling.
            QPointer<QWidget> guard(modal);
            action(*modal);
            // A failed check must not leave the code under test waiting for ever.
            if (guard && guard->isVisible() && ::testing::Test::HasFailure()) {
                // A failed ASSERT_ leaves only the action, with the dialog still open.
                // HasFailure() covers the whole test so far, so an earlier failure closes the
                // dialog as well.
                guard->close();
            }
        }
    });
    timer->start(5);
}

TEST(MessageBoxSink, ShowsAWarningCaptionedQuorvelWithOneOk) {
    QString caption, text;
    // The starting values differ from the expected ones, so the checks fail if the action never
    // ran.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    WhenModal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    MessageBoxSink sink;
    sink.Show("Saving image failure!");
    EXPECT_EQ(caption, QStringLiteral("Quorvel"));
    EXPECT_EQ(text, QStringLiteral("Saving image failure!"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, 1);
}

TEST(MessageBoxSink, ShowsTheFirst200CharactersOfAnEchoedLine) {
    QString text;
    WhenModal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // 20 << 20 is 20,971,520 characters, far beyond the limit, with a NUL as the fourth.
    std::string line(20 << 20, 'y');
    line[3] = '\0';
    MessageBoxSink sink;
    sink.Show("g: Exon data reading error in Ln 2 At " + line);
    // The limit counts the echoed line and not the words before it: 3 y, the NUL and 196 y make
    // 200. The NUL counts once although it is shown as two characters, and an ellipsis marks the
    // cut.
    EXPECT_EQ(text, QStringLiteral("g: Exon data reading error in Ln 2 At yyy\\0") +
                        QString(196, QChar(u'y')) + QChar(0x2026));
}

TEST(QtUserPrompts, ColourChooserStartsAtTheColourAndReturnsItOnlyOnOk) {
    QtUserPrompts prompts;
    QColor offered;
    WhenModal([&](QWidget& modal) {
        auto* chooser = qobject_cast<QColorDialog*>(&modal);
        ASSERT_NE(chooser, nullptr);
        offered = chooser->currentColor();
        chooser->setCurrentColor(QColor(12, 34, 56));
        chooser->accept();
    });
    EXPECT_EQ(prompts.ChooseColor(nullptr, drawing::Rgb(0, 0, 0)), drawing::Rgb(12, 34, 56));
    // Black, all zeros, must count as a real start colour and not as none given.
    EXPECT_EQ(offered, QColor(0, 0, 0));

    WhenModal([&](QWidget& modal) { static_cast<QDialog&>(modal).reject(); });
    EXPECT_FALSE(prompts.ChooseColor(nullptr, drawing::Rgb(1, 2, 3)).has_value());
}

TEST(QtUserPrompts, FontChooserHasNoEffectsAndKeepsTheFace) {
    QtUserPrompts prompts;
    // Starts true and is cleared only in the action, so a dialog that never came up fails the
    // test.
    bool effectShown = true;
    qsizetype checkBoxes = 0;
    WhenModal([&](QWidget& modal) {
        effectShown = false;
        checkBoxes = modal.findChildren<QCheckBox*>().size();
        for (QCheckBox* box : modal.findChildren<QCheckBox*>()) {
            // isVisibleTo() tells whether the box itself or a parent below the dialog was hidden,
            // whatever is on the screen at the moment.
            effectShown = effectShown || box->isVisibleTo(&modal);
        }
        static_cast<QDialog&>(modal).accept();
    });
    // The size is in tenths of a point: 120 is 12 points, or 12 * 96 / 72 = 16 pixels.
    const drawing::Font start = drawing::Font::FromPointSize("Arial", 120);
    const std::optional<drawing::Font> chosen = prompts.ChooseFont(nullptr, start);
    EXPECT_GT(checkBoxes, 0);  // the underline and strike-out boxes exist, hidden
    EXPECT_FALSE(effectShown);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->height, start.height);  // 12 points at 96 pixels per inch
    EXPECT_FALSE(chosen->underline);
    EXPECT_FALSE(chosen->strikeOut);

    WhenModal([&](QWidget& modal) { static_cast<QDialog&>(modal).reject(); });
    EXPECT_FALSE(prompts.ChooseFont(nullptr, start).has_value());
}

class SaveFileDialog : public ::testing::Test {
protected:
    UserPrompts::FileRequest Request() const {
        UserPrompts::FileRequest request;
        request.title = QStringLiteral("Export gene structures image as metafile");
        request.filters = {QStringLiteral("Enhanced Metafiles (*.emf)"),
                           QStringLiteral("All Files (*)")};
        // Counts from one, so 2 means the second entry, All Files.
        request.selectedFilter = 2;
        request.defaultSuffix = QStringLiteral("emf");
        request.initialPath = QString::fromStdString(dir.Path().string());
        return request;
    }
    // Types a name and presses Save; records the title and the filter shown.
    void TypeName(const QString& name) {
        // The name is captured by value because TypeName() returns before the dialog exists; the
        // action runs later, inside GetSaveFileName().
        WhenModal([this, name](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            filterShown = dialog->selectedNameFilter();
            // fileNameEdit is the object name inside Qt's own file dialog, so this works only
            // while that one is shown and not the platform's.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            // QFileDialog declares accept() protected, but it is public in QDialog. The call is
            // virtual, so the file dialog's own checks still run.
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    QString Path(const char* name) const {
        return QString::fromStdString((dir.Path() / name).string());
    }

    TempDir dir;
    QtUserPrompts prompts;
    QString title, filterShown;
};

TEST_F(SaveFileDialog, AddsTheSuffixAndReportsTheFilterByItsOneBasedIndex) {
    TypeName(QStringLiteral("genes"));
    const UserPrompts::FileAnswer answer = prompts.GetSaveFileName(nullptr, Request());
    EXPECT_EQ(title, QStringLiteral("Export gene structures image as metafile"));
    EXPECT_EQ(filterShown, QStringLiteral("All Files (*)"));
    // The suffix must come from defaultSuffix, since the All Files filter in force names none.
    EXPECT_EQ(answer.path, Path("genes.emf"));
    EXPECT_EQ(answer.filterIndex, 2);
}

TEST_F(SaveFileDialog, AsksBeforeReplacingAFile) {
    // The file has to exist beforehand, or there would be nothing to ask about.
    WriteFileBytes(dir / "old.emf", "x");
    QString question;
    WhenModal([&](QWidget& fileDialog) {
        fileDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("old.emf"));
        // The question comes up inside accept(): answer it from the loop it runs.
        WhenModal(
            [&](QWidget& modal) {
                auto* box = qobject_cast<QMessageBox*>(&modal);
                ASSERT_NE(box, nullptr);
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            },
            &fileDialog);
        // The inner wait is armed before this call because accept() does not return until the
        // question is answered. It is told to pass over the file dialog, which is itself modal and
        // could otherwise be taken for the question.
        static_cast<QDialog&>(fileDialog).accept();
    });
    const UserPrompts::FileAnswer answer = prompts.GetSaveFileName(nullptr, Request());
    EXPECT_TRUE(question.contains(QStringLiteral("old.emf"))) << question.toStdString();
    EXPECT_EQ(answer.path, Path("old.emf"));
}

TEST_F(SaveFileDialog, CancelGivesNoPath) {
    WhenModal([](QWidget& modal) { static_cast<QDialog&>(modal).reject(); });
    // An empty path is how the caller learns of a cancel.
    EXPECT_TRUE(prompts.GetSaveFileName(nullptr, Request()).path.isEmpty());
}

TEST(QtUserPrompts, SaveChangesQuestionNamesTheDocument) {
    QtUserPrompts prompts;
    for (auto [button, expected] : {std::pair{QMessageBox::Save, UserPrompts::SaveChanges::Save},
                                    {QMessageBox::Discard, UserPrompts::SaveChanges::Discard},
                                    {QMessageBox::Cancel, UserPrompts::SaveChanges::Cancel}}) {
        QString text;
        // C++17 does not let a lambda capture a structured binding by name, so the button is
        // copied into a capture of its own.
        WhenModal([&, button = button](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            box->button(button)->click();
        });
        EXPECT_EQ(prompts.AskSaveChanges(nullptr, QStringLiteral("genes.txt")), expected);
        EXPECT_EQ(text, QStringLiteral("Save changes to genes.txt?"));
    }
}

TEST(QtUserPrompts, ReplaceQuestionAsksAsTheFileDialogDoes) {
    QtUserPrompts prompts;
    for (auto [button, expected] : {std::pair{QMessageBox::Yes, true}, {QMessageBox::No, false}}) {
        QString title;
        QString text;
        QMessageBox::StandardButton preset = QMessageBox::NoButton;
        WhenModal([&, button = button](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            // Read before the click, while the box is still there, and turned from a button
            // pointer into its enum value for comparison.
            preset = box->standardButton(box->defaultButton());
            box->button(button)->click();
        });
        EXPECT_EQ(prompts.AskReplaceFile(nullptr, QStringLiteral("Export"),
                                         QStringLiteral("/some/folder/gene.png")),
                  expected);
        EXPECT_EQ(title, QStringLiteral("Export"));
        // The question gives the file name without its folder: /some/folder/gene.png becomes
        // gene.png.
        EXPECT_EQ(text, QStringLiteral("gene.png already exists.\nDo you want to replace it?"));
        // No is preset, so pressing Enter by habit does not replace the file.
        EXPECT_EQ(preset, QMessageBox::No);
    }
}

}  // namespace

}  // namespace qv::test
