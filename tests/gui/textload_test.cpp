/*
 * Gives the pane a text too long for one slice and checks it while the rest is still coming in and
 * once the load is over. The fixture writes the same 20000 records to long.txt, and the tests look
 * at TextLoading() before any turn of the event loop, so that they meet a half-loaded text. The
 * load then ends by turning the event loop, by an action that needs the whole text, or by opening
 * another file. Bytes, block count, and the modified and parsed states tell whether the late
 * slices passed for edits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <QScrollBar>
#include <QTextBlock>

#include "textpane/editortextloader.h"
#include "tests/support/appfixture.h"

namespace qv::test {

namespace {

// Records enough for a load in several slices, in CR LF, with a UTF-8 'é' and a Latin-1 byte
// now and then: the last gene is named "last-gene".
std::string LongRecords(int genes) {
    std::string bytes;
    for (int i = 0; i < genes; ++i) {
        bytes += i + 1 == genes ? ">last-gene" : ">gene" + std::to_string(i);
        // Genes 7, 1007 and so on up to 19007 carry the two characters, so they are spread over
        // the slices. The lone \xe9 before a CR is not valid UTF-8 and must still come back as the
        // same byte.
        bytes += i % 1000 == 7 ? " caf\xc3\xa9 \xe9\r\n" : "\r\n";
        // The starts go from 100 to 49100 in fifty steps and then repeat: gene 51 gets
        // join(1100..1150,1200..1280).
        const int start = 100 + (i % 50) * 1000;
        bytes += "join(" + std::to_string(start) + ".." + std::to_string(start + 50) + "," +
                 std::to_string(start + 100) + ".." + std::to_string(start + 180) + ")\r\n";
    }
    return bytes;
}

constexpr int kGenes = 20000;
// Blocks count from zero: of 40000 lines the last gene's name is block 39998 and its join 39999.
// The empty block after them is 40000, which makes 40001 blocks.
constexpr int kLines = 2 * kGenes;  // and an empty last block after the final break

class TextLoadTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Frame().resize(800, 600);
        Frame().show();
        // The clicks, the scroll bar and its range need a window that is laid out and on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
        m_bytes = LongRecords(kGenes);
        // With less than a few slices the load could be over before a test looks at it.
        ASSERT_GT(m_bytes.size(), 3 * static_cast<std::size_t>(EditorTextLoader::kSliceChars));
        WriteFileBytes(m_temp / "long.txt", m_bytes);
    }
    bool OpenLong() {
        Text().document()->setModified(false);  // nothing to ask about the last one
        return app->OpenDocumentFile(QPathOf("long.txt"));
    }
    // The event loop until the whole text is in, as the user would wait.
    bool WaitForLoad() {
        // The bound turns a load that stalls into a failed assertion instead of a hang. Without a
        // load under way the result is true at once.
        for (int turns = 0; turns < 10000 && Text().TextLoading(); ++turns) {
            QApplication::processEvents();
        }
        return !Text().TextLoading();
    }
    int Blocks() { return Text().document()->blockCount(); }

    std::string m_bytes;
};

TEST_F(TextLoadTest, ALongFileShowsItsStartAtOnceAndThenAllOfItUnmodified) {
    ASSERT_TRUE(OpenLong());
    ASSERT_TRUE(Text().TextLoading());
    EXPECT_GT(Blocks(), 100);  // more than a screen
    // At most a quarter of the lines, 10000, may be in by now, or the open has waited for too much
    // of the text.
    EXPECT_LT(Blocks(), kLines / 4);
    EXPECT_EQ(Text().document()->firstBlock().text(), ">gene0");
    EXPECT_FALSE(app->IsModified());

    ASSERT_TRUE(WaitForLoad());
    EXPECT_EQ(Blocks(), kLines + 1);
    EXPECT_EQ(Text().document()->findBlockByNumber(kLines - 2).text(), ">last-gene");
    EXPECT_EQ(Text().TextBytes(), m_bytes);
    EXPECT_FALSE(app->IsModified());
    EXPECT_FALSE(Frame().isWindowModified());
    EXPECT_FALSE(Text().document()->isUndoAvailable());  // the loaded text is no edit
    EXPECT_EQ(Text().verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(Text().verticalScrollBar()->isVisible());
    // The scroll range reaches the last screen of the whole text.
    EXPECT_GT(Text().verticalScrollBar()->maximum(), Text().document()->lineCount() - 100);
}

TEST_F(TextLoadTest, WhatNeedsTheWholeTextFinishesTheLoadFirst) {
    struct Case {
        const char* what;
        // ASSERT_ macros need a function returning void, and a failed one leaves only the lambda:
        // the loop below still goes on to its own checks.
        std::function<void()> act;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"save",
         [this] {
             // With the file gone, the bytes read back can only come from the save. The cases
             // after this one open the file that the save wrote.
             std::filesystem::remove(m_temp / "long.txt");
             ASSERT_TRUE(Frame().Execute(ID_FILE_SAVE));
         },
         [this] { EXPECT_EQ(ReadFileBytes(m_temp / "long.txt"), m_bytes); }},
        {"parse", [this] { ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE)); },
         [this] {
             EXPECT_TRUE(Doc().m_bParsed);
             EXPECT_EQ(Doc().m_GeneArray.size(), static_cast<std::size_t>(kGenes));
         }},
        {"go to line", [this] { Text().GoToLine(kLines, false); },
         [this] { EXPECT_EQ(Text().Line(), kLines - 1); }},
        {"find", [this] { Text().Find(QStringLiteral("last-gene"), search::FindStep::Next); },
         [this] { EXPECT_EQ(Text().Line(), kLines - 2); }},
        {"Ctrl+End", [this] { QTest::keyClick(&Text(), Qt::Key_End, Qt::ControlModifier); },
         [this] { EXPECT_EQ(Text().textCursor().blockNumber(), kLines); }},
        {"click",
         [this] {
             QTest::mouseClick(Text().viewport(), Qt::LeftButton, {}, {5, 5});
         },
         [] {}},
        {"scroll bar",
         [this] {
             QScrollBar& bar = *Text().verticalScrollBar();
             QTest::mousePress(&bar, Qt::LeftButton, {}, bar.rect().center());
             QTest::mouseRelease(&bar, Qt::LeftButton, {}, bar.rect().center());
         },
         [] {}},
        {"typing",
         [this] {
             Text().setFocus();
             QTest::keyClicks(&Text(), "x");
         },
         [this] {
             // The caret is still at the start of the text, so the key lands before the first
             // record and not where the loaded part ended.
             EXPECT_EQ(Text().TextBytes(), "x" + m_bytes);
             ASSERT_TRUE(Frame().Execute(ID_EDIT_UNDO));  // the key alone is undone
             EXPECT_EQ(Text().TextBytes(), m_bytes);
             EXPECT_FALSE(app->IsModified());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenLong());
        ASSERT_TRUE(Text().TextLoading());
        // The load is seen running just before the action and finished just after it, with no
        // WaitForLoad() between, so the action itself has to complete it.
        c.act();
        EXPECT_FALSE(Text().TextLoading());
        EXPECT_EQ(Blocks(), kLines + 1);
        c.check();
    }
}

TEST_F(TextLoadTest, TheRestKeepsTheModifiedAndParsedStatesTheTextWasGiven) {
    // Imported records are a new, unsaved text.
    Text().LoadBytes(m_bytes);
    // Set while slices are still to come: their insertion must leave the flag as it is, neither
    // cleared nor set.
    Text().document()->setModified(true);
    ASSERT_TRUE(Text().TextLoading());
    ASSERT_TRUE(WaitForLoad());
    EXPECT_TRUE(app->IsModified());
    EXPECT_EQ(Text().TextBytes(), m_bytes);

    // Parsed read-only, then edited anyway: still as parsed and as saved.
    Text().document()->setModified(false);
    // Any file of 32 bytes or more is now shown read-only, so the next open gives a LargeText()
    // view instead of filling the editor.
    Text().SetLargeTextThreshold(32);
    ASSERT_TRUE(OpenLong());
    ASSERT_NE(Text().LargeText(), nullptr);
    ASSERT_TRUE(Frame().Execute(ID_PLOT_PARSE));
    ASSERT_TRUE(Doc().m_bParsed);
    // The editor gets its text only now, after the parse. An edit would mark the parse out of
    // date, so m_bParsed staying true shows that the slices do not count as edits.
    Text().EditAnyway();
    ASSERT_TRUE(WaitForLoad());
    EXPECT_EQ(Text().LargeText(), nullptr);
    EXPECT_TRUE(Doc().m_bParsed);
    EXPECT_FALSE(app->IsModified());
    EXPECT_EQ(Text().TextBytes(), m_bytes);
}

TEST_F(TextLoadTest, AnotherTextDuringTheLoadReplacesItsRest) {
    ASSERT_TRUE(OpenLong());
    ASSERT_TRUE(Text().TextLoading());
    WriteFileBytes(m_temp / "short.txt", ">geneA\njoin(12..80,200..311)\n");
    ASSERT_TRUE(app->OpenDocumentFile(QPathOf("short.txt")));
    EXPECT_FALSE(Text().TextLoading());
    // TextLoading() is already false, so WaitForLoad() would return without a turn. These turns
    // give a slice of the old text that is still queued the chance to show up in the new one.
    for (int turn = 0; turn < 20; ++turn) {
        QApplication::processEvents();
    }
    EXPECT_EQ(Text().TextBytes(), ">geneA\njoin(12..80,200..311)\n");
    EXPECT_EQ(Text().verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

}  // namespace

}  // namespace qv::test
