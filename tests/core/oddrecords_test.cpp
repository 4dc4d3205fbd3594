// Records that no annotation tool writes but a typing slip or a fuzzer does: ranges that
// change direction in the middle of a record, and spans at the edges of the int range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/messagesink.h"
#include "model/genestruct.h"
#include "model/quorveldoc.h"
#include "parse/introns.h"
#include "parse/linesource.h"
#include "parse/parsecommand.h"
#include "tests/support/tempdir.h"

namespace qv::test {

namespace {

using Outcome = ParseOutcome;

std::string Describe(const GeneStruct& gene) {
    std::string text = gene.m_strName + " FL " + std::to_string(gene.m_nFullLength);
    for (const Exon& e : gene.m_ExonList) {
        text += " [" + std::to_string(e.m_nStart) + "," + std::to_string(e.m_nEnd) + "]";
    }
    for (const Intron& i : gene.m_IntronList) {
        text += " {" + std::to_string(i.m_nStart) + "," + std::to_string(i.m_nEnd) + "," +
                std::to_string(i.m_nLength) + "," + std::to_string(i.m_nPhase) + "}";
    }
    return text;
}

struct Case {
    const char* text;
    Outcome outcome;
    std::vector<std::string> messages;
    std::vector<std::string> genes;
};

TEST(OddRecords, RangesThatChangeDirectionStopParse) {
    const std::vector<Case> cases = {
        // Forward ranges read, then a complement line: not one gene in one direction.
        {">g\njoin(1..5,1..1420,\ncomplement(12..80))",
         Outcome::Stopped,
         {"g: Complement data error in Ln 3 At complement(12..80"},
         {}},
        {">g\njoin(12..800,\ncomplement(-2147483000))",
         Outcome::Stopped,
         {"g: Complement data error in Ln 3 At complement(-2147483000"},
         {}},
        {">g\njoin(12..80,\n  complement(200..311),\ncomplement(400..500))",
         Outcome::Stopped,
         {"g: Complement data error in Ln 3 At complement(200..311),"},
         {}},
        // The same through a nested join(complement(..)) line; the genes before stay.
        {">a\n1..5\n>g\njoin(12..80,\njoin(complement(200..311)))\n>b\n1..2",
         Outcome::Stopped,
         {"g: Complement data error in Ln 5 At complement(200..311"},
         {"a FL 5 [1,5]"}},
        // A join( line with no range, then complement lines: one complement gene.
        {">g\njoin(\ncomplement(200..311),\ncomplement(12..80))",
         Outcome::Completed,
         {},
         {"g FL 300 [311,200] [80,12] {199,81,119,1}"}},
        {">g\njoin(\ncomplement(200..311),complement(12..80)\n)",
         Outcome::Completed,
         {},
         {"g FL 300 [311,200] [80,12] {199,81,119,1}"}},
        // Complement ranges read before the per-exon form is switched on stay one direction.
        {">g\ncomplement(40..50,\njoin(complement(20..30)))",
         Outcome::Completed,
         {},
         {"g FL 31 [50,40] [30,20] {39,31,9,2}"}},
        // The one-line forms.
        {">g\njoin(complement(200..311),complement(12..80))",
         Outcome::Completed,
         {},
         {"g FL 300 [311,200] [80,12] {199,81,119,1}"}},
        {">g\ncomplement(join(12..80,200..311))",
         Outcome::Completed,
         {},
         {"g FL 300 [311,200] [80,12] {199,81,119,1}"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        CQuorvelDoc doc;
        doc.SetPathName((dir / "genes.txt").string());
        CollectingMessageSink messages;
        const Outcome outcome = RunParseText(doc, c.text, messages);
        std::vector<std::string> genes;
        for (const GeneStruct& gene : doc.m_GeneArray) {
            genes.push_back(Describe(gene));
        }
        EXPECT_EQ(outcome, c.outcome) << c.text;
        EXPECT_EQ(messages.Messages(), c.messages) << c.text;
        EXPECT_EQ(genes, c.genes) << c.text;
        EXPECT_EQ(doc.m_bParsed, c.outcome == Outcome::Completed) << c.text;
    }
}

GeneStruct GeneOf(std::vector<Exon> exons) {
    GeneStruct gene;
    gene.m_strName = "g";
    gene.m_nExonCount = static_cast<int>(exons.size());
    gene.m_ExonList = std::move(exons);
    return gene;
}

TEST(OddRecords, IntronsAndSpansThatDoNotFitAnIntAreRefused) {
    struct Span {
        std::vector<Exon> exons;
        bool complement;
        const char* message;
    };
    const std::vector<Span> cases = {
        // An intron longer than an int, in a span that fits one as a difference of ends.
        {{Exon(12, 800, 789), Exon(-2147483000, -2147483000, 1)},
         true,
         "g: Full length out of range between (-2147483000, 12)"},
        {{Exon(-2147483648, -2147483648, 1), Exon(2147483646, 2147483646, 1)},
         false,
         "g: Full length out of range between (-2147483648, 2147483646)"},
        {{Exon(2147483646, 2147483646, 1), Exon(-2147483648, -2147483648, 1)},
         true,
         "g: Full length out of range between (-2147483648, 2147483646)"},
    };
    for (const Span& c : cases) {
        GeneStruct gene = GeneOf(c.exons);
        CollectingMessageSink messages;
        EXPECT_FALSE(DeriveIntrons(gene, c.complement, messages)) << Describe(gene);
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message}) << Describe(gene);
    }
    // The widest spans that fit are kept, every value as computed.
    GeneStruct widest = GeneOf({Exon(1, 1, 1), Exon(2147483647, 2147483647, 1)});
    CollectingMessageSink messages;
    ASSERT_TRUE(DeriveIntrons(widest, false, messages));
    EXPECT_EQ(Describe(widest),
              "g FL 2147483647 [1,1] [2147483647,2147483647] "
              "{2,2147483646,2147483645,1}");
}

}  // namespace

}  // namespace qv::test
