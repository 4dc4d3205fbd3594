/*
 * Checks how an export path gets its extension and what the save functions leave on disk. The path
 * cases are plain string comparisons, while the save cases write into a temporary folder and read
 * the result back. A raster save takes its format from the extension, whereas a metafile save
 * writes the same bytes under any name. Failed saves must return false and leave an existing
 * file's contents unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include "drawing/emfpicture.h"
#include "export/picturefiles.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Counts direct entries only: a subfolder adds one, whatever it holds.
std::size_t EntriesIn(const fs::path& dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) {
        ++count;
    }
    return count;
}

// The green line covers x 3 to 19 on row 5, so (10, 5) is green and (10, 6) is white; the format
// test reads back exactly these two pixels. The fill is needed because a new QImage starts with
// uninitialized pixels.
QImage TestImage() {
    QImage image(37, 21, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 3; x < 20; ++x) {
        image.setPixel(x, 5, qRgb(0, 132, 0));
    }
    return image;
}

// A known extension is kept, whatever the filter, if it is all lower or all upper case. Mixed case
// counts as unknown, so "gene.Png" with filter 1 becomes "gene.Png.png". Filters 0 and 4 append
// nothing.
TEST(RasterExportPath, AppendsByFilterUnlessTheExtensionIsKnownWithItsCase) {
    const struct {
        const char* chosen;
        int filter;
        const char* result;
    } cases[] = {
        {"/d/gene", 1, "/d/gene.png"},
        {"/d/gene.jpg", 1, "/d/gene.jpg"},
        {"/d/gene.Png", 1, "/d/gene.Png.png"},
        {"/d/gene.txt", 1, "/d/gene.txt.png"},
        {"/d/gene", 2, "/d/gene.jpeg"},
        {"/d/gene", 3, "/d/gene.bmp"},
        {"/d/gene", 4, "/d/gene"},
        {"/d/gene.gif", 4, "/d/gene.gif"},
        {"/d/gene", 0, "/d/gene"},
        {"/d/gene.PNG", 3, "/d/gene.PNG"},
        {"/d/gene.JPEG", 1, "/d/gene.JPEG"},
        {"/d/gene.JPG", 3, "/d/gene.JPG"},
        {"/d/gene.BMP", 2, "/d/gene.BMP"},
        {"/d/gene.jpeg", 3, "/d/gene.jpeg"},
        {"/d/gene.bMp", 3, "/d/gene.bMp.bmp"},
        {"/d/gene.", 2, "/d/gene..jpeg"},
        // Only the file name's dot counts, not one in a folder name.
        {"/d.png/gene", 1, "/d.png/gene.png"},
        {"/d/archive.png.old", 1, "/d/archive.png.old.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RasterExportPath(QString::fromUtf8(c.chosen), c.filter),
                  QString::fromUtf8(c.result))
            << c.chosen << " filter " << c.filter;
    }
}

TEST(SaveRaster, FormatFollowsTheExtensionWithoutRegardToCase) {
    TempDir dir;
    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"a.png", "png"}, {"b.PNG", "png"}, {"c.jpg", "jpeg"},  {"d.JPeG", "jpeg"},
                 {"e.bmp", "bmp"}, {"f.Bmp", "bmp"}, {"g.tiff", "tiff"}, {"h.jpeg", "jpeg"}};
    const QImage image = TestImage();
    for (const auto& c : cases) {
        const QString path = Q(dir / c.name);
        ASSERT_TRUE(SaveRaster(image, path)) << c.name;
        QImageReader reader(path);
        // Makes the reader go by the file's bytes and ignore its name; otherwise the extension
        // under test could influence the answer.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        const QImage back = reader.read();
        ASSERT_EQ(back.size(), image.size()) << c.name;
        // JPEG is lossy, so only its size is checked; the other formats must return the exact
        // colors.
        if (std::string(c.format) != "jpeg") {
            EXPECT_EQ(back.pixel(10, 5), qRgb(0, 132, 0)) << c.name;
            EXPECT_EQ(back.pixel(10, 6), qRgb(255, 255, 255)) << c.name;
        }
    }
}

TEST(SaveRaster, FailsWithoutAnEncoderOrWithoutAFileAndLeavesFilesAlone) {
    TempDir dir;
    const QImage image = TestImage();
    for (const char* name : {"gene", "gene.txt", "gene.emf", "gene.", "gene.gif"}) {
        EXPECT_FALSE(SaveRaster(image, Q(dir / name))) << name;
    }
    EXPECT_FALSE(SaveRaster(image, Q(dir / "missing-folder" / "x.png")));
    EXPECT_FALSE(SaveRaster(image, QString()));
    // A folder already holding the target name must make the save fail and must survive it.
    fs::create_directory(dir / "folder.png");
    EXPECT_FALSE(SaveRaster(image, Q(dir / "folder.png")));
    EXPECT_TRUE(fs::is_directory(dir / "folder.png"));

    // A write that fails leaves the existing file as it was, and no stray file beside it.
    WriteFileBytes(dir / "keep.png", "old picture");
    // Counted after the earlier failures, so the comparison below concerns only the save of the
    // null image, which has nothing to encode although its path is good.
    const std::size_t before = EntriesIn(dir.Path());
    EXPECT_FALSE(SaveRaster(QImage(), Q(dir / "keep.png")));
    EXPECT_EQ(ReadFileBytes(dir / "keep.png"), "old picture");
    EXPECT_EQ(EntriesIn(dir.Path()), before);
    // A write that works replaces it.
    EXPECT_TRUE(SaveRaster(image, Q(dir / "keep.png")));
    EXPECT_EQ(QImage(Q(dir / "keep.png")).size(), image.size());
}

TEST(SaveEmf, WritesTheRecordingByteForByte) {
    TempDir dir;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        // The cast keeps the value modulo 256, so i = 37 gives 259 - 256 = 3. As 7 is odd, 1000
        // steps pass through every byte value.
        bytes.push_back(static_cast<std::uint8_t>(i * 7));
    }
    // A zero byte would cut the data short if it were handled as a C string, and line-ending bytes
    // would change under text-mode translation.
    bytes[10] = 0;
    bytes[11] = '\n';
    bytes[12] = '\r';
    const drawing::EmfPicture picture(bytes);
    const fs::path path = dir / "gene.emf";
    ASSERT_TRUE(SaveEmf(picture, Q(path)));
    EXPECT_EQ(ReadFileBytes(path), std::string(bytes.begin(), bytes.end()));
    // Twice to the same name: the same file. Any name: still the metafile's bytes.
    ASSERT_TRUE(SaveEmf(picture, Q(path)));
    EXPECT_EQ(ReadFileBytes(path), std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(SaveEmf(picture, Q(dir / "gene.png")));
    EXPECT_EQ(ReadFileBytes(dir / "gene.png"), std::string(bytes.begin(), bytes.end()));

    EXPECT_FALSE(SaveEmf(picture, Q(dir / "missing-folder" / "x.emf")));
    EXPECT_FALSE(SaveEmf(picture, QString()));
    WriteFileBytes(dir / "old.emf", "old");
    // An empty picture is refused before the old file is lost, so its three bytes must still be
    // there.
    EXPECT_FALSE(SaveEmf(drawing::EmfPicture{}, Q(dir / "old.emf")));
    EXPECT_EQ(ReadFileBytes(dir / "old.emf"), "old");
}

}  // namespace

}  // namespace qv::test
