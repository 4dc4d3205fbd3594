// Exporting a diagram of huge coordinates from the window: its recording is too large to have
// been kept, so the metafile is recorded again into the file, with a progress box that can
// stop it.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include <QPrinter>
#include <QProgressDialog>
#include <QSettings>
#include <QTimer>

#include "diagramview/figurechoices.h"
#include "tests/gui/legendviewfixture.h"
#include "tests/support/cancelprogress.h"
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

// Every kind of figure runs behind the progress box (shown at once here); Cancel leaves the
// old file as it was and nothing beside it, and says nothing. A bitmap that large is asked
// about first, at paper size too.
TEST_F(HugeExport, EveryFigureExportCanBeCancelledAndKeepsTheOldFile) {
    const TempDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QPath(settings.Path()));
    Parse(ManyGenes(20000));
    Grab();
    struct Case {
        FigureFormat format;
        int widthMm;  // 0: the diagram's own size
        int page;     // 1: A4 pages
        bool asked;   // the size warning
    };
    const Case cases[] = {
        {FigureFormat::Svg, 0, 0, false}, {FigureFormat::Pdf, 0, 0, false},
        {FigureFormat::Emf, 0, 0, false}, {FigureFormat::Png, 0, 0, true},
        {FigureFormat::Tiff, 0, 0, true}, {FigureFormat::Svg, 180, 0, false},
        {FigureFormat::Pdf, 0, 1, false}, {FigureFormat::Png, 180, 0, true},
    };
    for (const Case& c : cases) {
        const std::string name = "figure." + FigureExtension(c.format).toStdString();
        SCOPED_TRACE(name + " " + std::to_string(c.widthMm) + " mm, page " +
                     std::to_string(c.page));
        FigureChoices choices;
        choices.format = c.format;
        choices.dpi = 96;
        choices.widthMm = c.widthMm;
        choices.page = c.page;
        QSettings store(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
        choices.Save(store);
        WriteFileBytes(dir / name, "old figure");
        host.prompts.modalHooks.push_back(ScriptedUserPrompts::Accept());
        host.prompts.saveAnswers.push_back({QPath(dir / name), 1});
        host.prompts.yesNoAsked.clear();
        if (c.asked) {
            host.prompts.yesNoAnswers.push_back(true);
        }
        CancelProgressBox cancel;
        view->OnExportFigure();
        EXPECT_EQ(cancel.Take(), 1);
        EXPECT_EQ(host.prompts.yesNoAsked.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(host.messages.Messages(), std::vector<std::string>{});
        EXPECT_TRUE(ReadFileBytes(dir / name) == "old figure");  // not a figure's megabytes
        EXPECT_EQ(Names(dir), std::set<std::string>{name});
        std::filesystem::remove(dir / name);
    }
}

// Printing to a file the same: Cancel drops what was printed and keeps the old file.
TEST_F(HugeExport, PrintingToAFileCanBeCancelledAndKeepsTheOldFile) {
    Parse(ManyGenes(20000));
    Grab();
    WriteFileBytes(dir / "printed.pdf", "old print");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QPath(dir / "printed.pdf"));
    CancelProgressBox cancel;
    EXPECT_FALSE(view->PrintTo(printer));
    EXPECT_EQ(cancel.Take(), 1);
    EXPECT_TRUE(ReadFileBytes(dir / "printed.pdf") == "old print");
    EXPECT_EQ(Names(dir), std::set<std::string>{"printed.pdf"});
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
