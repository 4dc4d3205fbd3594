/*
 * Checks the text side of drawing: stored bytes are decoded to a QString, a logical font with a
 * signed height is mapped to an installed font, and whole-pixel advances are summed into an
 * extent. Later tests compare the measurements of a bitmap surface with those of a metafile
 * recorder, and show that a tee passes calls to two surfaces while its answers come from the
 * first. The expected families are real fonts, so DejaVu and Liberation must be installed where
 * the tests run.
 */
#include <gtest/gtest.h>

#include <string>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>

#include "qtdrawing/emfrecorder.h"
#include "qtdrawing/fontmapper.h"
#include "qtdrawing/rastersurface.h"
#include "drawing/teesurface.h"
#include "qtdrawing/textdecoding.h"
#include "qtdrawing/textmeasurer.h"

namespace qv::test {

namespace {

using drawing::Font;
using drawing::FontMapper;

TEST(DecodeText, Utf8WhenValidElseLatin1) {
    struct Case {
        std::string bytes;
        QString text;
    };
    // The fallback takes the string as a whole: one bad sequence makes each byte a Latin-1
    // character, so the cut-short "ab\xC3" gives three characters. The last case passes its
    // length, 3, because a std::string built from the bare literal would stop at the NUL.
    const Case cases[] = {
        {"plain ASCII", QStringLiteral("plain ASCII")},
        {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},                   // UTF-8 e-acute
        {"caf\xE9", QString(QStringLiteral("caf")) + QChar(0xE9)},           // Latin-1 e-acute
        {"\xC0\xAF", QString(QChar(0xC0)) + QChar(0xAF)},                    // overlong: not UTF-8
        {"\xED\xA0\x80", QString(QChar(0xED)) + QChar(0xA0) + QChar(0x80)},  // a surrogate
        {"\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},         // outside the BMP
        {"ab\xC3", QStringLiteral("ab") + QChar(0xC3)},                      // cut short
        {std::string("a\0b", 3), QString(QChar('a')) + QChar(0) + QChar('b')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawing::DecodeText(c.bytes), c.text) << c.bytes;
    }
}

TEST(FontMapper, ProgramFacesMapToInstalledFaces) {
    struct Case {
        const char* face;
        QString family;
        bool fixedPitch;
    };
    const Case cases[] = {
        {"Fixedsys", QStringLiteral("DejaVu Sans Mono"), true},
        {"Arial", QStringLiteral("Liberation Sans"), false},
        {"Arial Black", QStringLiteral("DejaVu Sans"), false},
        {"System", QStringLiteral("DejaVu Sans"), false},
        {"Liberation Serif", QStringLiteral("Liberation Serif"), false},
    };
    for (const Case& c : cases) {
        const Font font = Font::FromPointSize(c.face, 120);
        EXPECT_EQ(FontMapper::RealFamily(font), c.family) << c.face;
        // QFontInfo describes the font Qt really matched, not the one requested, so a missing
        // fixed-pitch face shows up here even when the family name was mapped correctly.
        EXPECT_EQ(QFontInfo(FontMapper::ToQFont(font)).fixedPitch(), c.fixedPitch) << c.face;
    }
    // Arial Black is the heavy face whatever weight the logical font asks for.
    EXPECT_GE(QFontInfo(FontMapper::ToQFont(Font::FromPointSize("Arial Black", 65))).weight(),
              static_cast<int>(QFont::Bold));
    EXPECT_LE(QFontInfo(FontMapper::ToQFont(Font::FromPointSize("Arial", 75))).weight(),
              static_cast<int>(QFont::Normal));
}

TEST(FontMapper, NegativeHeightIsTheEmHeightPositiveTheCell) {
    // The point-size rule: 7.5 pt -> -10, 6.5 pt -> -8, 12 pt -> -16 at 96 dpi.
    EXPECT_EQ(Font::FromPointSize("Arial", 75).height, -10);
    // Sizes are tenths of a point and the division truncates: 65 * 96 / 720 = 8.67 gives 8, while
    // 120 * 96 / 720 is exactly 16.
    EXPECT_EQ(Font::FromPointSize("Arial Black", 65).height, -8);
    EXPECT_EQ(FontMapper::ToQFont(Font::FromPointSize("Fixedsys", 120)).pixelSize(), 16);

    // A positive height is a limit for ascent plus descent. The chosen size must fit it and the
    // next size up must not, which pins the result from both sides.
    for (const int cell : {10, 16, 23, 40}) {
        Font font{"Arial", cell};
        const int size = FontMapper::PixelSize(font);
        const QFontMetrics metrics(FontMapper::ToQFont(font));
        EXPECT_LE(metrics.ascent() + metrics.descent(), cell) << cell;
        // The minus sign makes this an em height, so the font gets size + 1 as its pixel size
        // without another search for a fitting cell.
        Font larger{"Arial", -(size + 1)};
        const QFontMetrics next(FontMapper::ToQFont(larger));
        EXPECT_GT(next.ascent() + next.descent(), cell) << "the largest size that fits " << cell;
    }
    // Absurd heights are capped instead of overflowing.
    EXPECT_GT(FontMapper::PixelSize(Font{"Arial", INT32_MIN}), 0);
}

TEST(FontMapper, DialogFontBecomesALogicalFontAtTheScreenResolution) {
    QFont chosen(QStringLiteral("Liberation Mono"));
    chosen.setPointSizeF(10.0);
    chosen.setWeight(QFont::Bold);
    chosen.setItalic(true);
    const Font font = FontMapper::FromQFont(chosen, 96);
    EXPECT_EQ(font.face, "Liberation Mono");
    EXPECT_EQ(font.height, -13);  // 96 * 100 / 720, truncated
    EXPECT_EQ(font.weight, 700);
    EXPECT_TRUE(font.italic);
    // Going back, 13 * 720 / 96 = 97.5 is cut to 97, so a 10 point choice does not survive the
    // round trip.
    EXPECT_EQ(font.TenthsOfPoint(), 97);  // the rule loses a little, as the platform's does

    QFont pixels(QStringLiteral("DejaVu Sans"));
    pixels.setPixelSize(21);
    // A QFont set in pixels has no point size, so its pixel size must become the em height
    // directly, without a resolution.
    EXPECT_EQ(FontMapper::FromQFont(pixels).height, -21);
}

TEST(TextMeasurer, ExtentIsTheSumOfWholePixelAdvances) {
    drawing::TextMeasurer measurer(Font::FromPointSize("Arial", 75));
    const QString text = drawing::DecodeText("Unit : kb");
    int sum = 0;
    for (const int advance : measurer.Advances(text)) {
        EXPECT_GE(advance, 0);
        sum += advance;
    }
    const Size extent = measurer.Extent("Unit : kb");
    EXPECT_EQ(extent.cx, sum);
    EXPECT_EQ(extent.cy, measurer.Metrics().height);
    EXPECT_EQ(measurer.Metrics().height, measurer.Metrics().ascent + measurer.Metrics().descent);
    EXPECT_EQ(measurer.Extent("").cx, 0);
    // A fixed-pitch face: 16 capital A are 16 times one.
    drawing::TextMeasurer fixed(Font::FromPointSize("Fixedsys", 120));
    // This holds only if advances are whole pixels; fractional ones rounded at the end could make
    // 16 letters differ from 16 times one.
    EXPECT_EQ(fixed.Extent("AAAAAAAAAAAAAAAA").cx, 16 * fixed.Extent("A").cx);
    // The second half of a pair adds nothing.
    const std::vector<int> pair = fixed.Advances(QString::fromUtf8("\xF0\x9F\x98\x80"));
    // Advances has one entry per UTF-16 unit, not per character. The ASSERT guards the index
    // below.
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[1], 0);
}

TEST(Measuring, RasterAndRecorderAgreeForEveryFace) {
    // One pixel is enough, since the surface is only measured and not drawn on.
    drawing::RasterSurface raster({1, 1});
    drawing::EmfRecorder recorder;
    for (const Font& font :
         {Font::System(), Font::FromPointSize("Fixedsys", 120), Font::FromPointSize("Arial", 75),
          Font::FromPointSize("Arial", 65), Font::FromPointSize("Arial Black", 45),
          Font{"Arial", 20, 700, true}}) {
        raster.SelectFont(font);
        recorder.SelectFont(font);
        const drawing::TextMetrics a = raster.GetTextMetrics();
        const drawing::TextMetrics b = recorder.GetTextMetrics();
        EXPECT_EQ(a.height, b.height) << font.face;
        EXPECT_EQ(a.ascent, b.ascent) << font.face;
        EXPECT_EQ(a.externalLeading, b.externalLeading) << font.face;
        EXPECT_EQ(raster.GetTextExtent("AAAAAAAAAAAAAA"), recorder.GetTextExtent("AAAAAAAAAAAAAA"))
            << font.face;
        EXPECT_EQ(raster.GetTextExtent("caf\xE9 0.1"), recorder.GetTextExtent("caf\xE9 0.1"))
            << font.face;
    }
}

TEST(TeeSurface, ForwardsToBothAndAnswersWithTheFirst) {
    drawing::RasterSurface first({30, 20});
    drawing::RasterSurface second({30, 20});
    // The second surface starts with another pen, alignment and font, so the old values returned
    // below reveal which surface answered.
    second.SelectPen(drawing::Pen::Solid(drawing::Rgb(1, 2, 3)));
    second.SetTextAlign(drawing::TA_BOTTOM);
    second.SelectFont(Font::FromPointSize("Fixedsys", 240));
    drawing::TeeSurface tee(first, second);
    EXPECT_EQ(tee.SelectPen(drawing::Pen::Solid(drawing::Rgb(255, 0, 0))),
              drawing::Pen::Solid(drawing::Rgb(0, 0, 0)));
    EXPECT_EQ(tee.SetTextAlign(drawing::TA_TOP), drawing::TA_TOP | drawing::TA_LEFT);
    EXPECT_EQ(tee.SelectFont(Font::FromPointSize("Arial", 75)), Font::System());
    EXPECT_EQ(tee.GetTextExtent("12"), first.GetTextExtent("12"));
    tee.SelectBrush(drawing::Brush::Solid(drawing::Rgb(0, 0, 255)));
    tee.Rectangle({2, 2, 10, 10});
    tee.MoveTo({12, 15});
    tee.LineTo({28, 15});
    tee.TextOut({12, 2}, "1");
    // Equal images also show that the selections reached the second surface and replaced its
    // differing state. The pixel check that follows rules out two blank images.
    EXPECT_EQ(first.Image(), second.Image());
    EXPECT_NE(first.Image().pixel(3, 3), qRgb(255, 255, 255));
}

}  // namespace

}  // namespace qv::test
