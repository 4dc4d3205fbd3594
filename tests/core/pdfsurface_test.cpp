#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

#include "drawing/tabletextmeasure.h"
#include "pdf/pdfsurface.h"

namespace qv::test {

namespace {

using drawing::Rgb;
using pdf::PageGeometry;
using pdf::PdfSurface;

std::string Inflated(const std::string& data) {
    std::string out(data.size() * 20 + 1024, '\0');
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size())),
        Z_OK);
    out.resize(size);
    return out;
}

// The streams of a document in the order written, inflated where deflated.
std::vector<std::string> Streams(const std::string& pdf) {
    std::vector<std::string> streams;
    const std::regex head("/Length ([0-9]+)>>\nstream\n");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), head); it != std::sregex_iterator();
         ++it) {
        const std::size_t at = static_cast<std::size_t>(it->position() + it->length());
        const std::string data = pdf.substr(at, std::stoul((*it)[1]));
        const std::string dictionary =
            pdf.substr(pdf.rfind("<<", it->position()),
                       static_cast<std::size_t>(it->position()) - pdf.rfind("<<", it->position()));
        streams.push_back(dictionary.find("/FlateDecode") != std::string::npos ? Inflated(data)
                                                                               : data);
    }
    return streams;
}

TEST(PdfSurface, PagesOfExactSizesWithAWholeCrossReference) {
    PdfSurface surface;
    constexpr double kA4Width = 210 / 25.4 * 72;
    constexpr double kA4Height = 297 / 25.4 * 72;
    for (int page = 0; page < 2; ++page) {
        surface.BeginPage(PageGeometry{kA4Width, kA4Height, 0.1, 28.35, 28.35});
        surface.SelectBrush(drawing::Brush::Solid(Rgb(255, 0, 0)));
        surface.SelectPen(drawing::Pen::Null());
        surface.Rectangle(Rect{10, 20, 110, 70});
        surface.TextOut(Point{5, 5}, "page");
    }
    const std::string pdf = surface.Document();
    ASSERT_EQ(surface.Failure(), "");
    ASSERT_TRUE(pdf.starts_with("%PDF-1.4\n"));
    EXPECT_NE(pdf.find("/Type /Pages /Count 2 "), std::string::npos);
    // Not rounded to whole points.
    std::size_t boxes = 0;
    for (std::size_t at = pdf.find("/MediaBox [0 0 595.2756 841.8898]"); at != std::string::npos;
         at = pdf.find("/MediaBox [0 0 595.2756 841.8898]", at + 1)) {
        ++boxes;
    }
    EXPECT_EQ(boxes, 2u);
    // Every object is where the cross-reference table says, and it is where startxref says.
    const std::size_t start = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
    ASSERT_EQ(pdf.compare(start, 5, "xref\n"), 0);
    int count = 0;
    ASSERT_EQ(std::sscanf(pdf.c_str() + start, "xref\n0 %d", &count), 1);
    ASSERT_GT(count, 8);
    const std::size_t entries = pdf.find('\n', start + 5) + 1;
    for (int object = 1; object < count; ++object) {
        const std::string entry = pdf.substr(entries + 20 * static_cast<std::size_t>(object), 20);
        ASSERT_EQ(entry.substr(10), " 00000 n \n") << object;
        const std::size_t offset = std::stoul(entry.substr(0, 10));
        EXPECT_EQ(pdf.compare(offset, std::to_string(object).size() + 6,
                              std::to_string(object) + " 0 obj"),
                  0)
            << object;
    }
    // The pixel grid at a tenth of a point, y downward from the margin's corner, and the box
    // drawn in it one pixel short on the right and bottom, as a filled box without an outline.
    const std::vector<std::string> streams = Streams(pdf);
    ASSERT_GE(streams.size(), 2u);
    EXPECT_TRUE(streams[0].starts_with("0.1 0 0 -0.1 28.35 813.539764 cm\n")) << streams[0];
    EXPECT_NE(streams[0].find("1 0 0 rg\n10 20 99 49 re f\n"), std::string::npos) << streams[0];
}

// Readers place each glyph after the one before it at the font's width (the W array) plus the
// TJ shift; that must be where the measure put it, whatever the characters.
TEST(PdfSurface, GlyphsLandAtTheMeasuresAdvances) {
    const std::string text = "AVAWay, To.\x01\xc3\xa9\xf0\x9f\x98\x80Z";  // a control, é, U+1F600
    PdfSurface surface;
    surface.BeginPage(PageGeometry{500, 100, 0.75, 0, 0});
    const drawing::Font font = drawing::Font::FromPointSize("Arial", 120);
    surface.SelectFont(font);
    surface.SetBkMode(drawing::BkMode::Transparent);
    surface.TextOut(Point{100, 40}, text);
    const std::string pdf = surface.Document();
    ASSERT_EQ(surface.Failure(), "");
    const std::vector<std::string> streams = Streams(pdf);
    ASSERT_FALSE(streams.empty());
    std::smatch match;
    ASSERT_TRUE(std::regex_search(streams[0], match,
                                  std::regex("BT /F0 ([0-9]+) Tf 1 0 0 -1 ([0-9]+) ([0-9]+) Tm "
                                             "\\[([^\\]]*)\\] TJ ET")))
        << streams[0];
    const int size = std::stoi(match[1]);
    const double x = std::stod(match[2]);
    // The widths of numbers 1, 2, ...
    std::smatch widths;
    ASSERT_TRUE(std::regex_search(pdf, widths, std::regex("/W \\[1 \\[([0-9 \n]+)\\]\\]")));
    std::vector<int> w;
    {
        std::istringstream in(widths[1].str());
        for (int v; in >> v;) {
            w.push_back(v);
        }
    }
    // The glyph positions as a reader finds them.
    std::vector<double> positions;
    double pen = x;
    const std::string array = match[4];
    for (std::size_t i = 0; i < array.size();) {
        if (array[i] == '<') {
            const std::size_t end = array.find('>', i);
            for (std::size_t j = i + 1; j + 4 <= end; j += 4) {
                const int number = std::stoi(array.substr(j, 4), nullptr, 16);
                ASSERT_GE(number, 1);
                ASSERT_LE(number, static_cast<int>(w.size()));
                positions.push_back(pen);
                pen += w[static_cast<std::size_t>(number) - 1] * size / 1000.0;
            }
            i = end + 1;
        } else {
            std::size_t used = 0;
            pen -= std::stod(array.substr(i), &used) * size / 1000.0;
            i += used;
        }
    }
    // Where the measure puts them: the control character takes its advance but no glyph, the
    // pair of halves is one glyph.
    drawing::TableTextMeasure measure;
    measure.SetFont(font);
    drawing::TextRun run;
    measure.Lay(text, Point{100, 40}, drawing::TA_LEFT | drawing::TA_TOP, run);
    std::vector<double> expected;
    std::int64_t at = run.left;
    for (std::size_t i = 0; i < run.units.size(); ++i) {
        const bool low = run.units[i] >= 0xdc00 && run.units[i] <= 0xdfff;
        if (run.units[i] >= 0x20 && !low) {
            expected.push_back(static_cast<double>(at));
        }
        at += run.advances[i];
    }
    ASSERT_EQ(positions.size(), expected.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_NEAR(positions[i], expected[i], 0.01) << i;
    }
    // Each character once in the Unicode map, the emoji as its UTF-16 pair.
    const std::string unicode = streams.back();
    EXPECT_NE(unicode.find("<0001> <0041>"), std::string::npos) << unicode;
    EXPECT_NE(unicode.find("<D83DDE00>"), std::string::npos) << unicode;
    EXPECT_NE(unicode.find("<00E9>"), std::string::npos) << unicode;
}

TEST(PdfSurface, AClipOnlyForTextPastItsBoxAndNothingForTheHighlight) {
    PdfSurface surface;
    surface.BeginPage(PageGeometry{300, 100, 0.75, 0, 0});
    surface.SetBkMode(drawing::BkMode::Transparent);
    surface.ExtTextOutClipped(Point{0, 0}, Rect{0, 0, 400, 50}, "fits");
    surface.ExtTextOutClipped(Point{0, 60}, Rect{0, 60, 20, 100}, "much too long for its box");
    surface.SetMixMode(drawing::MixMode::Not);
    surface.Rectangle(Rect{0, 0, 50, 50});
    surface.MoveTo(Point{0, 0});
    surface.LineTo(Point{50, 50});
    const std::string pdf = surface.Document();
    const std::vector<std::string> streams = Streams(pdf);
    ASSERT_FALSE(streams.empty());
    const std::string& page = streams[0];
    EXPECT_EQ(std::count(page.begin(), page.end(), 'q'), 1) << page;
    EXPECT_NE(page.find("q 0 60 20 40 re W n\nBT"), std::string::npos) << page;
    EXPECT_NE(page.find("ET\nQ\n"), std::string::npos);
    EXPECT_EQ(page.find(" re f"), std::string::npos);
    EXPECT_EQ(page.find(" l S"), std::string::npos);
}

}  // namespace

}  // namespace qv::test
