/*
 * Checks figures drawn as bitmaps against the picture on the pane and against each other. At scale
 * 1 the figure must equal the pane exactly. Larger scales are compared after shrinking, and strips
 * drawn one by one must add up to the whole bitmap. Saved files are read back to confirm their
 * size and stored resolution, and a bitmap too large for its format must fail with a reason and
 * leave no file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>

#include <QImage>
#include <QImageReader>
#include <QString>

#include "export/figurefiles.h"
#include "tests/support/figuresample.h"
#include "tests/support/imagecompare.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;
using qv::FigureFormat;
using qv::FigureRequest;
using qv::RenderOptions;

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The pixels of `strip` that differ from rows top.. of `whole` by more than `tolerance` in a
// channel: their count and the first.
std::string DifferingPixels(const QImage& strip, const QImage& whole, int top, int tolerance) {
    int count = 0;
    std::string first;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const QRgb a = strip.pixel(x, y);
            // The strip's row y is row top + y of the whole picture. The caller must make sure
            // that the strip fits inside it.
            const QRgb b = whole.pixel(x, top + y);
            if (std::abs(qRed(a) - qRed(b)) > tolerance ||
                std::abs(qGreen(a) - qGreen(b)) > tolerance ||
                std::abs(qBlue(a) - qBlue(b)) > tolerance) {
                if (count++ == 0) {
                    first = " first at " + std::to_string(x) + "," + std::to_string(top + y);
                }
            }
        }
    }
    // Equal pictures give an empty text, so comparing with "" prints the count and the first place
    // when a test fails.
    return count == 0 ? std::string() : std::to_string(count) + " pixels" + first;
}

TEST(BitmapFigure, AtScaleOneWithoutAdditionsItIsThePanesPicture) {
    FigureSample sample;
    const QImage pane = sample.PaneBitmap();
    const QImage figure = qv::RenderBitmap(sample.Source(), 1.0, 96);
    // Two null images would compare equal, so an empty pane has to be ruled out first.
    ASSERT_FALSE(pane.isNull());
    // QImage equality also compares the pixel format, so both pictures are brought to the same
    // one.
    EXPECT_EQ(figure.convertToFormat(QImage::Format_RGB32),
              pane.convertToFormat(QImage::Format_RGB32));
}

TEST(BitmapFigure, WritesTheResolutionItWasDrawnAt) {
    FigureSample sample;
    TempDir dir;
    const qv::Size size = qv::FigureSizeOf(sample.Source());
    const struct {
        FigureFormat format;
        const char* file;
        int dpi;
    } cases[] = {
        {FigureFormat::Png, "f300.png", 300},  {FigureFormat::Tiff, "f300.tif", 300},
        {FigureFormat::Jpeg, "f300.jpg", 300}, {FigureFormat::Png, "f600.png", 600},
        {FigureFormat::Png, "f96.png", 96},    {FigureFormat::Bmp, "f150.bmp", 150},
    };
    for (const auto& c : cases) {
        const fs::path path = dir / c.file;
        ASSERT_TRUE(qv::SaveFigure(sample.Source(), Q(path), FigureRequest::AtDpi(c.format, c.dpi)))
            << c.file;
        KeepForLooking(path);
        QImageReader reader(Q(path));
        const QImage read = reader.read();
        ASSERT_FALSE(read.isNull()) << c.file << ": " << reader.errorString().toStdString();
        // The pane counts as 96 dots per inch, so 300 dpi means a scale of 3.125. Partial pixels
        // are rounded up: 101 pixels become 315.625 and then 316.
        const double scale = c.dpi / 96.0;
        EXPECT_EQ(read.width(), static_cast<int>(std::ceil(size.cx * scale))) << c.file;
        EXPECT_EQ(read.height(), static_cast<int>(std::ceil(size.cy * scale))) << c.file;
        // Qt gives the resolution in whole dots per metre, and 0.0254 turns that into dots per
        // inch. 300 dpi is about 11811 per metre, so the way back is not exact and needs a
        // tolerance.
        EXPECT_NEAR(read.dotsPerMeterX() * 0.0254, c.dpi, 1.0) << c.file;
        EXPECT_NEAR(read.dotsPerMeterY() * 0.0254, c.dpi, 1.0) << c.file;
    }
}

TEST(BitmapFigure, ScaledUpItIsTheSamePictureSharper) {
    FigureSample sample;
    RenderOptions options;
    options.legend = true;
    options.strandMarks = true;
    const QImage one = qv::RenderBitmap(sample.Source(options), 1.0, 96);
    for (const double scale : {2.0, 3.125}) {
        const QImage big = qv::RenderBitmap(sample.Source(options), scale, 300);
        ASSERT_FALSE(big.isNull());
        // Brought back to the pane's size, its dark pixels lie where the pane's do.
        const QImage back = big.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(DarkPixelMismatch(one, back), 0.08) << scale;
        // A small part that is missing or misplaced hardly changes the share over the whole
        // picture, but it stands out in its own tile.
        EXPECT_LT(WorstTileDarkPixelMismatch(one, back, 24), 0.3) << scale;
    }
}

TEST(BitmapFigure, StripsAreThePixelsOfTheWholeBitmap) {
    FigureSample sample;
    RenderOptions options;
    options.legend = true;
    options.strandMarks = true;
    options.fitNames = true;
    for (const double scale : {1.0, 3.125}) {
        const QImage whole = qv::RenderBitmap(sample.Source(options), scale, 300)
                                 .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(whole.isNull());
        // Strips of uneven heights, cut through rows, digits and the legend.
        int top = 0;
        // The first five strips take 220 rows, and the last takes whatever is left, up to 1000
        // rows.
        for (const int rows : {1, 7, 33, 50, 129, 1000}) {
            const int height = std::min(rows, whole.height() - top);
            if (height <= 0) {
                break;
            }
            const QImage strip = qv::RenderBitmapStrip(sample.Source(options), scale, top, height)
                                     .convertToFormat(QImage::Format_RGB32);
            // The sizes have to agree before the pixels are compared, because the comparison reads
            // the whole bitmap at the strip's coordinates.
            ASSERT_EQ(strip.size(), QSize(whole.width(), height)) << scale << " at " << top;
            // Scaled, the rasteriser's sub-pixel steps move a slanted edge's shade by a
            // level or three with the strip's offset; at scale 1 every pixel is the same.
            EXPECT_EQ(DifferingPixels(strip, whole, top, scale == 1.0 ? 0 : 4), "")
                << scale << " at " << top;
            top += height;
        }
        // Makes sure that the strips covered the bitmap to its last row, so no part went
        // uncompared.
        EXPECT_EQ(top, whole.height()) << scale;
    }
}

TEST(BitmapFigure, ABitmapTheFormatCannotHoldFailsWithItsReason) {
    FigureSample sample;
    TempDir dir;
    const fs::path path = dir / "huge.jpg";
    FigureRequest request;
    request.format = FigureFormat::Jpeg;
    // JPEG stores each side in 16 bits, at most 65535 pixels. At this scale a side of 328 pixels
    // would already need 65600.
    request.scale = 200.0;
    const std::optional<std::string> failure =
        qv::SaveFigureBitmap(sample.Source(), Q(path), request);
    ASSERT_TRUE(failure.has_value());
    // The first line is the general message and the detail follows it, so the mention of JPEG
    // checked next must come from the later lines.
    EXPECT_EQ(failure->substr(0, failure->find('\n')), "Saving image failure!");
    EXPECT_NE(failure->find("JPEG"), std::string::npos) << *failure;
    EXPECT_FALSE(fs::exists(path));
    // SaveFigure reports the same failure only as false, without the reason.
    EXPECT_FALSE(qv::SaveFigure(sample.Source(), Q(path), request));
}

}  // namespace

}  // namespace qv::test
