/*
 * Checks how gene records with transcripts are laid out, drawn, hovered and coloured. Record text,
 * written in the test or imported from real annotation files, goes through ParseText to a gene
 * array and then through UpdateLayout to a layout. From that layout the tests compute row boxes
 * with RowOf, and many also render the same genes to a bitmap or an SVG document. The boxes then
 * serve as coordinates for reading pixels back, so the scale given to RowOf and the one in the
 * settings must agree. Imported data is checked against minimum counts, so that a comparison does
 * not pass for want of anything to compare.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <limits>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/messagesink.h"
#include "diagram/diagramlayout.h"
#include "diagram/diagramrenderer.h"
#include "diagram/genecolors.h"
#include "diagram/hoverrows.h"
#include "qtdrawing/rastersurface.h"
#include "drawing/svgsurface.h"
#include "drawing/tabletextmeasure.h"
#include "import/genelist.h"
#include "import/importer.h"
#include "parse/cdsparser.h"
#include "parse/linesource.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace {

// Feeds the text to the parser line by line and calls Finish after the last line, before the
// messages are compared. The expectation of no messages makes each caller a check that its records
// read without complaint, which the tests on imported files rely on. A failed expectation still
// returns the genes read so far.
GeneArray ParseText(const std::string& text) {
    GeneArray genes;
    CollectingMessageSink messages;
    CdsParser parser(genes, messages);
    ForEachBufferLine(text, [&](std::string_view line, std::size_t number) {
        return parser.ReadLine(line, number);
    });
    parser.Finish();
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{});
    return genes;
}

// The one-pixel surface is there to measure text with, and nothing is drawn on it. The outcome is
// checked with EXPECT because gtest's ASSERT macros return without a value and so cannot stand in
// a function that returns a layout. Tests that need another alignment call UpdateLayout
// themselves, since m_align has to be set beforehand.
DiagramLayout LayOut(const GeneArray& genes) {
    DiagramLayout layout;
    drawing::RasterSurface measure({1, 1});
    EXPECT_EQ(UpdateLayout(layout, genes, true, DefaultNameFont(), measure),
              LayoutOutcome::LaidOut);
    return layout;
}

// The boxes of one gene's row. Exons and introns hold the coding sequence's pieces, while utrs
// holds the untranslated exon parts together with the introns between them, so a loop over utrs
// has to look at part.kind before it treats a box as an exon part. For a non-coding transcript the
// first two are empty and the whole row is in utrs.
struct Row {
    std::vector<Rect> exons;
    std::vector<Rect> introns;
    std::vector<UtrBox> utrs;
};

// The layout brings the alignment, the intron cap and the name width, but the zoom comes in
// separately as scale. A caller that compares these boxes with a drawing must pass the value it
// put in m_fScale, or leave both at 1.
Row RowOf(const GeneArray& genes, std::size_t g, const DiagramLayout& layout, float scale = 1.0f) {
    Row row;
    StoreRowBoxes(genes, g, layout, scale, row.exons, row.introns, &row.utrs);
    return row;
}

// The mask drops the alpha byte, which QImage::pixel returns along with the colour. Expected
// values need the same mask, since qRgb sets alpha to 255 and an unmasked value would never
// compare equal.
QRgb Pixel(const QImage& image, std::int64_t x, std::int64_t y) {
    return image.pixel(static_cast<int>(x), static_cast<int>(y)) & 0xffffff;
}

QRgb Rgb(drawing::Color c) {
    return qRgb(drawing::RedOf(c), drawing::GreenOf(c), drawing::BlueOf(c)) & 0xffffff;
}

// Forward and complement: the parts in transcription order, their lengths, and the lower
// boxes of the untranslated parts on the exons' centre line.
TEST(Transcripts, RowsCutExonsIntoUntranslatedAndCodingParts) {
    // In both records the coding sequence is 100..150 and 200..260. The forward transcript adds
    // 1..99 before it, 261..500 after it, and a further exon 600..700 beyond the intron 501..599.
    // The complement one is read from 500 down, so its 5' part is 500..261 and its 3' part 99..1.
    const GeneArray genes = ParseText(
        ">fwd\njoin(100..150,200..260)\nmRNA join(1..150,200..500,600..700)\n"
        ">rev\ncomplement(join(100..150,200..260))\nmRNA complement(join(1..150,200..500))\n");
    const DiagramLayout layout = LayOut(genes);
    EXPECT_EQ(layout.m_nMaxLength, 700);  // the transcript's span, not the CDS's
    EXPECT_TRUE(layout.m_bUtrs);
    // Taken at the same scale 1 that RowOf uses by default, so that the exon and intron heights
    // compared below belong to the same zoom as the boxes.
    const RenderMeasures m = RenderMeasures::Of(layout, 1.0f, drawing::Font{}, 0);

    // Start and end are in transcription order, so on the complement strand start is the larger
    // number.
    struct Expected {
        UtrPart::Kind kind;
        int start;
        int end;
    };
    const std::vector<std::vector<Expected>> parts = {
        {{UtrPart::Kind::FivePrime, 1, 99},
         {UtrPart::Kind::ThreePrime, 261, 500},
         {UtrPart::Kind::Intron, 501, 599},
         {UtrPart::Kind::ThreePrime, 600, 700}},
        {{UtrPart::Kind::FivePrime, 500, 261}, {UtrPart::Kind::ThreePrime, 99, 1}},
    };
    for (std::size_t g = 0; g < genes.size(); ++g) {
        SCOPED_TRACE(genes[g].m_strName);
        const Row row = RowOf(genes, g, layout);
        // The sizes have to agree before the loop indexes both lists, hence an ASSERT and not an
        // EXPECT.
        ASSERT_EQ(row.utrs.size(), parts[g].size());
        for (std::size_t i = 0; i < parts[g].size(); ++i) {
            EXPECT_EQ(row.utrs[i].part.kind, parts[g][i].kind) << i;
            EXPECT_EQ(row.utrs[i].part.start, parts[g][i].start) << i;
            EXPECT_EQ(row.utrs[i].part.end, parts[g][i].end) << i;
            // Both ends count, and the sign depends on the strand: 261..500 gives 239 and 500..261
            // gives -239, and both come to a length of 240.
            const int length = row.utrs[i].part.end - row.utrs[i].part.start;
            EXPECT_EQ(row.utrs[i].part.length, (length < 0 ? -length : length) + 1) << i;
        }
        ASSERT_EQ(row.exons.size(), 2u);
        // The row starts at the transcription start; the pieces follow without gaps.
        const Rect& first = row.utrs.front().box;
        EXPECT_EQ(first.left, layout.m_nNameWidth);
        EXPECT_EQ(first.right, row.exons[0].left);
        EXPECT_EQ(row.exons[0].right, row.introns[0].left);
        EXPECT_EQ(row.introns[0].right, row.exons[1].left);
        // Entry 1 is the part right after the last coding exon in both rows: 261..500 in the
        // forward one and 99..1 in the complement one. The further intron and exon of the forward
        // row come after it.
        EXPECT_EQ(row.exons[1].right, row.utrs[1].box.left);
        for (const UtrBox& utr : row.utrs) {
            if (utr.part.kind == UtrPart::Kind::Intron) {
                EXPECT_EQ(utr.box.Height(), m.intronHeight);
                continue;
            }
            // Half of an odd height cannot be exact in whole pixels, so one pixel of difference is
            // allowed. The centre line gets no such allowance: comparing top + bottom compares
            // twice the centre, without a division that could hide an offset.
            EXPECT_NEAR(utr.box.Height(), m.exonHeight / 2, 1);
            EXPECT_EQ(utr.box.top + utr.box.bottom, row.exons[0].top + row.exons[0].bottom);
        }
    }
}

TEST(Transcripts, DrawsUntranslatedPartsInTheirOwnColoursAndHoversThem) {
    const GeneArray genes =
        ParseText(">geneA\njoin(100..150,200..260)\nmRNA join(21..150,200..500,600..700)\n");
    const DiagramLayout layout = LayOut(genes);
    DiagramSettings settings;
    // Two colours far apart, so that an untranslated exon part painted as an intron, or the
    // reverse, fails the pixel comparison.
    settings.m_clrUtr = drawing::Rgb(200, 30, 30);
    settings.m_clrUtrIntron = drawing::Rgb(30, 30, 200);
    // The surface takes its size from the layout at scale 1 and the number of rows, so the box
    // centres computed from the same layout fall inside the image.
    drawing::RasterSurface surface(
        {static_cast<int>(layout.Width(1.0f)), static_cast<int>(layout.Height(genes.size()))});
    RenderDiagram(surface, genes, layout, settings, DefaultNameFont());
    const QImage& image = surface.Image();
    const Row row = RowOf(genes, 0, layout);
    const auto centre = [](const Rect& r) {
        return std::pair<int, int>{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    for (const UtrBox& utr : row.utrs) {
        const auto [x, y] = centre(utr.box);
        EXPECT_EQ(Pixel(image, x, y),
                  Rgb(utr.part.kind == UtrPart::Kind::Intron ? settings.m_clrUtrIntron
                                                             : settings.m_clrUtr));
        if (utr.part.kind != UtrPart::Kind::Intron) {
            // Lower than an exon: white where the exon box's top would be.
            EXPECT_EQ(Pixel(image, x, row.exons[0].top), qRgb(255, 255, 255) & 0xffffff);
        }
    }
    const auto [ex, ey] = centre(row.exons[0]);
    EXPECT_EQ(Pixel(image, ex, ey), Rgb(settings.m_clrExon));

    HoverRows hover;
    // The hover rows get the layout, scale and row count that the drawing had, while the genes are
    // handed to Find at each call. With a different layout or scale the centre of a drawn box
    // would lead to another part or to none.
    hover.Set(layout, 1.0f, genes.size());
    const auto [ux, uy] = centre(row.utrs.front().box);
    const std::optional<HoverHit> hit = hover.Find(genes, Point{ux, uy});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->kind, HoverHit::Kind::Utr5);
    // Bases 21 to 99 with both ends counted: 99 - 21 + 1 = 79.
    EXPECT_EQ(hit->length, 79);
    EXPECT_EQ(std::pair(hit->start, hit->end), std::pair(21, 99));
    const std::optional<HoverHit> exon = hover.Find(genes, Point{ex, ey});
    ASSERT_TRUE(exon.has_value());
    EXPECT_EQ(exon->kind, HoverHit::Kind::Exon);
    EXPECT_EQ(exon->number, 1);
}

// Records without exons and outside any group keep the walk from the first coding base;
// rows named GENE|TRANSCRIPT side by side share their gene's axis, other names do not.
TEST(Transcripts, GroupsShareAnAxisAndOtherRowsKeepTheirOwn) {
    const GeneArray genes = ParseText(
        ">a|t1\njoin(100..150,200..260)\n>a|t2\njoin(180..260,300..400)\n>b\n500..700\n"
        ">c|t1\ncomplement(join(100..150,200..260))\n>c|t2\ncomplement(join(300..400,500..560))\n"
        ">d|t1\n1000..1100\n");
    // Whether the row is placed on a shared axis, and that axis's origin. For group a the origin
    // is 100, the lowest base of its two rows. Group c is on the complement strand and starts at
    // its highest base, 560, which is stored negated as -560. The record d|t1 has the form of a
    // group name but no neighbour of the same gene, so it is not placed. Origins of unplaced rows
    // are listed but not compared.
    const std::vector<std::pair<bool, std::int64_t>> axes = {
        {true, 100}, {true, 100}, {false, 500}, {true, -560}, {true, -560}, {false, 1000}};
    const DiagramLayout layout = LayOut(genes);
    for (std::size_t g = 0; g < genes.size(); ++g) {
        const RowAxis axis = AxisOf(genes, g, layout);
        EXPECT_EQ(axis.placed, axes[g].first) << g;
        if (axis.placed) {
            EXPECT_EQ(axis.origin, axes[g].second) << g;
        }
    }
    // The gene's name once, each row's transcript beside it.
    EXPECT_EQ(RowName(genes[0].m_strName, AxisOf(genes, 0, layout)), "a t1");
    // The second row of the group has blanks where the first has the gene's name, and d|t1, which
    // is in no group, keeps its name as written.
    EXPECT_EQ(RowName(genes[1].m_strName, AxisOf(genes, 1, layout)), "  t2");
    EXPECT_EQ(RowName(genes[5].m_strName, AxisOf(genes, 5, layout)), "d|t1");
    const Row t1 = RowOf(genes, 0, layout);
    const Row t2 = RowOf(genes, 1, layout);
    // Base 200 begins both rows' last exons' shared part; 260 ends both.
    EXPECT_EQ(t1.exons[1].right, t2.exons[0].right);
    // The second transcript starts at base 180, inside the first one's intron 151..199, so on a
    // common axis its first box begins to the right of that intron's left edge. With separate axes
    // both rows would begin at the name column.
    EXPECT_GT(t2.exons[0].left, t1.introns[0].left);
    const Row c2 = RowOf(genes, 4, layout);
    EXPECT_EQ(c2.exons[0].left, layout.m_nNameWidth);  // 560, the group's start
    // The one-pass axes are the rows' own, with shortened introns too.
    for (const int cap : {0, 20}) {
        DiagramLayout shortened = layout;
        shortened.m_nIntronCap = cap;
        // AxesOf works out the axes of all rows together, while AxisOf is asked for one row at a
        // time. Every field is compared because a renderer may use either, and the two must put a
        // row in the same place.
        const std::vector<RowAxis> all = AxesOf(genes, shortened);
        ASSERT_EQ(all.size(), genes.size());
        for (std::size_t g = 0; g < genes.size(); ++g) {
            const RowAxis one = AxisOf(genes, g, shortened);
            EXPECT_EQ(all[g].placed, one.placed) << g;
            EXPECT_EQ(all[g].origin, one.origin) << g;
            EXPECT_EQ(all[g].grouped, one.grouped) << g;
            EXPECT_EQ(all[g].groupFirst, one.groupFirst) << g;
            EXPECT_EQ(all[g].groupIndex, one.groupIndex) << g;
            EXPECT_EQ(all[g].groupRows, one.groupRows) << g;
            EXPECT_EQ(all[g].HasGaps(), one.HasGaps()) << g;
            // The gaps are reached through a pointer, so they are dereferenced only where HasGaps
            // says there are some. The line before has already compared that answer for both axes.
            if (one.HasGaps()) {
                EXPECT_EQ(all[g].gaps->size(), one.gaps->size()) << g;
                EXPECT_EQ(all[g].Shortened(400), one.Shortened(400)) << g;
            }
        }
    }
}

// A group's rows are marked by a light bracket left of them, in every backend; rows outside
// a group get none.
TEST(Transcripts, AGroupIsMarkedByABracket) {
    const GeneArray genes = ParseText(
        ">a|t1\njoin(100..150,200..260)\n>a|t2\njoin(180..260,300..400)\n>b\n500..700\n"
        ">c|t1\ncomplement(join(100..150,200..260))\n>c|t2\ncomplement(join(300..400,500..560))"
        "\n>c|t3\ncomplement(400..560)\n");
    const DiagramLayout layout = LayOut(genes);
    const Size size{static_cast<int>(layout.Width(1.0f)),
                    static_cast<int>(layout.Height(genes.size()))};
    // The surface takes over the text measure through the unique_ptr, so each SVG surface in these
    // tests is given a new one.
    drawing::SvgSurface svg(size, std::make_unique<drawing::TableTextMeasure>());
    RenderDiagram(svg, genes, layout, DiagramSettings{}, DefaultNameFont());
    const std::string document = svg.Document();
    // Counts the places where the text occurs. The search resumes one character after the last
    // hit, and the loop ends when find returns npos.
    const auto count = [&document](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = document.find(text); at != std::string::npos;
             at = document.find(text, at + 1)) {
            ++n;
        }
        return n;
    };
    // A bar and its two ends for each group, none for the gene alone.
    EXPECT_EQ(count("class=\"group\" data-gene=\"a\""), 3u);
    EXPECT_EQ(count("class=\"group\" data-gene=\"c\""), 3u);
    // Counts the class whatever the gene. Six is the two groups' three pieces each, so the lone
    // gene b has added none.
    EXPECT_EQ(count("class=\"group\""), 6u);

    drawing::RasterSurface surface(size);
    RenderDiagram(surface, genes, layout, DiagramSettings{}, DefaultNameFont());
    const QImage& image = surface.Image();
    // Takes the layout, scale and name font of the drawing, because the row positions computed
    // from these measures are used to read pixels from it.
    const RenderMeasures m = RenderMeasures::Of(layout, 1.0f, DefaultNameFont(), 96);
    // Find the bar's column on the first row's centre line, left of the structures.
    const int centre = m.firstRowY + m.exonOffset + m.exonHeight / 2;
    int bar = -1;
    // Walks left from the last column before the structures and stops at the first grey pixel, or
    // halfway through the name column. If none is found, bar stays -1 and the ASSERT below ends
    // the test before it is used as a coordinate.
    for (int x = layout.m_nNameWidth - 1; x > layout.m_nNameWidth / 2 && bar < 0; --x) {
        bar = Pixel(image, x, centre) == (qRgb(170, 170, 170) & 0xffffff) ? x : -1;
    }
    ASSERT_GT(bar, 0);
    const auto rowCentre = [&m](int row) {
        return m.firstRowY + row * m.pitch + m.exonOffset + m.exonHeight / 2;
    };
    // Unbroken down a group's rows and between them; nothing beside the lone gene.
    for (const int y : {rowCentre(0), rowCentre(0) + m.pitch / 2, rowCentre(1), rowCentre(3),
                        rowCentre(4) + m.pitch / 2, rowCentre(5)}) {
        // Rows 0 and 1 are group a, row 2 is gene b, and rows 3 to 5 are group c. The points with
        // half a pitch added lie between two rows of the same group, where a bracket drawn row by
        // row would show a break.
        EXPECT_EQ(Pixel(image, bar, y), qRgb(170, 170, 170) & 0xffffff) << y;
    }
    EXPECT_EQ(Pixel(image, bar, rowCentre(2)), qRgb(255, 255, 255) & 0xffffff);
    // Halfway between a|t2 and b: the bracket has to end within its group's last row and not run
    // on to the next gene.
    EXPECT_EQ(Pixel(image, bar, rowCentre(1) + m.pitch / 2), qRgb(255, 255, 255) & 0xffffff);
}

// Imports the isoforms of one gene with their exons, as records, and reads those back through
// ParseText. The options hold only a pointer to the gene list, so the list has to live until
// ImportFile returns.
GeneArray FlyBaseIsoforms() {
    import::GeneList wanted = import::GeneList::FromText("l(2)gl\n");
    import::ImportOptions options;
    options.transcripts = import::TranscriptChoice::All;
    options.exons = true;
    options.genes = &wanted;
    const import::ImportResult result = import::ImportFile(
        (DataDir() / "import" / "real" / "flybase-dmel-r5.49-head.gff3.gz").string(), options);
    EXPECT_EQ(result.status, import::ImportResult::Status::Done);
    return ParseText(result.records);
}

// In SVG every exon says where it lies: one start, one x; the number of starts seen twice.
std::size_t ExpectOneXPerExonStart(const std::string& document) {
    // Captures the x and the start of each exon rectangle. The pattern relies on the order of the
    // attributes: x comes first in the tag and data-start directly follows the class. The part
    // [^>]* keeps a match inside one tag.
    const std::regex exonRect(R"re(<rect x="(-?\d+)"[^>]* class="exon" data-start="(-?\d+)")re");
    std::map<std::string, std::string> xOfStart;
    std::size_t repeated = 0;
    for (auto it = std::sregex_iterator(document.begin(), document.end(), exonRect);
         it != std::sregex_iterator(); ++it) {
        // The first exon with a given start sets the expected x, since emplace leaves an existing
        // entry as it is, and later ones are compared with it. A start seen three times adds 2 to
        // the result. Callers require a minimum of repeats, because with no shared starts the
        // function would have compared nothing.
        const auto [at, added] = xOfStart.emplace((*it)[2].str(), (*it)[1].str());
        if (!added) {
            ++repeated;
            EXPECT_EQ(at->second, (*it)[1].str()) << "data-start " << (*it)[2].str();
        }
    }
    return repeated;
}

// FlyBase's l(2)gl: every isoform's exons on one axis, so that an exon two isoforms share
// has one box to the pixel, at every zoom.
TEST(Transcripts, FlyBaseIsoformsShareTheirExonsColumns) {
    const GeneArray genes = FlyBaseIsoforms();
    ASSERT_GE(genes.size(), 10u);
    std::size_t withUtrs = 0;
    for (const GeneStruct& gene : genes) {
        // Seven characters take in the bar, so each name must have the GENE|TRANSCRIPT form by
        // which neighbouring rows are grouped.
        EXPECT_EQ(gene.m_strName.substr(0, 7), "l(2)gl|");
        withUtrs += gene.m_TranscriptExons.empty() ? 0 : 1;
    }
    EXPECT_EQ(withUtrs, genes.size());
    DiagramLayout layout = LayOut(genes);
    // The two zooms that are not whole numbers put exon edges between pixels. A shared exon must
    // still be rounded to the same columns in every row, which fails if positions are summed up
    // piece by piece along a row.
    for (const float scale : {1.0f, 0.37f, 3.3f}) {
        SCOPED_TRACE(scale);
        // The box of each CDS exon by its coordinates: one box however many rows have it.
        std::map<std::pair<int, int>, Rect> seen;
        std::size_t shared = 0;
        for (std::size_t g = 0; g < genes.size(); ++g) {
            const Row row = RowOf(genes, g, layout, scale);
            ASSERT_EQ(row.exons.size(), genes[g].m_ExonList.size());
            for (std::size_t j = 0; j < row.exons.size(); ++j) {
                const Exon& exon = genes[g].m_ExonList[j];
                // The key holds both ends, so exons that share only a start are not taken for the
                // same one. The first row that has an exon stores its box and later rows are
                // compared with it.
                const auto [it, added] =
                    seen.emplace(std::pair(exon.m_nStart, exon.m_nEnd), row.exons[j]);
                if (!added) {
                    ++shared;
                    EXPECT_EQ(it->second.left, row.exons[j].left) << g << " " << j;
                    EXPECT_EQ(it->second.right, row.exons[j].right) << g << " " << j;
                }
            }
        }
        // Without this minimum the comparisons above would pass unnoticed if the isoforms had no
        // exon in common.
        EXPECT_GT(shared, 20u);
    }

    // In SVG every exon says where it lies; one start, one x.
    drawing::SvgSurface svg(
        {static_cast<int>(layout.Width(1.0f)), static_cast<int>(layout.Height(genes.size()))},
        std::make_unique<drawing::TableTextMeasure>());
    RenderDiagram(svg, genes, layout, DiagramSettings{}, DefaultNameFont());
    const std::string document = svg.Document();
    EXPECT_GT(ExpectOneXPerExonStart(document), 20u);
    const std::regex exonRect(R"re(class="exon" data-start=)re");
    // The empty braces make a default sregex_iterator, which is the end of the sequence. Each
    // coding exon must be written as one exon element, and the untranslated parts have a class of
    // their own and are not in this count.
    const auto exons = static_cast<std::size_t>(
        std::distance(std::sregex_iterator(document.begin(), document.end(), exonRect), {}));
    std::size_t cdsExons = 0;
    for (const GeneStruct& gene : genes) {
        cdsExons += gene.m_ExonList.size();
    }
    EXPECT_EQ(exons, cdsExons);
    EXPECT_NE(document.find("class=\"utr\" data-start="), std::string::npos);
    EXPECT_NE(document.find("class=\"intron\" data-start="), std::string::npos);
}

// Shortened introns on a group (or on one genomic axis): the stretches between the union of
// the isoforms' exons are cut to the cap, the same for every row, so shared exons keep one
// column (SVG and bitmap), and each exon stays at true scale.
TEST(Transcripts, ShortenedIntronsKeepAGroupsSharedExonsInOneColumn) {
    const GeneArray genes = FlyBaseIsoforms();
    ASSERT_GE(genes.size(), 10u);
    constexpr int kCap = 100;
    for (const auto& [align, scale] :
         {std::pair(RowAlignment::Row, 1.0f), std::pair(RowAlignment::Row, 3.3f),
          std::pair(RowAlignment::Genome, 1.0f)}) {
        SCOPED_TRACE(scale);
        SCOPED_TRACE(static_cast<int>(align));
        DiagramLayout full;
        // The alignment is set before UpdateLayout, which lays the rows out by it.
        full.m_align = align;
        drawing::RasterSurface measure({1, 1});
        ASSERT_EQ(UpdateLayout(full, genes, true, DefaultNameFont(), measure),
                  LayoutOutcome::LaidOut);
        // The uncapped layout is kept, so that the same rows can be measured with and without
        // shortening. The cap goes into the copy before ShortenGenomeAxis, which is given nothing
        // but the layout and the genes and so has to find the cap there.
        DiagramLayout layout = full;
        layout.m_nIntronCap = kCap;
        ShortenGenomeAxis(layout, genes);
        // The width in pixels that a stretch of bases has at true scale. Where a ruler unit is 100
        // bases, a base is 0.4 pixels at scale 1, so the cap of 100 bases would be 40 pixels there
        // and 132 at scale 3.3.
        const auto pixels = [&](std::int64_t bp) {
            return static_cast<double>(bp) * DiagramLayout::kUnitPixelsAtScale1 * scale /
                   layout.m_nUnit;
        };
        std::map<std::pair<int, int>, Rect> seen;
        std::size_t shared = 0;
        std::int64_t reach = 0;
        std::int64_t fullReach = 0;
        std::vector<std::pair<int, int>> drawn;  // every exon part and UTR box, left to right
        for (std::size_t g = 0; g < genes.size(); ++g) {
            const Row row = RowOf(genes, g, layout, scale);
            ASSERT_EQ(row.exons.size(), genes[g].m_ExonList.size());
            for (std::size_t j = 0; j < row.exons.size(); ++j) {
                const Exon& exon = genes[g].m_ExonList[j];
                // Exons are not shortened, so each must have the width of its full length. One
                // pixel is allowed because both edges are rounded.
                EXPECT_NEAR(row.exons[j].Width(), pixels(exon.m_nLength), 1.0) << g << " " << j;
                drawn.emplace_back(row.exons[j].left, row.exons[j].right);
                reach = std::max<std::int64_t>(reach, row.exons[j].right);
                const auto [it, added] =
                    seen.emplace(std::pair(exon.m_nStart, exon.m_nEnd), row.exons[j]);
                if (!added) {
                    ++shared;
                    EXPECT_EQ(it->second.left, row.exons[j].left) << g << " " << j;
                    EXPECT_EQ(it->second.right, row.exons[j].right) << g << " " << j;
                }
            }
            for (const UtrBox& utr : row.utrs) {
                // Introns are left out: they are what gets shortened, so they have no true width
                // to check, and adding them to the drawn boxes would cover the very gaps measured
                // below.
                if (utr.part.kind != UtrPart::Kind::Intron) {
                    EXPECT_NEAR(utr.box.Width(), pixels(utr.part.length), 1.0) << g;
                    drawn.emplace_back(utr.box.left, utr.box.right);
                    reach = std::max<std::int64_t>(reach, utr.box.right);
                }
            }
            const Row unshortened = RowOf(genes, g, full, scale);
            for (const UtrBox& utr : unshortened.utrs) {
                fullReach = std::max<std::int64_t>(fullReach, utr.box.right);
            }
            for (const Rect& exon : unshortened.exons) {
                fullReach = std::max<std::int64_t>(fullReach, exon.right);
            }
        }
        EXPECT_GT(shared, 20u);
        // No stretch without any isoform's exon is wider than the cap; the rows got shorter.
        std::sort(drawn.begin(), drawn.end());
        // Sweeps the sorted boxes of all rows from left to right, keeping the rightmost edge
        // reached so far. With boxes 10..20, 12..30 and 35..40 the second overlaps and moves the
        // edge to 30, and the third leaves a gap of 5. The maximum is needed because a box may end
        // inside an earlier, longer one, and the edge must not move back.
        int covered = drawn.front().second;
        int gaps = 0;
        for (const auto& [left, right] : drawn) {
            if (left > covered) {
                EXPECT_LE(left - covered, pixels(kCap) + 1.0) << left;
                ++gaps;
            }
            covered = std::max(covered, right);
        }
        // Makes sure that there were gaps to measure, since overlapping boxes alone would never
        // reach the comparison with the cap.
        EXPECT_GT(gaps, 5);
        // The name column is in both figures and is subtracted, so that only the structures are
        // compared. If they reach 400 pixels unshortened, they must now stay under 300.
        EXPECT_LT(reach - layout.m_nNameWidth, (fullReach - layout.m_nNameWidth) * 3 / 4);

        // The bitmap: a shared exon's first and last columns are exon-coloured in every row.
        DiagramSettings settings;
        // RenderDiagram takes its zoom from the settings and RowOf from its argument, so both are
        // given the same value.
        settings.m_fScale = scale;
        drawing::RasterSurface surface(
            {static_cast<int>(reach + 20), static_cast<int>(layout.Height(genes.size()))});
        RenderDiagram(surface, genes, layout, settings, DefaultNameFont());
        const QImage& image = surface.Image();
        for (std::size_t g = 0; g < genes.size(); ++g) {
            const Row row = RowOf(genes, g, layout, scale);
            for (std::size_t j = 0; j < row.exons.size(); ++j) {
                const Exon& exon = genes[g].m_ExonList[j];
                // The box comes from the first row that has this exon, while the height is taken
                // from the row being checked. A row whose exon was drawn in other columns
                // therefore fails, even if its own computed box would fit. The right edge lies
                // just past the box, hence right - 1 for its last column.
                const Rect& box = seen.at(std::pair(exon.m_nStart, exon.m_nEnd));
                const int y = (row.exons[j].top + row.exons[j].bottom) / 2;
                EXPECT_EQ(Pixel(image, box.left, y), Rgb(settings.m_clrExon)) << g << " " << j;
                EXPECT_EQ(Pixel(image, box.right - 1, y), Rgb(settings.m_clrExon)) << g << " " << j;
            }
        }
        drawing::SvgSurface svg(
            {static_cast<int>(reach + 20), static_cast<int>(layout.Height(genes.size()))},
            std::make_unique<drawing::TableTextMeasure>());
        RenderDiagram(svg, genes, layout, settings, DefaultNameFont());
        const std::string document = svg.Document();
        // (On the genome a complement exon's start is its right end: exons that share a start
        // and not an end share no x there.)
        if (align == RowAlignment::Row) {
            EXPECT_GT(ExpectOneXPerExonStart(document), 20u);
        }
        // Compares two conditions, so it checks both ways: the group bracket has to be there when
        // rows are aligned as groups and must be absent on the genome axis.
        EXPECT_EQ(document.find("class=\"group\" data-gene=\"l(2)gl\"") != std::string::npos,
                  align == RowAlignment::Row);
    }
}

// A plain record file's SVG is as it was: its elements carry no data.
TEST(Transcripts, PlainRowsWriteNoElementData) {
    const GeneArray genes = ParseText(">geneA\njoin(12..80,200..311)\n>geneB\n5..90\n");
    const DiagramLayout layout = LayOut(genes);
    drawing::SvgSurface svg(
        {static_cast<int>(layout.Width(1.0f)), static_cast<int>(layout.Height(genes.size()))},
        std::make_unique<drawing::TableTextMeasure>());
    RenderDiagram(svg, genes, layout, DiagramSettings{}, DefaultNameFont());
    // Looks for the attribute prefix anywhere in the document, so it covers the start and end of
    // exons and introns as well as phases and gene names.
    EXPECT_EQ(svg.Document().find("data-"), std::string::npos);
}

// Real files of each format with exons kept: every record reads back without a message, and
// transcripts with UTRs get their exons.
TEST(Transcripts, RealFilesWriteExonsTheParserAccepts) {
    struct Case {
        const char* file;
        std::size_t withExons;  // at least
    };
    // The numbers are lower bounds on the records that come with transcript exons.
    const std::vector<Case> cases = {
        {"flybase-dmel-r5.49-head.gff3.gz", 50},     {"ensgene-mouse.gff3.gz", 1},
        {"ensembl-celegans-excerpt.gtf", 1},         {"flybase-FBgn0031208.gtf", 1},
        {"ucsc-knownGene-hg18-chr21-head.bed", 100}, {"cor6_6.gb.gz", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        import::ImportOptions options;
        options.transcripts = import::TranscriptChoice::All;
        options.exons = true;
        const import::ImportResult result =
            import::ImportFile((DataDir() / "import" / "real" / c.file).string(), options);
        ASSERT_EQ(result.status, import::ImportResult::Status::Done);
        // ParseText fails the test if the parser has any message, which is the check that the
        // written records are readable. The loop after it counts those whose exon line arrived.
        const GeneArray genes = ParseText(result.records);
        std::size_t withExons = 0;
        for (const GeneStruct& gene : genes) {
            withExons += gene.m_TranscriptExons.empty() ? 0 : 1;
        }
        EXPECT_GE(withExons, c.withExons);
    }
    // GenBank: kin2's mRNA feature, its 5' UTR before the CDS.
    import::ImportOptions options;
    options.exons = true;
    const import::ImportResult cor =
        import::ImportFile((DataDir() / "import" / "real" / "cor6_6.gb.gz").string(), options);
    // The coding sequence and the transcript differ only in the first exon: the transcript starts
    // at 44 and the CDS at 104, so the 5' untranslated part is 44..103, or 60 bases.
    EXPECT_NE(cor.records.find(">kin2\njoin(104..160,320..390,504..579)\n"
                               "mRNA join(44..160,320..390,504..579)\n"),
              std::string::npos);
}

// The same three records are laid out under each alignment. They differ in untranslated length and
// strand, so that lining them up takes a different shift for each row.
TEST(Transcripts, AlignmentsLineRowsUpAtTheCodonsOrOnTheGenome) {
    const GeneArray genes = ParseText(
        ">a\njoin(100..150,200..260)\nmRNA join(1..150,200..500)\n"
        ">b\njoin(1000..1100,1300..1400)\n"
        ">c\ncomplement(join(300..350,400..460))\nmRNA complement(join(300..350,400..600))\n");
    for (const RowAlignment align :
         {RowAlignment::StartCodon, RowAlignment::StopCodon, RowAlignment::Genome}) {
        DiagramLayout layout;
        layout.m_align = align;
        drawing::RasterSurface measure({1, 1});
        ASSERT_EQ(UpdateLayout(layout, genes, true, DefaultNameFont(), measure),
                  LayoutOutcome::LaidOut);
        std::vector<Row> rows;
        for (std::size_t g = 0; g < genes.size(); ++g) {
            // Under these three alignments every row is placed on a common axis, including genes
            // that belong to no group.
            EXPECT_TRUE(AxisOf(genes, g, layout).placed);
            rows.push_back(RowOf(genes, g, layout));
        }
        switch (align) {
            case RowAlignment::StartCodon:
                // a has 99 bases of 5' UTR, c 140, b none: c's starts at the left.
                EXPECT_EQ(rows[0].exons.front().left, rows[1].exons.front().left);
                EXPECT_EQ(rows[2].exons.front().left, rows[1].exons.front().left);
                // The row with the longest lead before its start codon, c with 140 bases,
                // determines the shift and begins right at the names. The other rows are moved
                // right by the difference.
                EXPECT_EQ(rows[2].utrs.front().box.left, layout.m_nNameWidth);
                break;
            case RowAlignment::StopCodon:
                // The last exon in transcription order ends at the stop codon, and its right edge
                // is the common column. This holds for the complement row too, because codon
                // alignment draws it from left to right like the others.
                EXPECT_EQ(rows[0].exons.back().right, rows[1].exons.back().right);
                EXPECT_EQ(rows[2].exons.back().right, rows[1].exons.back().right);
                break;
            default:
                // Base 1 at the left, 0.4 pixels a base (a ruler unit of 100 bp); c, on the
                // other strand, runs right to left: its first exon, 460..400, over the columns
                // of bases 400 to 460.
                EXPECT_EQ(layout.m_nUnit, 100);
                // The highest coordinate of any record, from b, because the axis starts at base 1
                // and not at the first gene.
                EXPECT_EQ(layout.m_nMaxLength, 1400);
                EXPECT_EQ(rows[0].utrs.front().box.left, layout.m_nNameWidth);
                // The left edge of base 400 has 399 bases before it, which is 159.6 pixels and
                // comes to 160. The right edge of base 460 is 460 * 0.4 = 184.
                EXPECT_EQ(rows[2].exons.front().left, layout.m_nNameWidth + 160);
                EXPECT_EQ(rows[2].exons.front().right, layout.m_nNameWidth + 184);
                // On the genome the complement row keeps its genomic places, so its last exon,
                // 350..300, lies to the left of its first.
                EXPECT_LT(rows[2].exons.back().left, rows[2].exons.front().left);
                EXPECT_EQ(rows[1].exons.front().left, layout.m_nNameWidth + 400);
                break;
        }
    }
}

// Lined up at a codon with introns shortened: each row shortens its own gaps and keeps its
// codon in one column; with the lead taken as shortened, the row that leads most starts at the
// names.
TEST(Transcripts, ShortenedRowsStayLinedUpAtTheirCodons) {
    const GeneArray genes = FlyBaseIsoforms();
    ASSERT_GE(genes.size(), 10u);
    constexpr int kCap = 100;
    for (const RowAlignment align : {RowAlignment::StartCodon, RowAlignment::StopCodon}) {
        DiagramLayout layout;
        layout.m_align = align;
        drawing::RasterSurface measure({1, 1});
        ASSERT_EQ(UpdateLayout(layout, genes, true, DefaultNameFont(), measure),
                  LayoutOutcome::LaidOut);
        // Set after UpdateLayout, so the lead in the layout is still the one of the full introns
        // when the first pass below begins.
        layout.m_nIntronCap = kCap;
        const double capPixels =
            static_cast<double>(kCap) * DiagramLayout::kUnitPixelsAtScale1 / layout.m_nUnit;
        // The order of the two passes matters: the second replaces the lead in the layout and
        // nothing puts the old one back.
        for (const bool shortenedLead : {false, true}) {
            SCOPED_TRACE(shortenedLead);
            if (shortenedLead) {
                layout.m_nAlignLead = AlignmentLead(genes, align, kCap);
            }
            std::set<int> codonColumns;
            int leftmost = std::numeric_limits<int>::max();
            for (std::size_t g = 0; g < genes.size(); ++g) {
                const Row row = RowOf(genes, g, layout);
                // The codon's column is the left edge of the first coding exon or the right edge
                // of the last. Gathering them in a set and asking for a size of one compares all
                // rows at once.
                codonColumns.insert(align == RowAlignment::StartCodon ? row.exons.front().left
                                                                      : row.exons.back().right);
                std::vector<std::pair<int, int>> boxes;
                for (const Rect& exon : row.exons) {
                    boxes.emplace_back(exon.left, exon.right);
                }
                for (const UtrBox& utr : row.utrs) {
                    if (utr.part.kind != UtrPart::Kind::Intron) {
                        boxes.emplace_back(utr.box.left, utr.box.right);
                    }
                }
                std::sort(boxes.begin(), boxes.end());
                leftmost = std::min(leftmost, boxes.front().first);
                for (std::size_t k = 1; k < boxes.size(); ++k) {
                    // The boxes of a single row do not overlap, so the distance to the previous
                    // box is the gap itself and no running maximum is needed. The extra pixel
                    // allows for the rounding of the edges.
                    EXPECT_LE(boxes[k].first - boxes[k - 1].second, capPixels + 1.0) << g;
                }
            }
            EXPECT_EQ(codonColumns.size(), 1u);
            // With the full lead the rows may begin some way right of the names, so only the lower
            // bound holds in both passes. With the shortened lead the row that leads most has to
            // touch the name column exactly.
            EXPECT_GE(leftmost, layout.m_nNameWidth);
            if (shortenedLead) {
                EXPECT_EQ(leftmost, layout.m_nNameWidth);
            }
        }
    }
}

// Sparse phase digits leave out only a digit that would overlap another: a complement row on
// the genome, walked right to left, keeps every digit of its well-spaced introns.
TEST(Transcripts, SparseDigitsOnTheGenomesComplementStrandKeepEveryDigitThatFits) {
    // Four exons leave three introns, each with room for its own phase digit. The same coordinates
    // are on both strands, so that the forward row shows what the complement row has to match.
    const GeneArray genes = ParseText(
        ">c\ncomplement(join(100..300,1000..1200,2000..2200,3000..3200))\n"
        ">f\njoin(100..300,1000..1200,2000..2200,3000..3200)\n");
    for (const RowAlignment align : {RowAlignment::Row, RowAlignment::Genome}) {
        DiagramLayout layout;
        layout.m_align = align;
        drawing::RasterSurface measure({1, 1});
        ASSERT_EQ(UpdateLayout(layout, genes, true, DefaultNameFont(), measure),
                  LayoutOutcome::LaidOut);
        RenderOptions options;
        options.sparseDigits = true;
        drawing::SvgSurface svg({static_cast<int>(layout.Width(1.0f)) + 100,
                                 static_cast<int>(layout.Height(genes.size())) + 100},
                                std::make_unique<drawing::TableTextMeasure>());
        RenderDiagram(svg, genes, layout, DiagramSettings{}, DefaultNameFont(), options);
        const std::string document = svg.Document();
        for (const std::string name : {"c", "f"}) {
            const std::size_t start = document.find("<g id=\"" + name + "\"");
            ASSERT_NE(start, std::string::npos);
            // Cuts out the row's own part of the document, from its opening group tag to the next
            // closing one, so that the ruler labels and the other row do not enter the count. This
            // supposes that no further group is nested in the row.
            const std::string row = document.substr(start, document.find("</g>", start) - start);
            std::size_t texts = 0;
            for (std::size_t at = row.find("<text"); at != std::string::npos;
                 at = row.find("<text", at + 1)) {
                ++texts;
            }
            EXPECT_EQ(texts, 1u + 3u) << name << " " << static_cast<int>(align);  // name, digits
        }
    }
}

// Covers the colour file from parsing to pixels: which line gives a name its colour, how the kinds
// change the settings, the message for each sort of bad line, and the colours as drawn.
TEST(Transcripts, GeneColoursByNamePrefixOrGroupAndByKind) {
    std::string error;
    // The text also has a comment line, an empty line and one ending in a carriage return, which
    // must all be accepted. ACT2 fits both ACT* and AC* and is expected to get the green of ACT*.
    // A transcript takes the colour of its gene's name, the part before the bar, so ACT1|t2 is red
    // like ACT1.
    const std::optional<GeneColors> colors = GeneColors::Parse(
        "# colours\nACT1\t#ff0000\nACT*\t#00ff00\nAC*\t#0000ff\n\n@utr\t#808080\r\n"
        "l(2)gl\t#112233\n",
        error);
    ASSERT_TRUE(colors.has_value()) << error;
    const std::vector<std::pair<const char*, std::optional<drawing::Color>>> finds = {
        {"ACT1", drawing::Rgb(255, 0, 0)},    {"ACT2", drawing::Rgb(0, 255, 0)},
        {"ACE", drawing::Rgb(0, 0, 255)},     {"l(2)gl|FBtr0078170", drawing::Rgb(17, 34, 51)},
        {"ACT1|t2", drawing::Rgb(255, 0, 0)}, {"XYZ", std::nullopt},
    };
    for (const auto& [name, color] : finds) {
        EXPECT_EQ(colors->Find(name), color) << name;
    }
    DiagramSettings settings;
    colors->ApplyKinds(settings);
    EXPECT_EQ(settings.m_clrUtr, drawing::Rgb(128, 128, 128));
    // The file names a colour for utr alone, so applying the kinds has to leave the exon colour at
    // its default.
    EXPECT_EQ(settings.m_clrExon, DiagramSettings{}.m_clrExon);

    const std::vector<std::pair<const char*, const char*>> bad = {
        {"ACT1 #ff0000\n", "line 1: not NAME<TAB>#rrggbb"},
        {"\nACT1\t#ff00\n", "line 2: not NAME<TAB>#rrggbb"},
        {"ACT1\t#gg0000\n", "line 1: not NAME<TAB>#rrggbb"},
        {"@exons\t#ff0000\n", "line 1: not one of @exon, @intron, @utr, @utr-intron"},
    };
    for (const auto& [text, message] : bad) {
        EXPECT_FALSE(GeneColors::Parse(text, error).has_value()) << text;
        EXPECT_EQ(error, message) << text;
    }

    // Drawn: the gene's exons in its colour, its untranslated parts lighter; others as set.
    const GeneArray genes =
        ParseText(">ACT1\njoin(100..150,200..260)\nmRNA join(1..150,200..500)\n>other\n1..300\n");
    const DiagramLayout layout = LayOut(genes);
    // The settings share ownership of a copy of the colours. They still hold the grey that
    // ApplyKinds gave the untranslated parts, so the lighter red expected for ACT1 below shows
    // that a gene's own colour goes before the colour of the kind.
    settings.m_pGeneColors = std::make_shared<const GeneColors>(*colors);
    drawing::RasterSurface surface(
        {static_cast<int>(layout.Width(1.0f)), static_cast<int>(layout.Height(genes.size()))});
    RenderDiagram(surface, genes, layout, settings, DefaultNameFont());
    const Row act = RowOf(genes, 0, layout);
    const Row other = RowOf(genes, 1, layout);
    const auto mid = [](const Rect& r) {
        return std::pair((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    const QImage& image = surface.Image();
    EXPECT_EQ(Pixel(image, mid(act.exons[0]).first, mid(act.exons[0]).second),
              Rgb(drawing::Rgb(255, 0, 0)));
    EXPECT_EQ(Pixel(image, mid(act.utrs[0].box).first, mid(act.utrs[0].box).second),
              Rgb(Lighter(drawing::Rgb(255, 0, 0))));
    EXPECT_EQ(Pixel(image, mid(other.exons[0]).first, mid(other.exons[0]).second),
              Rgb(settings.m_clrExon));
}

// The transcript has three exons, of which 1..50 is wholly untranslated. Mode 0 writes no numbers,
// mode 1 counts the two coding exons and mode 2 all three. The loop value is also the index into
// the expected lists.
TEST(Transcripts, ExonNumbersAboveTheBoxesCountCodingOrAllExons) {
    const GeneArray genes = ParseText(
        ">g\ncomplement(join(100..150,200..260))\nmRNA "
        "complement(join(1..50,100..150,200..500))\n");
    const DiagramLayout layout = LayOut(genes);
    for (const int mode : {0, 1, 2}) {
        DiagramSettings settings;
        settings.m_nExonNumbers = mode;
        // Phase digits are text made of digits alone, just like exon numbers, and the pattern
        // below would count them too.
        settings.m_bShowPhase = false;
        drawing::SvgSurface svg(
            {static_cast<int>(layout.Width(1.0f)), static_cast<int>(layout.Height(genes.size()))},
            std::make_unique<drawing::TableTextMeasure>());
        RenderDiagram(svg, genes, layout, settings, DefaultNameFont());
        const std::string document = svg.Document();
        std::vector<std::string> numbers;
        const std::regex text(R"re(<text[^>]*>(\d+)</text>)re");
        for (auto it = std::sregex_iterator(document.begin(), document.end(), text);
             it != std::sregex_iterator(); ++it) {
            numbers.push_back((*it)[1].str());
        }
        // The rulers' labels are numbers too: only those of the row count here.
        const std::size_t rowStart = document.find("class=\"gene\"");
        // The search for the end of the row starts from this position, so the test has to stop
        // here if the row is not found.
        ASSERT_NE(rowStart, std::string::npos);
        std::vector<std::string> inRow;
        const std::size_t rowEnd = document.find("</g>", rowStart);
        const std::string row = document.substr(rowStart, rowEnd - rowStart);
        for (auto it = std::sregex_iterator(row.begin(), row.end(), text);
             it != std::sregex_iterator(); ++it) {
            inRow.push_back((*it)[1].str());
        }
        const std::vector<std::vector<std::string>> expected = {{}, {"1", "2"}, {"1", "2", "3"}};
        EXPECT_EQ(inRow, expected[static_cast<std::size_t>(mode)]) << mode;
    }
}

// A non-coding transcript: its exons as lower boxes in the UTR colour, the introns between them
// in the untranslated intron colour without phase digits, classed so in SVG, and hovered as
// what they are; the coding row beside it drawn as it always was.
TEST(Transcripts, NonCodingTranscriptsAreDrawnAsTheirExonsAlone) {
    const std::string coding = ">c\njoin(100..150,200..260)\n";
    const GeneArray genes =
        ParseText(coding + ">nc\nmRNA complement(join(300..400,500..700,900..950))\n");
    ASSERT_TRUE(genes[1].IsNonCoding());
    const DiagramLayout layout = LayOut(genes);
    // From 300 to 950 with both ends counted is 651, the sum of the five parts below: 51 + 199 +
    // 201 + 99 + 101. The coding row spans only 161.
    EXPECT_EQ(layout.m_nMaxLength, 651);  // the exons' span
    const Row row = RowOf(genes, 1, layout);
    EXPECT_TRUE(row.exons.empty());
    EXPECT_TRUE(row.introns.empty());
    std::vector<std::pair<UtrPart::Kind, int>> parts;
    for (const UtrBox& utr : row.utrs) {
        parts.emplace_back(utr.part.kind, utr.part.length);
    }
    using K = UtrPart::Kind;
    // The first exon is 950..900 and the intron after it 899..701, so the lengths run from the
    // right end of the record to the left.
    const std::vector<std::pair<UtrPart::Kind, int>> expected = {{K::NonCoding, 51},
                                                                 {K::Intron, 199},
                                                                 {K::NonCoding, 201},
                                                                 {K::Intron, 99},
                                                                 {K::NonCoding, 101}};
    EXPECT_EQ(parts, expected);  // in transcription order, from the complement's 5' end

    DiagramSettings settings;
    settings.m_clrUtr = drawing::Rgb(200, 30, 30);
    settings.m_clrUtrIntron = drawing::Rgb(30, 30, 200);
    drawing::RasterSurface surface(
        {static_cast<int>(layout.Width(1.0f)), static_cast<int>(layout.Height(genes.size()))});
    RenderDiagram(surface, genes, layout, settings, DefaultNameFont());
    const Row codingRow = RowOf(genes, 0, layout);
    for (const UtrBox& utr : row.utrs) {
        const int x = (utr.box.left + utr.box.right) / 2;
        const int y = (utr.box.top + utr.box.bottom) / 2;
        EXPECT_EQ(Pixel(surface.Image(), x, y),
                  Rgb(utr.part.kind == K::Intron ? settings.m_clrUtrIntron : settings.m_clrUtr));
        if (utr.part.kind == K::NonCoding) {
            // Lower than a coding exon's box.
            EXPECT_LT(utr.box.bottom - utr.box.top,
                      codingRow.exons[0].bottom - codingRow.exons[0].top);
        }
    }

    HoverRows hover;
    hover.Set(layout, 1.0f, genes.size());
    // Entry 2 is the middle exon, since the introns between the exons are entries too. Its hit is
    // reported as 700 to 500, in the direction of transcription.
    const Rect middle = row.utrs[2].box;
    const std::optional<HoverHit> hit = hover.Find(
        genes, Point{(middle.left + middle.right) / 2, (middle.top + middle.bottom) / 2});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->kind, HoverHit::Kind::NonCodingExon);
    EXPECT_EQ(hit->length, 201);
    EXPECT_EQ(std::pair(hit->start, hit->end), std::pair(700, 500));

    drawing::SvgSurface svg(
        {static_cast<int>(layout.Width(1.0f)), static_cast<int>(layout.Height(genes.size()))},
        std::make_unique<drawing::TableTextMeasure>());
    RenderDiagram(svg, genes, layout, DiagramSettings{}, DefaultNameFont());
    const std::string document = svg.Document();
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = document.find(what); at != std::string::npos;
             at = document.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("class=\"noncoding\""), 3u);
    // Three exons have two introns between them, and these get a class of their own, apart from
    // the introns of a coding sequence.
    EXPECT_EQ(count("class=\"utr-intron\""), 2u);
    EXPECT_EQ(count("class=\"noncoding\" data-start=\"700\" data-end=\"500\""), 1u);
    // The coding row is a plain one: no element data, its introns phased as before.
    EXPECT_EQ(count("class=\"exon\""), 0u);
    // Covers both rows: the coding row writes no element data, and the introns of a non-coding
    // transcript have no phase to give.
    EXPECT_EQ(count("data-phase"), 0u);
}

// Real files of each format with non-coding transcripts (FlyBase's ncRNA genes, GENCODE's
// processed transcripts and pseudogenes, a chloroplast's tRNA and rRNA features, UCSC genes
// with thickStart = thickEnd): with them asked for, the coding records are the same bytes and
// the added records read back as non-coding transcripts without a message.
TEST(Transcripts, RealFilesWriteNonCodingTranscriptsAsExonsAlone) {
    struct Case {
        const char* file;
        std::size_t nonCoding;  // at least
    };
    const std::vector<Case> cases = {
        {"flybase-dmel-r5.49-head.gff3.gz", 3},
        {"gencode-v19-excerpt.gtf", 1},
        {"NC_000932.gb.gz", 30},
        {"ucsc-knownGene-hg18-chr21-head.bed", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (DataDir() / "import" / "real" / c.file).string();
        for (const auto choice :
             {import::TranscriptChoice::Longest, import::TranscriptChoice::All}) {
            import::ImportOptions options;
            options.transcripts = choice;
            // The plain import has to run before nonCoding is switched on, because both use the
            // same options object. It is made anew for each choice, so the flag does not carry
            // over to the next round.
            const import::ImportResult plain = import::ImportFile(path, options);
            options.nonCoding = true;
            const import::ImportResult result = import::ImportFile(path, options);
            ASSERT_EQ(result.status, import::ImportResult::Status::Done);
            const GeneArray genes = ParseText(result.records);
            const GeneArray plainGenes = ParseText(plain.records);
            std::size_t nonCoding = 0;
            std::vector<std::string> coding;
            for (const GeneStruct& gene : genes) {
                if (gene.IsNonCoding()) {
                    ++nonCoding;
                } else {
                    coding.push_back(gene.m_strName);
                }
            }
            std::vector<std::string> plainNames;
            for (const GeneStruct& gene : plainGenes) {
                plainNames.push_back(gene.m_strName);
            }
            EXPECT_GE(nonCoding, c.nonCoding);
            // Compares the names in order, so the added records may stand between the coding ones
            // but must not move, drop or rename them.
            EXPECT_EQ(coding, plainNames);
            // The importer's own count has to match what the parser recognises as non-coding in
            // the written text.
            EXPECT_EQ(result.report.nonCodingWritten, nonCoding);
            // Without the records of an mRNA line alone, the bytes of the import without them.
            std::string codingRecords;
            // Cuts the text into records at each newline followed by >. The newline stays with the
            // record before it, so that the kept pieces join up to the exact bytes. In
            // ">a\n1..5\n>b\nmRNA 3..9\n" the newline is found at 7, the first record is
            // characters 0 to 7 and the next begins at 8.
            for (std::size_t at = 0; at < result.records.size();) {
                const std::size_t next = result.records.find("\n>", at);
                const std::size_t end =
                    next == std::string::npos ? result.records.size() : next + 1;
                const std::string record = result.records.substr(at, end - at);
                const std::size_t firstLine = record.find('\n');
                // A non-coding record has its mRNA line directly under the name, where a coding
                // one has its CDS. In the example above the second record is dropped and the first
                // is kept.
                if (record.compare(firstLine + 1, 5, "mRNA ") != 0) {
                    codingRecords += record;
                }
                at = end;
            }
            EXPECT_EQ(codingRecords, plain.records);
        }
    }
}

}  // namespace

}  // namespace qv::test
