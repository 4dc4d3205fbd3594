// Exporting a diagram of huge coordinates from the window: its recording is too large to have
// been kept, so the metafile is recorded again into the file, with a progress box that can
// stop it.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include <QProgressDialog>
#include <QSettings>
#include <QTimer>

#include "tests/gui/legendviewfixture.h"
#include "tests/support/diagramgenes.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {
namespace {

QString QPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

std::set<std::string> Names(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class HugeExport : public LegendViewTest {
protected:
    void ParseSpan(int lastEnd) {
        Parse({MakeGene("huge", {100, lastEnd - 200}, {100})});
        Grab();
        ASSERT_TRUE(view->Picture().IsRendered());
        ASSERT_FALSE(view->Picture().HasBitmap());
    }
    TempDir dir;
};

TEST_F(HugeExport, CancelInTheProgressBoxStopsItAndKeepsTheOldFile) {
    ParseSpan(2147483000);
    WriteFileBytes(dir / "out.emf", "old picture");
    host.prompts.saveAnswers.push_back({QPath(dir / "out.emf"), 1});
    // Pressed as soon as the box shows.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            box->cancel();
        }
    });
    poll.start(20);
    view->OnSaveAsEmf();
    poll.stop();
    EXPECT_TRUE(seen);
    EXPECT_EQ(host.messages.Messages(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(dir / "out.emf"), "old picture");
    EXPECT_EQ(Names(dir), std::set<std::string>{"out.emf"});
}

// A bitmap taller than image programs take by default: asked about first; then written
// behind the progress box, whose Cancel leaves the old file as it was and nothing beside it.
TEST_F(HugeExport, AVeryLargeBitmapIsAskedAboutAndItsSaveCanBeCancelled) {
    Parse(ManyGenes(20000));
    Grab();
    ASSERT_TRUE(view->Picture().IsRendered());
    ASSERT_GT(view->Picture().Height(), 16384);
    WriteFileBytes(dir / "out.png", "old picture");

    host.prompts.saveAnswers.push_back({QPath(dir / "out.png"), 1});
    host.prompts.yesNoAnswers.push_back(false);
    view->OnSaveAsBitmap();
    ASSERT_EQ(host.prompts.yesNoAsked.size(), 1u);
    const QString& question = host.prompts.yesNoAsked[0];
    EXPECT_TRUE(question.contains(QStringLiteral("%1 x %2 pixels")
                                      .arg(view->Picture().Width())
                                      .arg(view->Picture().Height())))
        << question.toStdString();
    EXPECT_TRUE(question.contains("16,384")) << question.toStdString();
    EXPECT_EQ(ReadFileBytes(dir / "out.png"), "old picture");

    host.prompts.saveAnswers.push_back({QPath(dir / "out.png"), 1});
    host.prompts.yesNoAnswers.push_back(true);
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            box->cancel();
        }
    });
    poll.start(20);
    view->OnSaveAsBitmap();
    poll.stop();
    EXPECT_TRUE(seen);
    EXPECT_EQ(host.messages.Messages(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(dir / "out.png"), "old picture");
    EXPECT_EQ(Names(dir), std::set<std::string>{"out.png"});
}

// The figure's bitmap at its resolution is asked about the same way; No writes nothing.
TEST_F(HugeExport, AVeryLargeFigureBitmapIsAskedAbout) {
    const TempDir settings;  // the figure's first-run choices, whatever this machine keeps
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QPath(settings.Path()));
    Parse(ManyGenes(2000));
    Grab();
    host.prompts.modalHooks.push_back(ScriptedUserPrompts::Accept());  // a 300-dpi PNG
    host.prompts.saveAnswers.push_back({QPath(dir / "figure.png"), 1});
    host.prompts.yesNoAnswers.push_back(false);
    view->OnExportFigure();
    ASSERT_EQ(host.prompts.yesNoAsked.size(), 1u);
    EXPECT_TRUE(host.prompts.yesNoAsked[0].contains("Pillow"))
        << host.prompts.yesNoAsked[0].toStdString();
    EXPECT_TRUE(Names(dir).empty());
}

TEST_F(HugeExport, TheFileIsTheMetafileTheCommandLineWrites) {
    // 300,000 ruler units: a recording of some 100 MB, more than the pane keeps.
    ParseSpan(300000000);
    host.prompts.saveAnswers.push_back({QPath(dir / "window.emf"), 1});
    view->OnSaveAsEmf();
    EXPECT_EQ(host.messages.Messages(), std::vector<std::string>{});

    WriteFileBytes(dir / "huge.txt", ">huge\njoin(1..100,201..300000000)\n");
    const std::string command = "QT_QPA_PLATFORM= DISPLAY= '" + QuorvelExe().string() +
                                "' --export '" + (dir / "cli.emf").string() + "' '" +
                                (dir / "huge.txt").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string window = ReadFileBytes(dir / "window.emf");
    EXPECT_GT(window.size(), std::size_t{64} << 20);  // more than is worth holding in memory
    EXPECT_TRUE(window == ReadFileBytes(dir / "cli.emf"));
}

}  // namespace
}  // namespace qv::test
