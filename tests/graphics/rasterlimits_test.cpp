/*
 * Checks the limits on picture size that depend on the output format, and the message that
 * explains a refusal. A table drives the main test: each case gives a path, a size and how the
 * width grows with the zoom, and the test compares the full sentence, including the largest zoom
 * that would fit. The height stays the same at every zoom, so a picture that is too tall cannot be
 * helped by zooming out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QString>

#include "export/rasterlimits.h"

namespace qv::test {
namespace {

struct LimitCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    const char* path;
    std::int64_t width;
    std::int64_t height;
    std::int64_t widthPerPercent;  // the picture's width at a zoom: this times the percent
    const char* reason;            // nullptr: the picture fits
};

// For the BMP of 20,000 x 30,000, 4 bytes a pixel make 2,288.8 MB, shown rounded up as 2,289. At
// that height 512 MB holds 4,473 pixels a row, and at 200 pixels a percent this gives 22%. The
// tall BMP could be 223 pixels wide, which 7% would meet, so its answer relies on the zoom not
// going that low.
const LimitCase kCases[] = {
    {"PngHoldsAYeastGenome", "yeast.png", 800, 187000, 8, nullptr},
    {"PngInAnyCase", "yeast.PNG", 96000, 15000000, 960, nullptr},
    {"PngRowWiderThanAStrip", "huge.png", 85899520, 112, 858995,
     "85,899,520 x 112 pixels is more than a PNG picture may take here (8,388,608 pixels wide, "
     "one row of a strip); no zoom makes it fit. EMF, SVG and PDF have no such limit."},
    {"JpegTooTall", "yeast.jpg", 800, 187000, 8,
     "800 x 187,000 pixels is more than JPEG holds (65,500 pixels a side); no zoom makes it "
     "fit (the zoom changes only the width)."
     " PNG, TIFF, EMF, SVG and PDF have no such limit."},
    {"JpegTooWide", "wide.jpeg", 100000, 1000, 1000,
     "100,000 x 1,000 pixels is more than JPEG holds (65,500 pixels a side); it fits at 65% "
     "zoom or less."
     " PNG, TIFF, EMF, SVG and PDF have no such limit."},
    {"JpegAtItsLimit", "edge.JPG", 65500, 2000, 655, nullptr},
    {"BmpTooLargeForOneImage", "big.bmp", 20000, 30000, 200,
     "20,000 x 30,000 pixels (2,289 MB) is more than a BMP picture may take here (512 MB, "
     "made in one piece); it fits at 22% zoom or less. PNG, TIFF, EMF, SVG and PDF have no such "
     "limit."},
    {"BmpTallAtEveryZoom", "tall.bmp", 3000, 600000, 30,
     "3,000 x 600,000 pixels (6,867 MB) is more than a BMP picture may take here (512 MB, "
     "made in one piece); no zoom makes it fit."
     " PNG, TIFF, EMF, SVG and PDF have no such limit."},
    {"WebpSideLimit", "x.webp", 20000, 100, 200,
     "20,000 x 100 pixels is more than WEBP holds (16,383 pixels a side); it fits at 81% zoom "
     "or less."
     " PNG, TIFF, EMF, SVG and PDF have no such limit."},
    {"OtherFormatsOneImage", "x.gif", 12000, 12000, 120,
     "12,000 x 12,000 pixels (550 MB) is more than a GIF picture may take here (512 MB, made "
     "in one piece); it fits at 93% zoom or less."
     " PNG, TIFF, EMF, SVG and PDF have no such limit."},
};

class RasterLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(RasterLimitTest, SaysWhyAndWhatFits) {
    const LimitCase& c = GetParam();
    const qv::RasterLimit limit = qv::RasterLimitFor(QString::fromLatin1(c.path));
    const std::optional<std::string> reason = qv::RasterLimitReason(
        limit, c.width, c.height, [&c](int percent) { return c.widthPerPercent * percent; });
    if (c.reason == nullptr) {
        // The streamed text is evaluated only if the expectation fails, that is, when there is a
        // reason to read; an empty optional is not dereferenced.
        EXPECT_FALSE(reason.has_value()) << *reason;
        EXPECT_TRUE(qv::RasterFits(limit, c.width, c.height));
        return;
    }
    ASSERT_TRUE(reason.has_value());
    EXPECT_EQ(*reason, c.reason);
    EXPECT_EQ(qv::SavingImageFailure(reason), "Saving image failure!\n" + std::string(c.reason));
}

INSTANTIATE_TEST_SUITE_P(Cases, RasterLimitTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RasterLimit, TheFirstLineStandsAloneWithoutAReason) {
    EXPECT_EQ(qv::SavingImageFailure(std::nullopt), "Saving image failure!");
    EXPECT_EQ(qv::GroupedNumber(0), "0");
    EXPECT_EQ(qv::GroupedNumber(999), "999");
    EXPECT_EQ(qv::GroupedNumber(1000), "1,000");
    EXPECT_EQ(qv::GroupedNumber(2147483647), "2,147,483,647");
}

}  // namespace
}  // namespace qv::test
