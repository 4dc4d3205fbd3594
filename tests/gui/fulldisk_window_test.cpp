// A full disk under the window's files: the document's Save and Save As and the picture
// exports keep the old file byte for byte, leave nothing half-written and say what failed.
#include <set>
#include <string>

#include "tests/gui/legendviewfixture.h"
#include "tests/support/appfixture.h"
#include "tests/support/smallfilesystem.h"

namespace qv::test {
namespace {

// Repeats numbered records until there are enough bytes, then cuts them to exactly the size. The
// first ten records are 15 bytes each, so a size of 20 builds 30 and keeps 20. The numbers change
// from record to record, so shifted or missing bytes show up in a comparison.
std::string OldBytes(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i) {
        bytes += ">old" + std::to_string(i) + "\n" + std::to_string(i) + "..99999\n";
    }
    bytes.resize(size);
    return bytes;
}

QString QPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

class FullDiskSave : public AppFixture {
protected:
    void SetUp() override {
        // The skip returns from SetUp, so where the small disk could not be mounted the
        // application fixture is not set up and the test body does not run.
        if (!m_disk.IsMounted()) {
            GTEST_SKIP() << m_disk.Why();
        }
        AppFixture::SetUp();
    }
    SmallFilesystem m_disk{1 << 20};
};

TEST_F(FullDiskSave, SaveAndSaveAsKeepTheOldFilesAndNameTheFile) {
    const std::string oldDoc = OldBytes(5000);
    const std::string oldOther = OldBytes(7000);
    WriteFileBytes(m_disk / "doc.txt", oldDoc);
    WriteFileBytes(m_disk / "other.txt", oldOther);
    ASSERT_TRUE(app->OpenDocumentFile(QPath(m_disk / "doc.txt")));
    // The old files must be written and the document opened before the disk is filled. The names
    // are listed afterwards, so that anything Fill itself leaves there is counted in.
    ASSERT_TRUE(m_disk.Fill());
    const std::set<std::string> names = m_disk.Names();

    struct Case {
        std::string target;  // empty for Save
        std::string old;
    };
    const Case cases[] = {{"", oldDoc}, {"other.txt", oldOther}, {"new.txt", ""}};
    // A short text is written at the end, from the file's buffer; a long one on the way.
    for (const int typed : {100, 200000}) {
        Type(QString(typed, QLatin1Char('x')));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.target + " after typing " + std::to_string(typed));
            messages.Clear();
            // Starts as true so that only a false handed back by the save can pass.
            bool saved = true;
            if (c.target.empty()) {
                saved = app->OnFileSave();
            } else {
                prompts.saveAnswers.push_back({QPath(m_disk / c.target), 1});
                saved = app->OnFileSaveAs();
            }
            const std::string path = (m_disk / (c.target.empty() ? "doc.txt" : c.target)).string();
            EXPECT_FALSE(saved);
            EXPECT_EQ(messages.Messages(),
                      std::vector<std::string>{"Cannot save the file \"" + path +
                                               "\": No space left on device"});
            if (!c.old.empty()) {
                EXPECT_TRUE(ReadFileBytes(path) == c.old);
            }
            // The same set of names means that no temporary file stayed behind and that new.txt
            // was not created.
            EXPECT_EQ(m_disk.Names(), names);
            EXPECT_TRUE(app->IsModified());
            // A failed Save As must not move the document to the new path: the plain Save of the
            // next round still expects doc.txt in its message.
            EXPECT_EQ(Doc().GetPathName(), (m_disk / "doc.txt").string());
        }
    }
}

class FullDiskExport : public LegendViewTest {
protected:
    void SetUp() override {
        if (!m_disk.IsMounted()) {
            GTEST_SKIP() << m_disk.Why();
        }
        LegendViewTest::SetUp();
    }
    SmallFilesystem m_disk{1 << 20};
};

TEST_F(FullDiskExport, EveryFormatKeepsTheOldPictureAndSaysSavingFailed) {
    Parse(ThreeGenes());
    Grab();
    ASSERT_TRUE(view->Picture().HasBitmap());
    const std::string old = OldBytes(3000);
    const char* const names[] = {"out.emf", "out.png", "out.jpg", "out.bmp"};
    for (const char* name : names) {
        WriteFileBytes(m_disk / name, old);
    }
    ASSERT_TRUE(m_disk.Fill());
    const std::set<std::string> before = m_disk.Names();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Emptied for each format, so that the exact comparison below sees this save's message
        // alone.
        host.messages.Clear();
        host.prompts.saveAnswers.push_back({QPath(m_disk / name), 1});
        // EMF has a save command of its own; the three bitmap formats share the other.
        if (std::string(name) == "out.emf") {
            view->OnSaveAsEmf();
        } else {
            view->OnSaveAsBitmap();
        }
        EXPECT_EQ(host.messages.Messages(),
                  std::vector<std::string>{"Saving image failure!\nNo space left on device"});
        EXPECT_TRUE(ReadFileBytes(m_disk / name) == old);
        EXPECT_EQ(m_disk.Names(), before);
    }
}

}  // namespace
}  // namespace qv::test
