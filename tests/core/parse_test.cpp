#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "common/messagesink.h"
#include "model/quorveldoc.h"
#include "parse/linesource.h"
#include "parse/parsecommand.h"
#include "parse/summarywriter.h"
#include "parse/rangerule.h"
#include "tests/support/genedescription.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace {

struct ParseResult {
    ParseOutcome outcome;
    std::vector<std::string> genes;
    std::vector<std::string> messages;
    bool summaryWritten;
    bool parsed;
};

// Parses text as the document <temp>/genes.txt, so that a summary lands in the temp folder.
ParseResult Parse(const std::string& text) {
    TempDir dir;
    CQuorvelDoc doc;
    doc.SetPathName((dir / "genes.txt").string());
    CollectingMessageSink messages;
    ParseResult result{RunParseText(doc, text, messages),
                       {},
                       messages.Messages(),
                       std::filesystem::exists(dir / "genes_sum.txt"),
                       doc.m_bParsed};
    for (const GeneStruct& gene : doc.m_GeneArray) {
        result.genes.push_back(DescribeGene(gene));
    }
    return result;
}

using Outcome = ParseOutcome;

struct GeneCase {
    const char* text;
    std::vector<std::string> genes;
};

TEST(Parse, BuildsGenesFromEveryRecordForm) {
    const std::vector<GeneCase> cases = {
        // Single-range shortcut: done at once, no ')' needed; the rest of the line is ignored.
        {">geneA\n12..80", {"geneA FL 69 [12,80,69]"}},
        {">geneA\n12..80,200..311", {"geneA FL 69 [12,80,69]"}},
        {">geneA\n5", {"geneA FL 1 [5,5,1]"}},
        {">geneA\n12..80)", {"geneA FL 69 [12,80,69]"}},
        // join over one or several lines; a line of only ')' closes the record.
        {">geneA\njoin(12..80,200..311)", {"geneA FL 300 [12,80,69] [200,311,112] {81,199,119,0}"}},
        {">geneA\njoin(12..80,\n200..311)",
         {"geneA FL 300 [12,80,69] [200,311,112] {81,199,119,0}"}},
        {">geneA\njoin(12..80,200..311\n)",
         {"geneA FL 300 [12,80,69] [200,311,112] {81,199,119,0}"}},
        {">geneA\njoin(12..80,\n\n200..311,\n400..452)",
         {"geneA FL 441 [12,80,69] [200,311,112] [400,452,53] {81,199,119,0} {312,399,88,1}"}},
        // Both complement forms give the exons in transcription order.
        {">geneA\ncomplement(join(12..80,200..311))",
         {"geneA FL 300 [311,200,112] [80,12,69] {199,81,119,1}"}},
        {">geneA\njoin(complement(200..311),complement(12..80))",
         {"geneA FL 300 [311,200,112] [80,12,69] {199,81,119,1}"}},
        {">geneA\njoin(complement(200..311),\ncomplement(12..80))",
         {"geneA FL 300 [311,200,112] [80,12,69] {199,81,119,1}"}},
        {">geneA\ncomplement(join(12..80,\n200..311))",
         {"geneA FL 300 [311,200,112] [80,12,69] {199,81,119,1}"}},
        {">geneA\ncomplement(12..80)", {"geneA FL 69 [80,12,69]"}},
        // Flags that change on a later line mix head and tail placement; the order holds.
        {">geneA\ncomplement(40..50,60..70,\njoin(complement(20..30),complement(1..10)))",
         {"geneA FL 70 [70,60,11] [50,40,11] [30,20,11] [10,1,10] {59,51,9,2} {39,31,9,1} "
          "{19,11,9,0}"}},
        // White space: before '>' and keywords, after "join", after commas, tabs.
        {"  >geneA\n  join (12..80, 200..311)",
         {"geneA FL 300 [12,80,69] [200,311,112] {81,199,119,0}"}},
        {">\t geneA\t\njoin(12..80,\t200..311)\t\r",
         {"geneA FL 300 [12,80,69] [200,311,112] {81,199,119,0}"}},
        {">geneA\njoin( complement(200..311 ), complement( 12..80))",
         {"geneA FL 300 [311,200,112] [80,12,69] {199,81,119,1}"}},
        // Negative coordinates are taken as written.
        {">geneA\njoin(-20..-10,5..9)", {"geneA FL 30 [-20,-10,11] [5,9,5] {-9,4,14,2}"}},
        // Location lines outside a record are ignored; records stay in text order.
        {"join(1..5)\n>b\n7..9\n>a\n1..2", {"b FL 3 [7,9,3]", "a FL 2 [1,2,2]"}},
    };
    for (const GeneCase& c : cases) {
        const ParseResult result = Parse(c.text);
        EXPECT_EQ(result.outcome, Outcome::Completed) << c.text;
        EXPECT_EQ(result.genes, c.genes) << c.text;
        EXPECT_EQ(result.messages, std::vector<std::string>{}) << c.text;
    }
}

TEST(Parse, ReadsALineOfAnyLengthWhole) {
    // Sixty exons on one line: far past a 500-character line buffer.
    std::string line = "join(";
    for (int i = 0; i < 60; ++i) {
        line += (i ? "," : "") + std::to_string(1000000 + i * 100) + ".." +
                std::to_string(1000000 + i * 100 + 49);
    }
    line += ")";
    ASSERT_GT(line.size(), 1000u);
    TempDir dir;
    CQuorvelDoc doc;
    doc.SetPathName((dir / "long.txt").string());
    CollectingMessageSink messages;
    const std::string text = ">long\n" + line + "\n";
    ASSERT_EQ(RunParseText(doc, text, messages), Outcome::Completed);
    ASSERT_EQ(doc.m_GeneArray.size(), 1u);
    const GeneStruct& gene = doc.m_GeneArray[0];
    EXPECT_EQ(gene.m_nExonCount, 60);
    EXPECT_EQ(gene.m_IntronList.size(), 59u);
    EXPECT_EQ(gene.m_ExonList.back().m_nEnd, 1005949);
    EXPECT_EQ(gene.m_nFullLength, 5950);
}

struct MessageCase {
    const char* text;
    Outcome outcome;
    std::vector<std::string> messages;
    std::vector<std::string> genes;  // what stays in the document
};

TEST(Parse, ReportsBadRecordsAndStopsOrSkips) {
    const std::vector<MessageCase> cases = {
        {"", Outcome::Stopped, {"Opening a NULL data file!"}, {}},
        // Skips: Parse goes on.
        {">geneA join(12..80)",
         Outcome::Completed,
         {"geneA join(12..80): Null gene or invalid gene (no end ')') skipped"},
         {}},
        {">geneA\njoin(12..80,\n>geneB\n7..9",
         Outcome::Completed,
         {"geneA: Null gene or invalid gene (no end ')') skipped"},
         {"geneB FL 3 [7,9,3]"}},
        // A header after an unfinished complement record starts with clear flags.
        {">g1\ncomplement(join(12..80,\n>g2\njoin(1..10,20..30))",
         Outcome::Completed,
         {"g1: Null gene or invalid gene (no end ')') skipped"},
         {"g2 FL 30 [1,10,10] [20,30,11] {11,19,9,1}"}},
        {">\n12..80\n>geneB\n7..9",
         Outcome::Completed,
         {"Non-name gene skipped in Ln 1"},
         {"geneB FL 3 [7,9,3]"}},
        {"\n\n>  \t\njoin(1..2)", Outcome::Completed, {"Non-name gene skipped in Ln 3"}, {}},
        {">geneA\njoin()\n>geneB\n)\n>geneC\n1..3",
         Outcome::Completed,
         {"geneA: Null gene (no exons) skipped", "geneB: Null gene (no exons) skipped"},
         {"geneC FL 3 [1,3,3]"}},
        // Stops: the message, the genes before stay, nothing more.
        {">geneA\nJOIN(12..80,200..311)",
         Outcome::Stopped,
         {"geneA: Data format error in Ln 2 At JOIN(12..80,200..311"},
         {}},
        {">ok\n1..5\n>geneA\n  Join(12..80,\n>geneC\n1..2",
         Outcome::Stopped,
         {"geneA: Data format error in Ln 4 At Join(12..80,"},
         {"ok FL 5 [1,5,5]"}},
        {">geneA\n-5..10", Outcome::Stopped, {"geneA: Data format error in Ln 2 At -5..10"}, {}},
        {">geneA\njoin(12..80,200..199)",
         Outcome::Stopped,
         {"geneA: Exon data reading error in Ln 2 At 200..199"},
         {}},
        {">geneA\njoin(12..80,,200..311)",
         Outcome::Stopped,
         {"geneA: Exon data reading error in Ln 2 At "},
         {}},
        {">geneA\njoin(12 ..80,200..311)",
         Outcome::Stopped,
         {"geneA: Exon data reading error in Ln 2 At 12 ..80"},
         {}},
        {">geneA\n12,,80", Outcome::Completed, {}, {"geneA FL 1 [12,12,1]"}},
        {">geneA\n12..x",
         Outcome::Stopped,
         {"geneA: Exon data reading error in Ln 2 At 12..x"},
         {}},
        {">geneA\njoin(complement(1..10),20..30)",
         Outcome::Stopped,
         {"geneA: Complement data error in Ln 2 At 20..30"},
         {}},
        {">geneA\njoin(complement(1..10),\n20..30)",
         Outcome::Stopped,
         {"geneA: Complement data error in Ln 3 At 20..30"},
         {}},
        // The intron check stops Parse; the gene being completed is gone.
        {">ok\n1..5\n>geneA\njoin(1..10,11..20)\n>geneC\n1..2",
         Outcome::Stopped,
         {"geneA: Null or negative intron length between (10, 11)"},
         {"ok FL 5 [1,5,5]"}},
        // Numbers and lengths that do not fit an int are reading errors, not wrap-arounds.
        {">geneA\n99999999999",
         Outcome::Stopped,
         {"geneA: Exon data reading error in Ln 2 At 99999999999"},
         {}},
        {">geneA\njoin(1..2147483648)",
         Outcome::Stopped,
         {"geneA: Exon data reading error in Ln 2 At 1..2147483648"},
         {}},
        {">geneA\njoin(-2147483648..2147483647)",
         Outcome::Stopped,
         {"geneA: Exon data reading error in Ln 2 At -2147483648..2147483647"},
         {}},
        {">geneA\njoin(0..2147483647)",
         Outcome::Stopped,
         {"geneA: Exon data reading error in Ln 2 At 0..2147483647"},
         {}},
        // A span too long for an int is refused rather than stored wrapped.
        {">geneA\njoin(-2000000000..-1999999999,2000000000..2000000001)",
         Outcome::Stopped,
         {"geneA: Full length out of range between (-2000000000, 2000000001)"},
         {}},
        {">geneA\ncomplement(join(-2000000000..-1999999999,2000000000..2000000001))",
         Outcome::Stopped,
         {"geneA: Full length out of range between (-2000000000, 2000000001)"},
         {}},
        // An exon at the very bottom of the range, out of order: no wrap in the check.
        {">geneA\ncomplement(join(5..6,-2147483648..-2147483647))",
         Outcome::Stopped,
         {"geneA: Null or negative intron length between (6, -2147483648)"},
         {}},
    };
    for (const MessageCase& c : cases) {
        const ParseResult result = Parse(c.text);
        EXPECT_EQ(result.outcome, c.outcome) << c.text;
        EXPECT_EQ(result.messages, c.messages) << c.text;
        EXPECT_EQ(result.genes, c.genes) << c.text;
        const bool completed = c.outcome == Outcome::Completed;
        EXPECT_EQ(result.parsed, completed) << c.text;
        EXPECT_EQ(result.summaryWritten, completed && !c.genes.empty()) << c.text;
    }
}

TEST(Parse, ReadsTheMrnaAfterTheCds) {
    const std::vector<MessageCase> cases = {
        // On one line, over several, alone on its line, after a single-range CDS.
        {">a\njoin(100..150,200..260)\nmRNA join(1..150,200..500)",
         Outcome::Completed,
         {},
         {"a FL 161 [100,150,51] [200,260,61] {151,199,49,0} mRNA [1,150,150] [200,500,301]"}},
        {">a\njoin(100..150,200..260)\nmRNA join(1..150,\n200..500)\n>b\n5..9",
         Outcome::Completed,
         {},
         {"a FL 161 [100,150,51] [200,260,61] {151,199,49,0} mRNA [1,150,150] [200,500,301]",
          "b FL 5 [5,9,5]"}},
        {">a\n20..30\nmRNA\n1..40", Outcome::Completed, {}, {"a FL 11 [20,30,11] mRNA [1,40,40]"}},
        // A CDS that is a whole exon, and exons without any UTR.
        {">a\n200..260\nmRNA join(1..50,200..260,300..400)",
         Outcome::Completed,
         {},
         {"a FL 61 [200,260,61] mRNA [1,50,50] [200,260,61] [300,400,101]"}},
        {">a\njoin(1..10,20..30)\nmRNA join(1..10,20..30)",
         Outcome::Completed,
         {},
         {"a FL 30 [1,10,10] [20,30,11] {11,19,9,1} mRNA [1,10,10] [20,30,11]"}},
        // Both complement forms, in transcription order.
        {">a\ncomplement(join(100..150,200..260))\nmRNA complement(join(1..150,200..500))",
         Outcome::Completed,
         {},
         {"a FL 161 [260,200,61] [150,100,51] {199,151,49,1} mRNA [500,200,301] [150,1,150]"}},
        {">a\ncomplement(120..140)\nmRNA join(complement(200..300),complement(100..150))",
         Outcome::Completed,
         {},
         {"a FL 21 [140,120,21] mRNA [300,200,101] [150,100,51]"}},
        // Outside a record "mRNA" is ignored as any location line; a second mRNA too.
        {"mRNA 1..5\n>a\n1..5\nmRNA 1..9\nmRNA 1..20",
         Outcome::Completed,
         {},
         {"a FL 5 [1,5,5] mRNA [1,9,9]"}},
        // As the record's first location it is the record's only one (a non-coding
        // transcript): a location line after it belongs to no record and is ignored.
        {">a\nmRNA join(1..50)\njoin(10..20)",
         Outcome::Completed,
         {"1 non-coding record left out of the summary"},
         {"a FL 50 mRNA [1,50,50]"}},
        // The exons read and checked as the CDS's are.
        {">a\n10..20\nmRNA join(1..30,40..39)",
         Outcome::Stopped,
         {"a: Exon data reading error in Ln 3 At 40..39"},
         {"a FL 11 [10,20,11]"}},
        {">a\n10..20\nmRNA JOIN(1..30)",
         Outcome::Stopped,
         {"a: Data format error in Ln 3 At JOIN(1..30"},
         {"a FL 11 [10,20,11]"}},
        {">a\n10..20\nmRNA join(1..30,30..40)",
         Outcome::Stopped,
         {"a: Null or negative intron length between (30, 30)"},
         {"a FL 11 [10,20,11]"}},
        // Skipped with a message; the gene is drawn from its CDS and Parse goes on.
        {">a\n10..20\nmRNA join(1..30,\n>b\n1..2",
         Outcome::Completed,
         {"a: mRNA without end ')' skipped"},
         {"a FL 11 [10,20,11]", "b FL 2 [1,2,2]"}},
        {">a\n10..20\nmRNA join()",
         Outcome::Completed,
         {"a: Null mRNA (no exons) skipped"},
         {"a FL 11 [10,20,11]"}},
    };
    for (const MessageCase& c : cases) {
        const ParseResult result = Parse(c.text);
        EXPECT_EQ(result.outcome, c.outcome) << c.text;
        EXPECT_EQ(result.messages, c.messages) << c.text;
        EXPECT_EQ(result.genes, c.genes) << c.text;
    }
}

// A record whose only location is its mRNA line: exons without CDS, read and checked as a
// CDS is, among coding records that read as they always did.
TEST(Parse, ReadsNonCodingTranscripts) {
    const std::vector<MessageCase> cases = {
        {">nc\nmRNA join(1..80,200..500)",
         Outcome::Completed,
         {"1 non-coding record left out of the summary"},
         {"nc FL 500 mRNA [1,80,80] [200,500,301]"}},
        {">nc\nmRNA complement(join(1..80,\n200..500))\n>c\njoin(10..20,30..40)",
         Outcome::Completed,
         {"1 non-coding record left out of the summary"},
         {"nc FL 500 mRNA [500,200,301] [80,1,80]", "c FL 31 [10,20,11] [30,40,11] {21,29,9,2}"}},
        {">nc\nmRNA\n5..9\n>n2\nmRNA join(complement(30..40),complement(1..10))",
         Outcome::Completed,
         {"2 non-coding records left out of the summary"},
         {"nc FL 5 mRNA [5,9,5]", "n2 FL 40 mRNA [40,30,11] [10,1,10]"}},
        // A second mRNA line after a non-coding one is no location of any record.
        {">nc\nmRNA 1..9\nmRNA 1..20",
         Outcome::Completed,
         {"1 non-coding record left out of the summary"},
         {"nc FL 9 mRNA [1,9,9]"}},
        // Bad exons are the CDS's messages; the record is gone, not drawn from a CDS.
        {">nc\nmRNA join(1..30,30..40)",
         Outcome::Stopped,
         {"nc: Null or negative intron length between (30, 30)"},
         {}},
        {">nc\nmRNA join(1..30,x)",
         Outcome::Stopped,
         {"nc: Exon data reading error in Ln 2 At x"},
         {}},
        {">nc\nmRNA join(1..30,\n>b\n1..2",
         Outcome::Completed,
         {"nc: Null gene or invalid gene (no end ')') skipped"},
         {"b FL 2 [1,2,2]"}},
        {">nc\nmRNA join()\n>b\n1..2",
         Outcome::Completed,
         {"nc: Null mRNA (no exons) skipped"},
         {"b FL 2 [1,2,2]"}},
        // Not the keyword: as before.
        {">a\nmRNAx join(1..50)",
         Outcome::Stopped,
         {"a: Data format error in Ln 2 At mRNAx join(1..50"},
         {}},
    };
    for (const MessageCase& c : cases) {
        const ParseResult result = Parse(c.text);
        EXPECT_EQ(result.outcome, c.outcome) << c.text;
        EXPECT_EQ(result.messages, c.messages) << c.text;
        EXPECT_EQ(result.genes, c.genes) << c.text;
    }
}

// Non-coding records have no summary lines; the coding records' lines are as without them.
TEST(Parse, LeavesNonCodingRecordsOutOfTheSummary) {
    const std::string coding = ">a\njoin(10..20,30..40)\n>b\ncomplement(5..90)\n";
    const std::string mixed =
        ">n1\nmRNA join(1..5,9..20)\n>a\njoin(10..20,30..40)\n"
        ">n2\nmRNA 3..7\n>b\ncomplement(5..90)\n";
    TempDir dir;
    const auto parsed = [&](const std::string& text) {
        CQuorvelDoc doc;
        doc.SetPathName((dir / "genes.txt").string());
        CollectingMessageSink messages;
        RunParseText(doc, text, messages);
        return doc.m_GeneArray;
    };
    const GeneArray codingGenes = parsed(coding);
    const GeneArray mixedGenes = parsed(mixed);
    ASSERT_EQ(mixedGenes.size(), 4u);
    EXPECT_TRUE(mixedGenes[0].IsNonCoding());
    EXPECT_FALSE(mixedGenes[1].IsNonCoding());
    EXPECT_EQ(SummaryWriter::NonCodingCount(mixedGenes), 2u);
    EXPECT_EQ(SummaryWriter::Format(mixedGenes).View(), SummaryWriter::Format(codingGenes).View());
    EXPECT_EQ(SummaryWriter::Format(mixedGenes, SummaryWriter::kLineBufferSize, true).View(),
              SummaryWriter::Format(codingGenes, SummaryWriter::kLineBufferSize, true).View());
}

TEST(Parse, DrawsFromTheCdsAloneWhenItLeavesTheExons) {
    const char* const outside[] = {
        ">g\njoin(10..20,40..50)\nmRNA join(1..30,40..60)",   // CDS runs past an exon's end
        ">g\njoin(10..20,40..50)\nmRNA join(1..20,35..60)",   // CDS intron not an mRNA intron
        ">g\njoin(10..20,40..50)\nmRNA join(1..15,18..60)",   // mRNA intron inside the CDS
        ">g\njoin(10..20,40..50)\nmRNA join(12..20,40..60)",  // CDS starts before the exons
        ">g\njoin(10..20,40..50)\nmRNA join(1..20,40..45)",   // and ends after them
        ">g\n10..20\nmRNA 30..60",                            // no overlap at all
        ">g\n10..20\nmRNA complement(1..60)",                 // the other strand
    };
    for (const char* text : outside) {
        const ParseResult result = Parse(text);
        EXPECT_EQ(result.outcome, Outcome::Completed) << text;
        EXPECT_EQ(
            result.messages,
            std::vector<std::string>{"g: CDS not within the mRNA exons; drawn from the CDS alone"})
            << text;
        ASSERT_EQ(result.genes.size(), 1u) << text;
        EXPECT_EQ(result.genes[0].find("mRNA"), std::string::npos) << text;
    }
}

TEST(Parse, FindsIntronsAndPhases) {
    const std::vector<GeneCase> cases = {
        {">g\njoin(1..10,20..30,40..50)",
         {"g FL 50 [1,10,10] [20,30,11] [40,50,11] {11,19,9,1} {31,39,9,0}"}},
        {">g\ncomplement(join(1..10,20..30))", {"g FL 30 [30,20,11] [10,1,10] {19,11,9,2}"}},
        {">g\njoin(1..10,12..20)", {"g FL 20 [1,10,10] [12,20,9] {11,11,1,1}"}},
        {">g\njoin(1..2,4..5,7..8,10..11)",
         {"g FL 11 [1,2,2] [4,5,2] [7,8,2] [10,11,2] {3,3,1,2} {6,6,1,1} {9,9,1,0}"}},
        {">g\njoin(1..2147483647)", {"g FL 2147483647 [1,2147483647,2147483647]"}},
    };
    for (const GeneCase& c : cases) {
        const ParseResult result = Parse(c.text);
        EXPECT_EQ(result.genes, c.genes) << c.text;
        EXPECT_TRUE(result.messages.empty()) << c.text;
    }

    struct Failure {
        const char* text;
        const char* message;
    };
    const std::vector<Failure> failures = {
        {">g\njoin(1..10,11..20)", "g: Null or negative intron length between (10, 11)"},
        {">g\njoin(1..10,5..20)", "g: Null or negative intron length between (10, 5)"},
        {">g\njoin(20..30,1..10)", "g: Null or negative intron length between (30, 1)"},
        {">g\njoin(complement(1..10),complement(20..30))",
         "g: Null or negative intron length between (30, 1)"},
        {">g\ncomplement(join(1..10,11..20))",
         "g: Null or negative intron length between (10, 11)"},
        {">g\njoin(1..5,10..20,21..30)", "g: Null or negative intron length between (20, 21)"},
    };
    for (const Failure& f : failures) {
        const ParseResult result = Parse(f.text);
        EXPECT_EQ(result.outcome, Outcome::Stopped) << f.text;
        EXPECT_EQ(result.messages, std::vector<std::string>{f.message}) << f.text;
        EXPECT_TRUE(result.genes.empty()) << f.text;
    }
}

TEST(Parse, DoesNothingOnAParsedDocumentAndClearsOldGenesOtherwise) {
    TempDir dir;
    CQuorvelDoc doc;
    doc.SetPathName((dir / "genes.txt").string());
    CollectingMessageSink messages;
    const std::string first = ">old\n1..5\n";
    ASSERT_EQ(RunParseText(doc, first, messages), Outcome::Completed);
    std::filesystem::remove(dir / "genes_sum.txt");

    const std::string second = ">new\n7..9\n";
    EXPECT_EQ(RunParseText(doc, second, messages), Outcome::AlreadyParsed);
    ASSERT_EQ(doc.m_GeneArray.size(), 1u);
    EXPECT_EQ(doc.m_GeneArray[0].m_strName, "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "genes_sum.txt"));

    // Edited: the old genes go even when the new text stops at once.
    doc.m_bParsed = false;
    const std::string bad = ">new\nJOIN(1..2)\n";
    EXPECT_EQ(RunParseText(doc, bad, messages), Outcome::Stopped);
    EXPECT_TRUE(doc.m_GeneArray.empty());
    doc.m_GeneArray.emplace_back();
    EXPECT_EQ(RunParseText(doc, "", messages), Outcome::Stopped);
    EXPECT_TRUE(doc.m_GeneArray.empty());
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"new: Data format error in Ln 2 At JOIN(1..2",
                                        "Opening a NULL data file!"}));
}

// The two ways the program reads a whole text agree: in one pass with the summary handed to
// a writer (the command line's -o) and in pieces on threads with the summary beside the
// document (the window, the command line's files): the same outcome, genes, messages (line
// numbers included) and summary.
TEST(Parse, ReadingTheWholeTextInOnePassMatchesThePiecesOnThreads) {
    std::vector<std::string> texts = {
        "",
        "\n",
        ">a\r\njoin(1..5,\r\n9..12)\r\n",
        ">a\njoin(1..5,9..12)",  // no final line break
        ">a\n\n>\n7..9\n>b\ncomplement(join(1..5,\n9..12))\n>c\njoin(1..5",
        ">ok\n1..3\n>a\njoin(1..5,5..9)\n>b\n1..2\n",  // stops in the middle
        ">a\njoin(12..80,,200..311)\n",
        ">a\rb\n1..5\n",  // a lone CR stays in the name
    };
    // The example documents and the summary cases' inputs as well.
    for (const auto& entry : std::filesystem::directory_iterator(ExamplesDir())) {
        if (entry.path().extension() == ".txt" && !entry.path().stem().string().ends_with("_sum")) {
            texts.push_back(ReadFileBytes(entry.path()));
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(DataDir() / "summary")) {
        texts.push_back(ReadFileBytes(entry.path() / "input.txt"));
    }
    ASSERT_GT(texts.size(), 8u);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        TempDir listDir;
        TempDir passDir;
        CQuorvelDoc listDoc;
        CQuorvelDoc passDoc;
        listDoc.SetPathName((listDir / "genes.txt").string());
        passDoc.SetPathName((passDir / "genes.txt").string());
        CollectingMessageSink listMessages;
        CollectingMessageSink passMessages;
        const Outcome listOutcome = RunParseText(
            listDoc, text, listMessages, [&listDoc](const GeneArray& genes, MessageSink& messages) {
                return SummaryWriter::Write(genes, listDoc.GetPathName(), messages);
            });
        const Outcome passOutcome = RunParseText(passDoc, text, passMessages);
        EXPECT_EQ(passOutcome, listOutcome);
        EXPECT_EQ(passMessages.Messages(), listMessages.Messages());
        ASSERT_EQ(passDoc.m_GeneArray.size(), listDoc.m_GeneArray.size());
        for (std::size_t i = 0; i < listDoc.m_GeneArray.size(); ++i) {
            EXPECT_EQ(DescribeGene(passDoc.m_GeneArray[i]), DescribeGene(listDoc.m_GeneArray[i]));
        }
        const bool summary = std::filesystem::exists(listDir / "genes_sum.txt");
        ASSERT_EQ(std::filesystem::exists(passDir / "genes_sum.txt"), summary);
        if (summary) {
            EXPECT_EQ(ReadFileBytes(passDir / "genes_sum.txt"),
                      ReadFileBytes(listDir / "genes_sum.txt"));
        }
    }
}

TEST(RangeRule, ReadsLikeIntDotDotInt) {
    struct Case {
        const char* text;
        bool ok;
        int a, b, length;
    };
    const std::vector<Case> cases = {
        {"12..80", true, 12, 80, 69},
        {"7..7", true, 7, 7, 1},
        {"5", true, 5, 5, 1},
        {" \t12.. 80", true, 12, 80, 69},
        {"+5..+7", true, 5, 7, 3},
        {"-7..-5", true, -7, -5, 3},
        {"12..80junk", true, 12, 80, 69},
        {"1..2..3", true, 1, 2, 2},
        {"5abc", true, 5, 5, 1},
        {"0012..0080", true, 12, 80, 69},
        {"2147483647", true, INT_MAX, INT_MAX, 1},
        {"-2147483648", true, INT_MIN, INT_MIN, 1},
        {"1..2147483647", true, 1, INT_MAX, INT_MAX},
        {"-2147483647..-1", true, -2147483647, -1, INT_MAX},
        {"12 ..80", false, 0, 0, 0},
        {"12. .80", true, 12, 12, 1},  // no "..": one number
        {"5x..7", false, 0, 0, 0},
        {"8..7", false, 0, 0, 0},
        {"-5..-7", false, 0, 0, 0},
        {"5..", false, 0, 0, 0},
        {"..5", false, 0, 0, 0},
        {"- 5", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"abc", false, 0, 0, 0},
        {"2147483648", false, 0, 0, 0},
        {"-2147483649", false, 0, 0, 0},
        {"1..99999999999999999999", false, 0, 0, 0},
        {"0..2147483647", false, 0, 0, 0},
        {"-2147483648..0", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<ExonRange> range = ReadRange(c.text);
        ASSERT_EQ(range.has_value(), c.ok) << c.text;
        if (range) {
            EXPECT_EQ(range->a, c.a) << c.text;
            EXPECT_EQ(range->b, c.b) << c.text;
            EXPECT_EQ(range->length, c.length) << c.text;
        }
    }
}

}  // namespace

}  // namespace qv::test
