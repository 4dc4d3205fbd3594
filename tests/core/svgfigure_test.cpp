#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/messagesink.h"
#include "diagram/diagramlayout.h"
#include "diagram/paperfit.h"
#include "diagram/svgfigure.h"
#include "drawing/measuresurface.h"
#include "drawing/svgsurface.h"
#include "drawing/tabletextmeasure.h"
#include "model/quorveldoc.h"
#include "parse/parsecommand.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The figure the core writes alone, its text measured from the font tables, is the file the
// command line writes (`--export NAME.svg NAME.txt --legend --strand --fit-names`), kept
// under tests/data/figures/.
TEST(SvgFigure, TheCoreAloneWritesTheCommandLinesFigure) {
    for (const char* name : {"three-genes", "multi-line", "mixture"}) {
        CQuorvelDoc doc;
        CollectingMessageSink messages;
        RunParseText(doc, ReadFile(ExamplesDir() / (std::string(name) + ".txt")), messages,
                     [](const GeneArray&, MessageSink&) { return true; });
        const drawing::Font nameFont = DefaultNameFont();
        DiagramLayout layout;
        drawing::SvgSurface measure(Size{1, 1}, std::make_unique<drawing::TableTextMeasure>());
        ASSERT_EQ(UpdateLayout(layout, doc.m_GeneArray, true, nameFont, measure),
                  LayoutOutcome::LaidOut)
            << name;
        DiagramSettings settings;
        RenderOptions options;
        options.legend = options.strandMarks = options.fitNames = true;
        const FigureSource source{doc.m_GeneArray, layout, settings, nameFont, options};
        const std::string expected = ReadFile(DataDir() / "figures" / (std::string(name) + ".svg"));
        ASSERT_FALSE(expected.empty()) << name;
        EXPECT_EQ(RenderSvgFigure(source, drawing::TableTextMeasureSource()), expected) << name;
    }
}

// At paper size too: fitted on the core's measures, the file the command line writes with
// `draw -o three-genes-85mm.svg three-genes.txt --width 85mm --font-size 7pt
// --shorten-introns --legend --strand`.
TEST(SvgFigure, TheCoreAloneWritesTheCommandLinesPaperFigure) {
    CQuorvelDoc doc;
    CollectingMessageSink messages;
    RunParseText(doc, ReadFile(ExamplesDir() / "three-genes.txt"), messages,
                 [](const GeneArray&, MessageSink&) { return true; });
    PaperRequest request;
    request.width = ReadPaperLength("85mm");
    request.fontPoints = 7;
    request.intronCap = kPaperDefaultIntronCap;
    RenderOptions additions;
    additions.legend = additions.strandMarks = true;
    drawing::MeasureSurface measure;
    const PaperFigure figure = FitPaperFigureOnGrid(doc.m_GeneArray, DiagramSettings{}, additions,
                                                    request, kPaperVectorGrid, false, measure);
    ASSERT_TRUE(figure.layout.HasDrawing());
    EXPECT_EQ(figure.size.cx, 2409);  // 85 mm on a grid of 720 an inch
    EXPECT_DOUBLE_EQ(figure.WidthMm(), 85.0);
    const std::string expected = ReadFile(DataDir() / "figures" / "three-genes-85mm.svg");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(RenderSvgPaperFigure(figure, doc.m_GeneArray, drawing::TableTextMeasureSource()),
              expected);
}

}  // namespace

}  // namespace qv::test
