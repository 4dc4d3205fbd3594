/*
 * Renders sample genes as SVG and checks the result in two ways. ReadSvg parses a document into
 * groups with their ids, texts and shape counts, which the tests compare with the genes and
 * options that went in. Other tests save the figure to a file and hand it to outside programs,
 * xmllint for well-formedness and rsvg-convert for a bitmap that must look like the program's own.
 * Group order matters throughout: the top ruler comes first, then one group per gene in array
 * order, then the bottom ruler, and the legend last when there is one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <QXmlStreamReader>

#include "diagram/diagramlegend.h"
#include "diagram/strandmarks.h"
#include "export/figurefiles.h"
#include "tests/support/diagramgenes.h"
#include "tests/support/figuresample.h"
#include "tests/support/imagecompare.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

namespace fs = std::filesystem;
using qv::RenderOptions;

// What an SVG document holds, read with an XML parser.
struct SvgGroup {
    std::string id;
    std::string cls;
    int rects = 0;
    int lines = 0;
    // One entry is added to texts and to textClips for each text element, so an index means the
    // same text in both.
    std::vector<std::string> texts;
    std::vector<std::string> textClips;  // each text's clip-path, empty for none
};
struct SvgContents {
    // Empty when the whole document parsed. Otherwise the other fields hold only what came before
    // the error, so the tests assert on this first.
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<SvgGroup> groups;
    std::vector<std::string> clipPathIds;
    std::vector<std::string> forbidden;  // images and transforms found
    std::string style;
};

// Walks the document once, token by token. Shapes and texts are credited to the group that is open
// at the time; those outside a group are not counted. Images, reused elements, foreign objects and
// transforms are only noted in forbidden, and the caller decides whether they matter.
SvgContents ReadSvg(const std::string& document) {
    SvgContents svg;
    QXmlStreamReader xml(QByteArray::fromStdString(document));
    // Points at the last entry of svg.groups. Adding a group may move the vector's storage, so the
    // pointer is set again from emplace_back each time and dropped at the end tag. Groups are
    // taken to be flat: after a nested one closed, the rest of the outer group would go uncounted.
    SvgGroup* group = nullptr;
    std::string clip;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"g") {
            group = nullptr;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView name = xml.name();
        if (a.hasAttribute(QStringLiteral("transform"))) {
            svg.forbidden.push_back("transform on " + name.toString().toStdString());
        }
        if (name == u"image" || name == u"use" || name == u"foreignObject") {
            svg.forbidden.push_back(name.toString().toStdString());
        }
        if (name == u"svg") {
            // toInt gives 0 for text that is not a plain number, so a size written with a unit,
            // such as 640px, would fail the comparison with the figure's size.
            svg.width = a.value(QStringLiteral("width")).toInt();
            svg.height = a.value(QStringLiteral("height")).toInt();
        } else if (name == u"style") {
            svg.style = xml.readElementText().toStdString();
        } else if (name == u"clipPath") {
            svg.clipPathIds.push_back(a.value(QStringLiteral("id")).toString().toStdString());
        } else if (name == u"g") {
            group = &svg.groups.emplace_back();
            group->id = a.value(QStringLiteral("id")).toString().toStdString();
            group->cls = a.value(QStringLiteral("class")).toString().toStdString();
        } else if (group != nullptr && name == u"rect") {
            ++group->rects;
        } else if (group != nullptr && name == u"line") {
            ++group->lines;
        } else if (group != nullptr && name == u"text") {
            // The clip path is taken before readElementText, which moves the reader on to the
            // element's end tag. That call also raises a parse error on a child element, so a text
            // split into spans would show up in svg.error.
            group->textClips.push_back(
                a.value(QStringLiteral("clip-path")).toString().toStdString());
            group->texts.push_back(xml.readElementText().toStdString());
        }
    }
    // atEnd is also true after an error, so the loop ends the same way for a broken document and
    // only this check tells the two apart.
    if (xml.hasError()) {
        svg.error = xml.errorString().toStdString();
    }
    return svg;
}

TEST(SvgFigure, OneGroupPerGeneWithEscapedUniqueIdsAndRealText) {
    FigureSample sample;
    const std::string document = qv::RenderSvg(sample.Source());
    const SvgContents svg = ReadSvg(document);
    ASSERT_EQ(svg.error, "");
    // The message is evaluated only when the check fails, and then the list has a first entry to
    // print.
    EXPECT_TRUE(svg.forbidden.empty()) << svg.forbidden.front();
    const qv::Size size = qv::FigureSizeOf(sample.Source());
    EXPECT_EQ(svg.width, size.cx);
    EXPECT_EQ(svg.height, size.cy);

    // Characters not kept in an id become _x, their hex code and an underscore: 26 is an
    // ampersand, 20 a space, 3c and 3e the angle brackets. The second gene called ZmCab1 gets the
    // suffix -2, since ids must be unique within a document.
    const std::vector<std::string> ids = {"top-ruler",
                                          "ZmCab1",
                                          "OsTrx4",
                                          "AtLbd9",
                                          "At1g01010.1_long_isoform_name",
                                          "a_x26_b_x20__x3c_c_x3e_",
                                          "ZmCab1-2",
                                          "bottom-ruler"};
    ASSERT_EQ(svg.groups.size(), ids.size());
    const std::vector<std::string> names = FigureSampleNames();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const SvgGroup& group = svg.groups[i];
        EXPECT_EQ(group.id, ids[i]);
        if (i == 0 || i + 1 == ids.size()) {
            EXPECT_EQ(group.cls, "ruler");
            EXPECT_GT(group.lines, 2) << group.id;
            EXPECT_EQ(group.rects, 0) << group.id;
            continue;
        }
        // Group 0 is the top ruler, so the gene of group i is at i - 1.
        const GeneStruct& gene = sample.genes[i - 1];
        EXPECT_EQ(group.cls, "gene");
        // Only the elements: no boxes behind the phase digits where they cover nothing.
        EXPECT_EQ(group.rects, static_cast<int>(gene.m_ExonList.size() + gene.m_IntronList.size()))
            << group.id;
        // The name comes first, then one phase digit per intron. This is an ASSERT because
        // texts[0] and textClips[0] are read next.
        ASSERT_EQ(group.texts.size(), 1 + gene.m_IntronList.size()) << group.id;
        EXPECT_EQ(group.texts[0], names[i - 1]);
        // The name longer than the column keeps its whole string under a clip path.
        const bool tooLong = names[i - 1].size() > 14;
        EXPECT_EQ(!group.textClips[0].empty(), tooLong) << group.id;
        if (tooLong) {
            EXPECT_EQ(group.textClips[0], "url(#" + svg.clipPathIds.at(0) + ")");
        }
    }
    // The top ruler: a label per unit and the caption.
    EXPECT_EQ(svg.groups[0].texts.back(), "Unit : kb");
    // Text in the faces we measured with, then a generic family.
    EXPECT_NE(svg.style.find("monospace"), std::string::npos) << svg.style;
    EXPECT_NE(svg.style.find("sans-serif"), std::string::npos) << svg.style;
}

// An id must be a valid XML name, which cannot start with a digit, so 1abc gets an underscore in
// front and an empty name becomes a lone underscore. The byte e9 and the pair c3 a9 are the same
// letter in Latin-1 and in UTF-8, so both names give the same id and the later one takes -2. The
// control character's literal is split before the b because b is a hex digit and would otherwise
// be read as part of the escape.
TEST(SvgFigure, IdsAreValidXmlNamesMadeFromTheNames) {
    const struct {
        const char* name;
        const char* id;
        const char* text;
    } cases[] = {
        {"1abc", "_1abc", "1abc"},
        {"\xe9t\xe9", "_xe9_t_xe9_", "\xc3\xa9t\xc3\xa9"},            // Latin-1, shown as UTF-8
        {"\xc3\xa9t\xc3\xa9", "_xe9_t_xe9_-2", "\xc3\xa9t\xc3\xa9"},  // UTF-8, same id taken
        {"a\x01"
         "b",
         "a_x1_b",
         "a\xef\xbf\xbd"
         "b"},  // no control characters in XML
        {"", "_", ""},
    };
    FigureSample sample;
    // Makes exactly one gene per case. Where the sample has fewer genes, copies of its first one
    // fill the rest, and only the names differ in what is tested.
    sample.genes.resize(std::size(cases), sample.genes[0]);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        sample.genes[i].m_strName = cases[i].name;
    }
    const SvgContents svg = ReadSvg(RenderSvg(sample.Source()));
    ASSERT_EQ(svg.error, "");
    ASSERT_EQ(svg.groups.size(), std::size(cases) + 2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SvgGroup& group = svg.groups[i + 1];
        EXPECT_EQ(group.id, cases[i].id);
        // An empty name draws no text.
        if (*cases[i].name != 0) {
            EXPECT_EQ(group.texts.front(), cases[i].text);
        }
    }
}

// XML 1.0 forbids U+FFFE and U+FFFF outright; U+FDD0, the last code points of the higher planes
// and DEL are merely discouraged there, but are replaced here too. The lone byte 85 is not valid
// UTF-8, so it is read as Latin-1 and meets the same rule as c2 85. The last case holds U+FFFD,
// U+E000 and U+10000, which must pass through unchanged.
TEST(SvgFigure, CharactersXmlDoesNotAllowAreReplacedSoTheFileIsWellFormed) {
    const std::string kReplacement = "\xef\xbf\xbd";
    const struct {
        const char* name;
        std::string text;  // as drawn in the file
    } cases[] = {
        {"g\xef\xbf\xbeh", "g" + kReplacement + "h"},                 // U+FFFE
        {"g\xef\xbf\xbfh", "g" + kReplacement + "h"},                 // U+FFFF
        {"g\xef\xb7\x90h", "g" + kReplacement + "h"},                 // U+FDD0
        {"g\xf0\x9f\xbf\xbfh", "g" + kReplacement + "h"},             // U+1FFFF
        {"g\xf4\x8f\xbf\xbeh", "g" + kReplacement + "h"},             // U+10FFFE
        {"g\xc2\x85h\x7f", "g" + kReplacement + "h" + kReplacement},  // C1 control, DEL
        {"g\x85h", "g" + kReplacement + "h"},                         // Latin-1 C1 control
        {"ok\xef\xbf\xbd\xee\x80\x80\xf0\x90\x80\x80",
         "ok\xef\xbf\xbd\xee\x80\x80\xf0\x90\x80\x80"},
    };
    FigureSample sample;
    sample.genes.resize(std::size(cases), sample.genes[0]);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        sample.genes[i].m_strName = cases[i].name;
    }
    RenderOptions options;
    options.fitNames = true;
    TempDir dir;
    const fs::path svgPath = dir / "odd-characters.svg";
    ASSERT_TRUE(SaveFigure(sample.Source(options), QString::fromStdString(svgPath.string()),
                           FigureRequest::AtDpi(FigureFormat::Svg, 96)));
    std::string failure;
    // A second parser, independent of the Qt one in ReadSvg, has to accept the file as well. With
    // --noout it prints only complaints.
    RunProgram(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QString::fromStdString(svgPath.string())}, failure);
    EXPECT_EQ(failure, "");
    // Binary mode keeps the bytes exactly as they were written.
    std::ifstream in(svgPath, std::ios::binary);
    const std::string document((std::istreambuf_iterator<char>(in)), {});
    const SvgContents svg = ReadSvg(document);
    ASSERT_EQ(svg.error, "");
    ASSERT_EQ(svg.groups.size(), std::size(cases) + 2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(svg.groups[i + 1].texts.front(), cases[i].text) << i;
    }
}

// Runs all four combinations of phase digits and strand marks with the legend on. The legend has
// four colour boxes with their keys, followed by a note for each kind of mark in use, the phase
// note before the strand note. With neither mark the keys stand alone.
TEST(SvgFigure, LegendAndStrandMarksAreTheirOwnParts) {
    const std::vector<std::string> keys = {"Exon", "Intron, phase 0", "Intron, phase 1",
                                           "Intron, phase 2"};
    // The legend explains the marks the picture has.
    const struct {
        bool showPhase;
        bool strand;
        std::vector<std::string> notes;
    } cases[] = {
        {true, true, {qv::kPhaseDigitNote, qv::kStrandMarkNote}},
        {true, false, {qv::kPhaseDigitNote}},
        {false, true, {qv::kStrandMarkNote}},
        {false, false, {}},
    };
    for (const auto& c : cases) {
        FigureSample sample;
        sample.settings.m_bShowPhase = c.showPhase;
        RenderOptions options;
        options.legend = true;
        options.strandMarks = c.strand;
        const SvgContents svg = ReadSvg(qv::RenderSvg(sample.Source(options)));
        ASSERT_EQ(svg.error, "");
        ASSERT_FALSE(svg.groups.empty());
        const SvgGroup& legend = svg.groups.back();
        EXPECT_EQ(legend.cls, "legend");
        EXPECT_EQ(legend.rects, 4);
        std::vector<std::string> texts = keys;
        texts.insert(texts.end(), c.notes.begin(), c.notes.end());
        EXPECT_EQ(legend.texts, texts) << c.showPhase << c.strand;
        // Every gene row has its mark: a shaft and a head of two strokes, then the sign.
        std::size_t gene = 0;
        for (const SvgGroup& group : svg.groups) {
            if (group.cls != "gene") {
                continue;
            }
            // Without strand marks a gene group holds no line elements at all, so the count of
            // three comes from the mark alone. The sign is the last text, after the name and any
            // phase digits.
            EXPECT_EQ(group.lines, c.strand ? 3 : 0) << group.id;
            ASSERT_FALSE(group.texts.empty()) << group.id;
            if (c.strand) {
                EXPECT_EQ(group.texts.back(), IsReverseStrand(sample.genes[gene]) ? "-" : "+")
                    << group.id;
            }
            ++gene;
        }
        // Without this the loop would also pass if some gene rows, or all of them, were missing
        // from the document.
        EXPECT_EQ(gene, sample.genes.size());
    }
}

struct Variant {
    const char* name;
    RenderOptions options;
};

// The braces fill RenderOptions by position, so the order of its fields decides what each entry
// switches on. Changing that order changes these variants without a compile error.
const Variant kVariants[] = {
    {"plain", {}},
    {"legend-strand-fit", {true, true, true}},
    {"strand", {false, true, false}},
};

// Draws each variant twice, once through the SVG file and rsvg-convert and once with RenderBitmap,
// and compares the pictures. Both sides use 96 dpi, and the bitmap scale 1, so the sizes agree.
// The white background is passed because rsvg-convert otherwise leaves undrawn areas transparent.
TEST(SvgFigure, ALibrsvgRenderingMatchesOurBitmap) {
    for (const Variant& variant : kVariants) {
        FigureSample sample;
        TempDir dir;
        const fs::path svgPath = dir / (std::string("figure-") + variant.name + ".svg");
        const fs::path pngPath = dir / (std::string("figure-") + variant.name + "-rsvg.png");
        ASSERT_TRUE(qv::SaveFigure(sample.Source(variant.options),
                                   QString::fromStdString(svgPath.string()),
                                   qv::FigureRequest::AtDpi(qv::FigureFormat::Svg, 96)));
        std::string failure;
        RunProgram(
            QStringLiteral("rsvg-convert"),
            {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"),
             QString::fromStdString(pngPath.string()), QString::fromStdString(svgPath.string())},
            failure);
        ASSERT_EQ(failure, "");
        // The pictures are handed over before the comparison, so a mismatch does not stop them
        // from being kept.
        KeepForLooking(svgPath);
        KeepForLooking(pngPath);
        const QImage ours = qv::RenderBitmap(sample.Source(variant.options), 1.0, 96);
        const fs::path oursPath = dir / (std::string("figure-") + variant.name + "-ours.png");
        ours.save(QString::fromStdString(oursPath.string()));
        KeepForLooking(oursPath);
        ExpectSameFigure(ours, QImage(QString::fromStdString(pngPath.string())), variant.name);
    }
}

TEST(SvgFigure, OpaqueDigitCellsBecomeBoxesOnlyWhereTheyCoverSomething) {
    // Right-aligned digits over 10-bp introns reach back over the exon before them, and the
    // pane's picture shows their white cells there.
    FigureSample sample;
    sample.settings.m_nPhaseAlign = 2;
    sample.genes.resize(2);
    // Three exons and two introns of 10 bases, too narrow for a digit, so that each digit's cell
    // reaches over an exon.
    sample.genes[1] = MakeGene("narrow", {100, 120, 80}, {10, 10});
    const SvgContents svg = ReadSvg(RenderSvg(sample.Source()));
    ASSERT_EQ(svg.error, "");
    ASSERT_EQ(svg.groups.size(), 4u);
    // Both genes have five elements, three exons and two introns. Only the narrow one gets extra
    // boxes, two for its two digits, which makes seven.
    EXPECT_EQ(svg.groups[1].rects, 5);      // the wide introns' digits cover nothing
    EXPECT_EQ(svg.groups[2].rects, 5 + 2);  // one box per covering digit
    TempDir dir;
    const fs::path svgPath = dir / "narrow.svg";
    const fs::path pngPath = dir / "narrow-rsvg.png";
    ASSERT_TRUE(SaveFigure(sample.Source(), QString::fromStdString(svgPath.string()),
                           FigureRequest::AtDpi(FigureFormat::Svg, 96)));
    std::string failure;
    RunProgram(QStringLiteral("rsvg-convert"),
               {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"),
                QString::fromStdString(pngPath.string()), QString::fromStdString(svgPath.string())},
               failure);
    ASSERT_EQ(failure, "");
    // The counts alone do not show that the boxes sit in the right place or order, so the drawn
    // result is compared with the bitmap too.
    ExpectSameFigure(RenderBitmap(sample.Source(), 1.0, 96),
                     QImage(QString::fromStdString(pngPath.string())), "narrow");
}

}  // namespace

}  // namespace qv::test
