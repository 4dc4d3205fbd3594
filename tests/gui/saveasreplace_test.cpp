#include "tests/gui/legendviewfixture.h"

#include <filesystem>

#include <QImageReader>

#include "tests/support/tempdir.h"

namespace qv::test {
namespace {

// The file dialog asks before it returns a name that exists; the export then appends an
// extension the dialog never saw, and the file under that name must be asked about too.
class SaveAsReplaceTest : public LegendViewTest {
protected:
    void SetUp() override {
        LegendViewTest::SetUp();
        Parse(ThreeGenes());
        Grab();
    }
    void Save(const std::string& typed, int filterIndex) {
        host.prompts.saveAnswers.push_back(
            {QString::fromStdString((dir / typed).string()), filterIndex});
        view->OnSaveAsBitmap();
    }
    bool IsPng(const std::filesystem::path& path) const {
        QImageReader reader(QString::fromStdString(path.string()));
        reader.setDecideFormatFromContent(true);
        return reader.format() == "png" && reader.size() == view->Picture().Bitmap().size();
    }

    TempDir dir;
};

TEST_F(SaveAsReplaceTest, AnsweringNoKeepsTheFileThatTheExtensionNames) {
    WriteFileBytes(dir / "gene.png", "old picture");
    host.prompts.replaceAnswers.push_back(false);
    Save("gene", 1);
    ASSERT_EQ(host.prompts.replaceAsked.size(), 1u);
    EXPECT_EQ(host.prompts.replaceAsked[0], QString::fromStdString((dir / "gene.png").string()));
    EXPECT_EQ(ReadFileBytes(dir / "gene.png"), "old picture");
    EXPECT_FALSE(std::filesystem::exists(dir / "gene"));
    EXPECT_TRUE(host.messages.Messages().empty());
}

TEST_F(SaveAsReplaceTest, AnsweringYesReplacesIt) {
    WriteFileBytes(dir / "gene.jpeg", "old picture");
    host.prompts.replaceAnswers.push_back(true);
    Save("gene", 2);
    EXPECT_EQ(host.prompts.replaceAsked.size(), 1u);
    EXPECT_NE(ReadFileBytes(dir / "gene.jpeg"), "old picture");
    EXPECT_TRUE(host.messages.Messages().empty());
}

// Nothing more is asked when the name is written as chosen (the dialog asked about it) or
// when the name with the extension is new.
TEST_F(SaveAsReplaceTest, NoSecondQuestionWhereTheDialogAskedOrNothingExists) {
    WriteFileBytes(dir / "asked.png", "old picture");
    Save("asked.png", 1);
    EXPECT_TRUE(IsPng(dir / "asked.png"));
    WriteFileBytes(dir / "fresh", "not a picture");
    Save("fresh", 1);
    EXPECT_TRUE(IsPng(dir / "fresh.png"));
    EXPECT_EQ(ReadFileBytes(dir / "fresh"), "not a picture");
    EXPECT_TRUE(host.prompts.replaceAsked.empty());
}

}  // namespace
}  // namespace qv::test
