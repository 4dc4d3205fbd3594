#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/messagesink.h"
#include "diagram/diagramlayout.h"
#include "diagram/svgfigure.h"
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

}  // namespace

}  // namespace qv::test
