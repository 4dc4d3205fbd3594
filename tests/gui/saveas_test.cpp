/*
 * Tests saving the diagram pane as a metafile or as a bitmap. A test renders the pane, queues the
 * answer the file prompt will give, runs the save, and then checks the file, the messages and the
 * recorded request. The metafile is compared with a fresh recording of the same diagram, and the
 * bitmap with the picture cached by the pane. The answer must be queued before the save that uses
 * it.
 */
#include "tests/gui/legendviewfixture.h"

#include <filesystem>

#include <QImageReader>

#include "diagram/diagrampart.h"
#include "drawing/emfpicture.h"
#include "tests/support/tempdir.h"

namespace qv::test {
namespace {

QString PathOf(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The recording of the pane's diagram as it stands.
std::string RecordingBytes(CQuorvelDoc& doc, const CLegendView& view) {
    // Made from the view's own layout, settings and font, because a difference in one of them
    // could change the bytes that the saved file is compared with.
    const drawing::EmfPicture recording =
        DiagramPicture::Record(doc.m_GeneArray, view.Layout(), view.Settings(), *view.NameFont());
    const auto& bytes = recording.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

class SaveAsTest : public LegendViewTest {
protected:
    // Call this first in a test that ends with ExpectPictureUntouched, which compares with the key
    // stored here. A failed ASSERT leaves only this helper, not the test that called it.
    void Rendered() {
        Parse(ThreeGenes());
        Grab();
        ASSERT_TRUE(view->Picture().HasBitmap());
        // A QImage's cache key changes when its pixels are replaced or modified, so an equal key
        // later means the same picture, not merely a similar one.
        rendered = view->Picture().Bitmap().cacheKey();
    }
    // filterIndex counts the prompt's filters from 1.
    void Answer(const std::filesystem::path& path, int filterIndex = 1) {
        host.prompts.saveAnswers.push_back({PathOf(path), filterIndex});
    }
    // The save wrote from the cache: no render since, nor on the next paint.
    void ExpectPictureUntouched() {
        // Checked before Grab, since the paint could make an invalid picture valid again and hide
        // the loss.
        EXPECT_TRUE(view->IsPictureValid());
        Grab();
        EXPECT_EQ(view->Picture().Bitmap().cacheKey(), rendered);
    }

    TempDir dir;
    qint64 rendered = 0;
};

TEST_F(SaveAsTest, NothingRenderedSaysNoImageWithoutAskingForAName) {
    view->OnSaveAsEmf();
    view->OnSaveAsBitmap();
    // A parse that found no genes after a render releases the picture too.
    Rendered();
    // Emptying the array does not reach the view by itself; the update that follows does.
    doc.m_GeneArray.clear();
    doc.UpdateAllViews(nullptr);
    view->OnSaveAsEmf();
    view->OnSaveAsBitmap();
    // Two saves before the render and two after the genes went make four messages.
    EXPECT_EQ(host.messages.Messages(), std::vector<std::string>(4, "No image to save!"));
    EXPECT_TRUE(host.prompts.saveRequests.empty());
}

TEST_F(SaveAsTest, EmfWritesTheRecordingByteForByte) {
    Rendered();
    const auto target = dir / "diagram.emf";
    // One answer for each of the two saves. Both go to the same file, so the second overwrites the
    // first and must produce equal bytes.
    Answer(target);
    Answer(target);
    ASSERT_TRUE(CommandRouter::Execute({view}, ID_PLOT_SAVE_EMF));
    const std::string first = ReadFileBytes(target);
    view->OnSaveAsEmf();

    EXPECT_TRUE(host.messages.Messages().empty());
    EXPECT_EQ(first, RecordingBytes(doc, *view));
    EXPECT_EQ(ReadFileBytes(target), first);
    // The metafile header holds its signature after two 4-byte fields and two 16-byte rectangles:
    // 4 + 4 + 16 + 16 = 40.
    EXPECT_EQ(first.substr(40, 4), " EMF");
    ASSERT_EQ(host.prompts.saveRequests.size(), 2u);
    const UserPrompts::FileRequest& asked = host.prompts.saveRequests[0];
    EXPECT_EQ(asked.title, "Export gene structures image as metafile");
    EXPECT_EQ(asked.filters, QStringList({"Enhanced Metafiles (*.emf)", "All Files (*)"}));
    EXPECT_EQ(asked.selectedFilter, 1);
    EXPECT_EQ(asked.defaultSuffix, "emf");
    EXPECT_TRUE(asked.confirmOverwrite);
    ExpectPictureUntouched();
}

TEST_F(SaveAsTest, CancelledOrUnwritableSaves) {
    Rendered();
    // An empty answer stands for a cancelled prompt, which must give neither a message nor a file.
    host.prompts.saveAnswers.push_back({});
    view->OnSaveAsEmf();
    host.prompts.saveAnswers.push_back({});
    view->OnSaveAsBitmap();
    EXPECT_TRUE(host.messages.Messages().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    // The folder "missing" is not created, so the file cannot be opened for writing.
    Answer(dir / "missing" / "diagram.emf");
    view->OnSaveAsEmf();
    Answer(dir / "missing" / "diagram.png");
    view->OnSaveAsBitmap();
    // The system's reason on the second line.
    EXPECT_EQ(host.messages.Messages(),
              std::vector<std::string>(2, "Saving image failure!\nNo such file or directory"));
    ExpectPictureUntouched();
}

// The chosen name, the filter selected at the end, and what the export makes of them.
struct RasterCase {
    const char* name;
    const char* chosen;
    // Counted from 1: PNG, JPEG, BMP, all files.
    int filterIndex;
    const char* written;  // empty: nothing written, "Saving image failure!"
    const char* format;   // as the image reader names it
};

// A known lower-case extension wins over the filter: "gene.jpg" under the PNG filter is written as
// JPEG. Otherwise the filter's extension is appended, so "gene.Png" becomes "gene.Png.png". Under
// "All Files" the name is left alone and its extension must name a format, here in either case:
// "gene.BMP" works, "gene" fails.
const RasterCase kRasterCases[] = {
    {"PngFilterAppends", "gene", 1, "gene.png", "png"},
    {"KnownExtensionStays", "gene.jpg", 1, "gene.jpg", "jpeg"},
    {"MixedCaseIsNotKnown", "gene.Png", 1, "gene.Png.png", "png"},
    {"OtherExtensionGetsPng", "gene.txt", 1, "gene.txt.png", "png"},
    {"JpegFilterAppends", "gene", 2, "gene.jpeg", "jpeg"},
    {"BmpFilterAppends", "gene", 3, "gene.bmp", "bmp"},
    {"AllFilesKeepsTheName", "gene.BMP", 4, "gene.BMP", "bmp"},
    {"AllFilesWithoutExtensionFails", "gene", 4, "", ""},
};

class RasterSaveTest : public SaveAsTest, public ::testing::WithParamInterface<RasterCase> {};

TEST_P(RasterSaveTest, WritesTheCachedBitmap) {
    const RasterCase& c = GetParam();
    Rendered();
    Answer(dir / c.chosen, c.filterIndex);
    view->OnSaveAsBitmap();

    ASSERT_EQ(host.prompts.saveRequests.size(), 1u);
    const UserPrompts::FileRequest& asked = host.prompts.saveRequests[0];
    EXPECT_EQ(asked.title, "Export gene structures image as bitmap");
    EXPECT_EQ(asked.filters, QStringList({"PNG Files (*.png)", "JPEG Files (*.jpeg)",
                                          "Bitmap Files (*.bmp)", "All Files (*)"}));
    EXPECT_EQ(asked.selectedFilter, 1);
    EXPECT_TRUE(asked.defaultSuffix.isEmpty());
    EXPECT_TRUE(asked.confirmOverwrite);

    // The failing case has no second line with a reason, unlike a file that cannot be opened, and
    // must leave the folder empty.
    if (*c.written == '\0') {
        EXPECT_EQ(host.messages.Messages(), std::vector<std::string>{"Saving image failure!"});
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
        ExpectPictureUntouched();
        return;
    }
    EXPECT_TRUE(host.messages.Messages().empty());
    const auto written = dir / c.written;
    ASSERT_TRUE(std::filesystem::exists(written));
    // Exactly one entry, so nothing was left under the chosen name beside the one with the
    // extension.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
    QImageReader reader(PathOf(written));
    // Judge by the bytes, not the extension, so that PNG data in "gene.jpg" would be noticed.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), QByteArray(c.format));
    // Readers may return different pixel formats; both sides are brought to RGB32 before they are
    // compared.
    const QImage saved = reader.read().convertToFormat(QImage::Format_RGB32);
    const QImage& bitmap = view->Picture().Bitmap();
    ASSERT_EQ(saved.size(), bitmap.size());
    if (std::string(c.format) != "jpeg") {  // lossless formats give the picture back exactly
        EXPECT_EQ(saved, bitmap.convertToFormat(QImage::Format_RGB32));
    }
    ExpectPictureUntouched();
}

// The case's name becomes part of the test's name, so it may hold only letters and digits and must
// be unique.
INSTANTIATE_TEST_SUITE_P(Names, RasterSaveTest, ::testing::ValuesIn(kRasterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The hover inversion is on the window only: the files show the picture without it.
TEST_F(SaveAsTest, SavedPicturesCarryNoHoverInversion) {
    Rendered();
    const Rect exon = view->Boxes().Exon(0, 0);
    MoveTo(ToViewport(exon.left + 1, exon.top + 1));
    // Without an active highlight the colour check below would pass without proving anything.
    ASSERT_EQ(view->Highlight(), exon);
    Answer(dir / "hover.png");
    view->OnSaveAsBitmap();
    const QImage saved(PathOf(dir / "hover.png"));
    EXPECT_EQ(saved.pixelColor(exon.left + 1, exon.top + 1), QColor(0, 132, 0));
}

// Too large for one bitmap: PNG is written strip by strip from the drawing, a format that
// cannot hold the picture says why, and the metafile is recorded when asked.
TEST_F(SaveAsTest, LargeDocumentSavesAsPngAndEmf) {
    Parse(ManyGenes(20000));
    Grab();
    ASSERT_FALSE(view->Picture().HasBitmap());
    Answer(dir / "large", 1);
    view->OnSaveAsBitmap();
    EXPECT_TRUE(host.messages.Messages().empty());
    QImageReader reader(PathOf(dir / "large.png"));
    // Zero lifts Qt's limit on the memory for one image, which could otherwise refuse a picture of
    // this size.
    reader.setAllocationLimit(0);
    const QImage saved = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), QSize(view->ScrollSize().cx, view->ScrollSize().cy));
    // The last rows as the pane paints them.
    const int height = view->ScrollSize().cy;
    // Only the last 200 rows are rendered for comparison; a strip lost or shifted on the way down
    // would show there.
    const QImage bottom =
        RenderDiagramPart(doc.m_GeneArray, view->Layout(), view->Settings(), *view->NameFont(),
                          Rect{0, height - 200, view->ScrollSize().cx, height});
    EXPECT_TRUE(saved.copy(0, height - 200, saved.width(), 200) == bottom);

    // The extension chooses JPEG although the PNG filter is selected.
    Answer(dir / "large.jpg", 1);
    view->OnSaveAsBitmap();
    ASSERT_EQ(host.messages.Messages().size(), 1u);
    // rfind from position 0 finds the text only at the very start, so this is a prefix test: the
    // reason must begin with the picture's width.
    EXPECT_EQ(host.messages.Messages()[0].rfind(
                  "Saving image failure!\n" + std::to_string(saved.width()) + " x ", 0),
              0u)
        << host.messages.Messages()[0];
    EXPECT_FALSE(std::filesystem::exists(dir / "large.jpg"));

    Answer(dir / "large.emf");
    view->OnSaveAsEmf();
    // Still the one message from the JPEG attempt: the metafile save added none.
    EXPECT_EQ(host.messages.Messages().size(), 1u);
    EXPECT_EQ(ReadFileBytes(dir / "large.emf"), RecordingBytes(doc, *view));
}

}  // namespace
}  // namespace qv::test
