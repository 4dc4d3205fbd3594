#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/messagesink.h"
#include "diagram/diagramlayout.h"
#include "diagram/svgfigure.h"
#include <QFontMetricsF>
#include <QString>

#include "qtdrawing/fontmapper.h"
#include "qtdrawing/qttextmeasure.h"
#include "drawing/svgsurface.h"
#include "drawing/tabletextmeasure.h"
#include "export/figurefiles.h"
#include "import/importer.h"
#include "model/quorveldoc.h"
#include "parse/parsecommand.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;
using drawing::Font;

// Every printable Latin-1 code point, as UTF-8, in runs of a few so that a wrong advance
// shows in the width of its run. (Control characters are drawn as boxes whose width the
// platform picks; the tables do not follow it there.)
std::vector<std::string> Latin1Runs() {
    std::vector<std::string> runs;
    for (int first = 0x20; first < 0x100; first += 7) {
        std::string run;
        for (int c = first; c < first + 7 && c < 0x100; ++c) {
            if (c >= 0x7F && c <= 0x9F) {
                continue;
            }
            if (c < 0x80) {
                run += static_cast<char>(c);
            } else {
                run += static_cast<char>(0xC0 | (c >> 6));
                run += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        if (!run.empty()) {
            runs.push_back(run);
        }
    }
    return runs;
}

void ExpectSameMeasures(drawing::TextMeasure& table, drawing::TextMeasure& qt, const Font& font) {
    const std::string what = font.face + " " + std::to_string(font.height) + " w" +
                             std::to_string(font.weight) + (font.italic ? " italic" : "");
    table.SetFont(font);
    qt.SetFont(font);
    const drawing::TextMetrics a = table.Metrics();
    const drawing::TextMetrics b = qt.Metrics();
    EXPECT_EQ(a.ascent, b.ascent) << what;
    EXPECT_EQ(a.descent, b.descent) << what;
    EXPECT_EQ(a.internalLeading, b.internalLeading) << what;
    EXPECT_EQ(a.externalLeading, b.externalLeading) << what;
    EXPECT_EQ(a.aveCharWidth, b.aveCharWidth) << what;
    const drawing::FaceDescription faceA = table.Face();
    const drawing::FaceDescription faceB = qt.Face();
    EXPECT_EQ(faceA.family, faceB.family) << what;
    EXPECT_EQ(faceA.fixedPitch, faceB.fixedPitch) << what;
    EXPECT_EQ(faceA.weight, faceB.weight) << what;
    EXPECT_EQ(faceA.pixelSize, faceB.pixelSize) << what;
    drawing::TextRun runA;
    drawing::TextRun runB;
    for (const std::string& text : Latin1Runs()) {
        table.Lay(text, Point{3, 40}, drawing::TA_CENTER | drawing::TA_BASELINE, runA);
        qt.Lay(text, Point{3, 40}, drawing::TA_CENTER | drawing::TA_BASELINE, runB);
        ASSERT_EQ(runA.units, runB.units) << what;
        EXPECT_EQ(runA.advances, runB.advances)
            << what << " at U+" << std::hex << static_cast<int>(runA.units.front());
        EXPECT_EQ(runA.left, runB.left) << what;
        EXPECT_EQ(runA.top, runB.top) << what;
        // The SVG writer spaces letters by the difference, written to 1/100 pixel.
        EXPECT_NEAR(table.ExactWidth(runA), qt.ExactWidth(runB), 1e-9)
            << what << " from U+" << std::hex << static_cast<int>(runA.units.front());
    }
}

// The table against the installed fonts, for the faces the figures draw (the name font,
// the ruler's Arial and the phase digits' Arial Black) and those a chosen name font may
// take, at every size a zoom from 10% to 1000% draws them and as cell heights.
TEST(TableTextMeasure, AgreesWithTheInstalledFonts) {
    drawing::TableTextMeasure table;
    drawing::QtTextMeasure qt;
    for (const char* face : {"Fixedsys", "Arial", "Arial Black", "System", "Liberation Sans",
                             "DejaVu Sans", "DejaVu Sans Mono"}) {
        for (const int weight : {400, 700}) {
            for (const bool italic : {false, true}) {
                for (int height = -1; height >= -200; height -= height > -40 ? 1 : 7) {
                    ExpectSameMeasures(table, qt, Font{face, height, weight, italic});
                }
                for (const int cell : {1, 5, 12, 16, 23, 40, 97}) {
                    ExpectSameMeasures(table, qt, Font{face, cell, weight, italic});
                }
            }
        }
    }
    // The font a fresh surface has.
    ExpectSameMeasures(table, qt, Font::System());
}

// Numbers are measured from kept advances and pair kerning: the same widths as shaping each
// whole, in every face and size the figures draw them, after other text and font changes.
TEST(QtTextMeasure, NumbersMeasureAsShapedWhole) {
    drawing::QtTextMeasure qt;
    drawing::TextRun run;
    const std::vector<std::string> texts = {"0",      "7",     "10",         "11",
                                            "1.5",    "..",    "2147483647", "9081726354",
                                            "100.25", "kb 12", "12 kb",      "1,000"};
    for (const char* face : {"Arial", "Arial Black", "Fixedsys", "DejaVu Sans"}) {
        for (const int height : {-6, -11, -13, -27, -64, -133}) {
            for (const int weight : {400, 900}) {
                const Font font{face, height, weight, false};
                qt.SetFont(font);
                const QFontMetricsF shaped(drawing::FontMapper::ToQFont(font));
                for (const std::string& text : texts) {
                    qt.Lay(text, Point{0, 0}, drawing::TA_LEFT | drawing::TA_TOP, run);
                    EXPECT_EQ(qt.ExactWidth(run),
                              shaped.horizontalAdvance(QString::fromStdString(text)))
                        << face << " " << height << " " << weight << " " << text;
                }
            }
        }
    }
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The examples' records and those imported from the real annotation files.
std::vector<std::pair<std::string, std::string>> RecordTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const char* name : {"three-genes.txt", "multi-line.txt", "mixture.txt"}) {
        texts.emplace_back(name, ReadFile(ExamplesDir() / name));
    }
    for (const auto& entry : fs::directory_iterator(DataDir() / "import" / "real")) {
        const import::ImportResult imported = import::ImportFile(entry.path().string(), {});
        if (imported.status == import::ImportResult::Status::Done && !imported.records.empty()) {
            texts.emplace_back(entry.path().filename().string(), imported.records);
        }
    }
    return texts;
}

// An SVG figure written with the tables alone is the one the Qt measure writes, byte for
// byte, for every zoom and option the command line offers.
TEST(TableTextMeasure, SvgFiguresEqualTheInstalledFontsOnes) {
    const auto texts = RecordTexts();
    ASSERT_GE(texts.size(), 10u);
    for (const auto& [name, text] : texts) {
        CQuorvelDoc doc;
        CollectingMessageSink messages;
        RunParseText(doc, text, messages, [](const GeneArray&, MessageSink&) { return true; });
        if (doc.m_GeneArray.empty()) {
            continue;
        }
        const Font nameFont = DefaultNameFont();
        DiagramLayout layout;
        drawing::SvgSurface measure(Size{1, 1}, std::make_unique<drawing::TableTextMeasure>());
        ASSERT_EQ(UpdateLayout(layout, doc.m_GeneArray, true, nameFont, measure),
                  LayoutOutcome::LaidOut)
            << name;
        for (const float zoom : {0.1f, 1.0f, 2.5f}) {
            DiagramSettings settings;
            settings.m_fScale = zoom;
            for (const bool additions : {false, true}) {
                RenderOptions options;
                options.legend = options.strandMarks = options.fitNames = additions;
                const FigureSource source{doc.m_GeneArray, layout, settings, nameFont, options};
                EXPECT_EQ(RenderSvgFigure(source, drawing::TableTextMeasureSource()),
                          RenderSvg(source))
                    << name << " at " << zoom << (additions ? " with additions" : "");
            }
        }
    }
}

}  // namespace

}  // namespace qv::test
