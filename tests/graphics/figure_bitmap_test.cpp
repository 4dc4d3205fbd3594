/*
 * Renders the sample figure to bitmaps and saves it in several picture formats, checking its size,
 * its resolution and its likeness to the pane. RenderBitmap's results are compared in memory,
 * while SaveFigure writes into a temporary directory and the files are read back with Qt. The
 * unscaled figure counts as 96 dpi, so a scale is the resolution divided by 96.
 */
#include <gtest/gtest.h>

#include <cmath>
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

TEST(BitmapFigure, AtScaleOneWithoutAdditionsItIsThePanesPicture) {
    FigureSample sample;
    const QImage pane = sample.PaneBitmap();
    const QImage figure = qv::RenderBitmap(sample.Source(), 1.0, 96);
    ASSERT_FALSE(pane.isNull());
    // Both sides are converted to one format, since QImage's comparison also tells images of
    // different formats apart.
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
        // QImage's constructor would give a null image without a reason; the reader keeps the
        // error text for the message below.
        QImageReader reader(Q(path));
        const QImage read = reader.read();
        ASSERT_FALSE(read.isNull()) << c.file << ": " << reader.errorString().toStdString();
        const double scale = c.dpi / 96.0;
        // A partial pixel counts as a whole one: 101 units at 150 dpi make 157.8 and so 158
        // pixels.
        EXPECT_EQ(read.width(), static_cast<int>(std::ceil(size.cx * scale))) << c.file;
        EXPECT_EQ(read.height(), static_cast<int>(std::ceil(size.cy * scale))) << c.file;
        // Qt keeps whole dots per metre: 300 dpi becomes 11,811, which reads back as 299.9994,
        // hence the tolerance.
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
    // 3.125 is 300 / 96, a matching pair; 2.0 would be 192 dpi, but 300 is passed with it too.
    for (const double scale : {2.0, 3.125}) {
        const QImage big = qv::RenderBitmap(sample.Source(options), scale, 300);
        ASSERT_FALSE(big.isNull());
        // Brought back to the pane's size, its dark pixels lie where the pane's do.
        const QImage back = big.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(DarkPixelMismatch(one, back), 0.08) << scale;
        EXPECT_LT(WorstTileDarkPixelMismatch(one, back, 24), 0.3) << scale;
    }
}

TEST(BitmapFigure, TooLargeForOneBitmapFailsWithoutWriting) {
    FigureSample sample;
    TempDir dir;
    const fs::path path = dir / "huge.png";
    FigureRequest request;
    request.scale = 200.0;
    EXPECT_FALSE(qv::SaveFigure(sample.Source(), Q(path), request));
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace

}  // namespace qv::test
