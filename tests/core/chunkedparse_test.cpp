/*
 * Checks that parsing a text in pieces on several threads leaves the same result as reading it
 * line by line. LineByLine and InPieces each run a parse in a folder of their own, Collect turns
 * what is left into an Outcome, and ExpectSameAsLineByLine compares the two for each entry of
 * kSplits. Further tests cover where SplitAtHeaders may cut and how ChooseThreads picks a number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/messagesink.h"
#include "model/quorveldoc.h"
#include "parse/chunkedparse.h"
#include "parse/headerchunks.h"
#include "parse/linesource.h"
#include "parse/parallelism.h"
#include "parse/parsecommand.h"
#include "tests/support/genedescription.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

// Everything a Parse leaves behind that a user or the diagram can see.
struct Outcome {
    ParseOutcome outcome;
    bool parsed;
    std::vector<std::string> messages;
    std::vector<std::string> genes;
    bool summaryWritten;
    std::string summary;

    // The defaulted comparison takes in each field, so one added to Outcome is compared without a
    // change here. Collect fills the struct by position and does need to follow.
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails. It gives
// the number of genes and the summary's size, not their contents, to keep the failure of a large
// text readable.
void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "outcome " << static_cast<int>(o.outcome) << ", parsed " << o.parsed << ", "
         << o.genes.size() << " genes, summary " << (o.summaryWritten ? "" : "not ") << "written ("
         << o.summary.size() << " bytes), messages:";
    for (const std::string& m : o.messages) {
        *out << " \"" << m << "\"";
    }
}

// Has to be called while the parse's TempDir still exists, because it looks for the summary file
// and reads it. With no file, summary stays empty and summaryWritten tells that apart from an
// empty file.
Outcome Collect(ParseOutcome outcome, const CQuorvelDoc& doc, const CollectingMessageSink& messages,
                const fs::path& summary) {
    Outcome result{outcome, doc.m_bParsed, messages.Messages(), {}, fs::exists(summary), {}};
    for (const GeneStruct& gene : doc.m_GeneArray) {
        result.genes.push_back(DescribeGene(gene));
    }
    if (result.summaryWritten) {
        result.summary = ReadFileBytes(summary);
    }
    return result;
}

// The reference: the window's Parse over a list of lines, one line after another.
Outcome LineByLine(const std::string& text) {
    TempDir dir;
    CQuorvelDoc doc;
    doc.SetPathName((dir / "genes.txt").string());
    CollectingMessageSink messages;
    const ParseOutcome outcome = RunParse(doc, BufferLineSource(text), messages);
    return Collect(outcome, doc, messages, dir / "genes_sum.txt");
}

Outcome InPieces(const std::string& text, const ParseOptions& options) {
    TempDir dir;
    CQuorvelDoc doc;
    doc.SetPathName((dir / "genes.txt").string());
    CollectingMessageSink messages;
    const ParseOutcome outcome = RunParseChunks(doc, text, messages, options);
    Outcome result = Collect(outcome, doc, messages, dir / "genes_sum.txt");
    // Nothing but the summary is left in the folder (no temporary file).
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
        // A parse that leaves no summary gives an empty folder, and this loop then checks nothing;
        // whether the file should exist is settled by comparing summaryWritten.
        EXPECT_EQ(entry.path().filename(), "genes_sum.txt");
    }
    return result;
}

// Pieces of one byte put a cut before every header line; 7 and 40 bytes cut in between.
const std::vector<ParseOptions> kSplits = {
    {.threads = 1},
    {.threads = 1, .chunkBytes = 1},
    {.threads = 4, .chunkBytes = 1},
    {.threads = 3, .chunkBytes = 7},
    {.threads = 8, .chunkBytes = 40},
};

void ExpectSameAsLineByLine(const std::string& text, const std::string& name) {
    const Outcome expected = LineByLine(text);
    for (const ParseOptions& options : kSplits) {
        SCOPED_TRACE(name + ", threads " + std::to_string(options.threads) + ", pieces of " +
                     std::to_string(options.chunkBytes));
        EXPECT_EQ(InPieces(text, options), expected);
        // The command line's summary: the same messages and file, no genes kept.
        ParseOptions dropping = options;
        dropping.keepGenes = false;
        Outcome dropped = InPieces(text, dropping);
        EXPECT_TRUE(dropped.genes.empty());
        // The genes are expected to be missing here, and the line above has checked that. Filling
        // them in from the reference lets one comparison cover the remaining fields.
        dropped.genes = expected.genes;
        EXPECT_EQ(dropped, expected);
    }
}

// Writes count records named from g<firstNumber> on, in four shapes chosen by g % 4. Gene g starts
// at 1000 * (g + 1) and reaches at most 390 further, so records do not overlap. For g = 5 the base
// is 6000 and the shape is 1: complement(join(6000..6040, a line break, 6100..6170)). Passing
// firstNumber lets a second call carry on the numbering: ManyGenes(6) and ManyGenes(6, 6) give g0
// to g11.
std::string ManyGenes(int count, int firstNumber = 0) {
    std::string text;
    for (int g = firstNumber; g < firstNumber + count; ++g) {
        const int base = 1000 * (g + 1);
        text += ">g" + std::to_string(g) + "\n";
        switch (g % 4) {
            case 0:
                text += "join(" + std::to_string(base) + ".." + std::to_string(base + 50) + "," +
                        std::to_string(base + 200) + ".." + std::to_string(base + 260) + ")\n";
                break;
            case 1:
                text += "complement(join(" + std::to_string(base) + ".." +
                        std::to_string(base + 40) + ",\n" + std::to_string(base + 100) + ".." +
                        std::to_string(base + 170) + "))\n";
                break;
            case 2:
                text += std::to_string(base) + ".." + std::to_string(base + 99) + "\n";
                break;
            default:
                text += "join(complement(" + std::to_string(base + 300) + ".." +
                        std::to_string(base + 390) + "),complement(" + std::to_string(base) + ".." +
                        std::to_string(base + 120) + "))\n";
        }
    }
    return text;
}

TEST(ChunkedParse, GivesWhatOneLineByLinePassGives) {
    const std::string genes = ManyGenes(12);
    // The x where a number belongs makes this record stop the parse; stop2 does so by another
    // route, so the two give messages that can be told apart.
    const std::string stop1 = ">bad1\njoin(10..20,x..40)\n";
    const std::string stop2 = ">bad2\njoin(50..60,40..45)\n";  // exons out of order
    struct Case {
        std::string name;
        std::string text;
    };
    // With two stops, a later piece may reach its bad record before an earlier piece reaches its
    // own; the result must still show the one that comes first in the text. Other cases put
    // breaks, blank lines or an unclosed join around the places where a cut may fall.
    const std::vector<Case> cases = {
        {"clean", genes},
        {"stop in the first piece", stop1 + genes},
        {"stop in a middle piece", ManyGenes(6) + stop1 + ManyGenes(6, 6)},
        {"stop in the last piece", genes + stop1},
        {"two stops, only the first shown", ManyGenes(3) + stop2 + ManyGenes(5, 3) + stop1 + genes},
        {"a record over many lines",
         ">long\njoin(1..10,\n20..30,\n\n40..50,\n60..70,\n80..90)\n" + ManyGenes(3)},
        {"a record open at the next header",
         ManyGenes(2) + ">open\njoin(1..10,\n20..30,\n" + ManyGenes(2, 2) + ">tail\njoin(5..9,"},
        {"headers behind spaces, tabs and CR", "  >a\n1..5\n\t>b\n7..9\n\r>c\n11..15\n"},
        {"nameless headers and stray lines",
         "1..5\njoin(1..2)\n>\n3..4\n>   \n" + ManyGenes(3) + ">\n"},
        {"'>' inside a line is no header", ">a\njoin(1..5,\n7..9)>b\n>c\n1..3\n"},
        {"CR LF lines and no final break", ">a\r\njoin(1..5,\r\n7..9)\r\n>b\r\n20..30"},
        {"null genes reported with line numbers far down",
         ManyGenes(40) + ">empty\n()\n" + ManyGenes(40, 40) + ">x\n"},
        {"only location lines", "1..5\njoin(1..10,20..30)\n"},
        {"a name too long for the summary's line buffer",
         ManyGenes(5) + ">" + std::string(600, 'n') + "\n1..5\n" + ManyGenes(5, 5)},
        {"empty lines only", "\n\n\n"},
    };
    for (const Case& c : cases) {
        ExpectSameAsLineByLine(c.text, c.name);
    }
}

TEST(ChunkedParse, RealRecordFilesGiveTheSameAsOneLineByLinePass) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(ExamplesDir())) {
        files.push_back(entry.path());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(DataDir() / "summary")) {
        files.push_back(entry.path() / "input.txt");
    }
    // Guards against folders that are nearly empty, where the loop below would pass having
    // compared little or nothing.
    ASSERT_GT(files.size(), 3u);
    for (const fs::path& file : files) {
        ExpectSameAsLineByLine(ReadFileBytes(file), file.string());
    }
}

TEST(ChunkedParse, ALargeTextOnEveryCoreGivesTheSameAsOnePass) {
    // Large enough for the default to spread the work: the default options, pieces of
    // their default size on at least two threads.
    std::string text = ManyGenes(45000);
    text += ">bad\njoin(10..20,x..40)\n" + ManyGenes(100, 45000);
    // Fails if the text no longer exceeds two threads' share, for instance after kBytesPerThread
    // is raised; the comparison would then no longer exercise the threads.
    ASSERT_GT(text.size(), 2 * ParseOptions::kBytesPerThread);
    const Outcome expected = LineByLine(text);
    EXPECT_EQ(expected.outcome, ParseOutcome::Stopped);
    EXPECT_EQ(InPieces(text, {}), expected);
    // Cuts the text just before the bad record, leaving the 45000 good genes, so the same large
    // text is checked once with a stop and once without.
    text.resize(text.find(">bad"));
    EXPECT_EQ(InPieces(text, {}), LineByLine(text));
}

// A large old gene array is freed on threads before the new Parse: nothing of it is left,
// whether the new text parses, stops or is empty.
TEST(ChunkedParse, ManyGenesOfTheLastParseGoFirst) {
    TempDir dir;
    CQuorvelDoc doc;
    doc.SetPathName((dir / "genes.txt").string());
    const std::string records = ManyGenes(80000);
    for (const std::string& text :
         {std::string(">new\n1..5\n"), std::string(">new\n1..5\n>bad\njoin(1..4,x)\n"),
          std::string()}) {
        CollectingMessageSink messages;
        ASSERT_EQ(RunParseChunks(doc, records, messages, {.threads = 4}), ParseOutcome::Completed);
        ASSERT_EQ(doc.m_GeneArray.size(), 80000u);
        // The same document is parsed again and again, so the flag is cleared by hand before each
        // new parse.
        doc.m_bParsed = false;
        RunParseChunks(doc, text, messages, {.threads = 4});
        // Each text has at most one good record, so a larger array would mean genes of the 80000
        // were left behind.
        ASSERT_LE(doc.m_GeneArray.size(), 1u);
        if (!text.empty()) {
            EXPECT_EQ(doc.m_GeneArray[0].m_strName, "new");
        }
        doc.m_bParsed = false;
    }
}

TEST(HeaderChunks, EveryPieceButTheFirstStartsAtAHeaderLine) {
    const std::string text = "x\n>a\n1..2\n  >b\n>c\nfoo>d\n\t\r>e\n1..4";
    // Runs from pieces of one byte to a size larger than the whole text, so a cut is asked for at
    // every possible distance.
    for (std::size_t size = 1; size <= text.size() + 1; ++size) {
        SCOPED_TRACE(size);
        const std::vector<std::string_view> pieces = SplitAtHeaders(text, size);
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            joined += pieces[i];
            if (i > 0) {
                const std::size_t first = pieces[i].find_first_not_of(" \t\r");
                ASSERT_NE(first, std::string_view::npos);
                EXPECT_EQ(pieces[i][first], '>');
                // The pieces are views into text, so subtracting the data pointers gives a piece's
                // offset; the byte before it must be a line break.
                EXPECT_EQ(text[static_cast<std::size_t>(pieces[i].data() - text.data()) - 1], '\n');
            }
        }
        // Equal texts show that no byte was dropped, repeated or moved by the cuts.
        EXPECT_EQ(joined, text);
    }
    // The fifth piece is the "x" line ahead of the first header. Spaces and tabs before a header
    // go with it: "  >b" starts its own piece.
    EXPECT_EQ(SplitAtHeaders(text, 1).size(), 5u);  // a, b, c, e: "foo>d" is no header
    EXPECT_EQ(SplitAtHeaders("", 10).size(), 1u);
}

}  // namespace

}  // namespace qv::test

namespace qv::test {

namespace {

// The expected values fit a busy figure rounded to the nearest core: 12.6 counts as 13 and leaves
// 2 of 15, while 0.4 counts as 0 and leaves all 3. The result is never under one, even with 40
// busy, and a busy figure of -1 gives the same as an idle machine.
TEST(ParseThreads, TheDefaultTakesTheIdleCoresUpToTheCap) {
    const struct {
        std::size_t wanted;
        unsigned cores;
        double busy;
        unsigned threads;
    } cases[] = {
        {0, 15, 0.0, 1},  // a text under a thread's share: one
        {100, 15, 0.0, kDefaultThreadCap},
        {100, 15, 5.0, kDefaultThreadCap},  // a third of the cores busy: still the cap
        {100, 15, 12.6, 2},                 // 13 busy: the two left
        {100, 15, 40.0, 1},                 // more work than cores: one
        {100, 1, 0.0, 1},                   // pinned to one core
        {100, 3, 0.4, 3},
        {2, 15, 0.0, 2},  // no more than the work can use
        {100, 15, -1.0, kDefaultThreadCap},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseThreads(c.wanted, c.cores, c.busy), c.threads)
            << c.wanted << " on " << c.cores << " with " << c.busy << " busy";
    }
}

}  // namespace

}  // namespace qv::test
