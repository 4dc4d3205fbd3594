// One typed suite over the import formats: the same two genes (one on each strand) written
// as GFF3, GTF, GenBank, EMBL and BED12 give the same records, whatever each format's
// traps (GTF's stop codon outside the CDS, BED's 0-based blocks and thick ends, flat
// files' complement()).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/messagesink.h"
#include "import/importer.h"
#include "model/genestruct.h"
#include "parse/cdsparser.h"
#include "parse/linesource.h"

namespace qv::test {

namespace {

using namespace qv::import;

// Two lines a gene: a header, then a location whose ranges ascend even inside complement(). The
// Text() of each struct below has to describe exactly these pieces, so a change here means a
// change in all five.
constexpr const char* kRecords =
    ">demo\njoin(101..200,301..420,601..700)\n>rev\ncomplement(join(1101..1200,1301..1400))\n";

// The format structs are the type parameters of the suite below. Each must offer kFormat, the
// format expected to be told from the content, Text() with the two coding genes, and NonCoding()
// with a third gene, nc. A test appends NonCoding() to Text(), so it must still be valid in that
// place.
struct Gff3 {
    static constexpr AnnotationFormat kFormat = AnnotationFormat::Gff3;
    static std::string Text() {
        return "##gff-version 3\n"
               "c1\ts\tgene\t51\t750\t.\t+\t.\tID=g1;Name=demo\n"
               "c1\ts\tmRNA\t51\t750\t.\t+\t.\tID=t1;Parent=g1\n"
               "c1\ts\texon\t51\t200\t.\t+\t.\tParent=t1\n"
               "c1\ts\tCDS\t101\t200\t.\t+\t0\tParent=t1\n"
               "c1\ts\tCDS\t301\t420\t.\t+\t2\tParent=t1\n"
               "c1\ts\tCDS\t601\t700\t.\t+\t2\tParent=t1\n"
               "c1\ts\tgene\t1101\t1400\t.\t-\t.\tID=g2;Name=rev\n"
               "c1\ts\tmRNA\t1101\t1400\t.\t-\t.\tID=t2;Parent=g2\n"
               "c1\ts\tCDS\t1101\t1200\t.\t-\t1\tParent=t2\n"
               "c1\ts\tCDS\t1301\t1400\t.\t-\t0\tParent=t2\n";
    }
    static std::string NonCoding() {
        return "c2\ts\tgene\t2001\t2400\t.\t-\t.\tID=g3;Name=nc\n"
               "c2\ts\tncRNA\t2001\t2400\t.\t-\t.\tID=t3;Parent=g3\n"
               "c2\ts\texon\t2301\t2400\t.\t-\t.\tParent=t3\n"
               "c2\ts\texon\t2001\t2100\t.\t-\t.\tParent=t3\n";
    }
};

struct Gtf {
    static constexpr AnnotationFormat kFormat = AnnotationFormat::Gtf;
    static std::string Text() {
        const std::string demo = "\tgene_id \"g1\"; transcript_id \"t1\"; gene_name \"demo\";\n";
        const std::string rev = "\tgene_id \"g2\"; transcript_id \"t2\"; gene_name \"rev\";\n";
        // The import has to join each stop codon to the CDS next to it. On the forward strand it
        // follows the last piece: 601..697 and 698..700 give 601..700. On the reverse strand it
        // lies at the low end: 1101..1103 and 1104..1200 give 1101..1200.
        return "c1\ts\texon\t51\t200\t.\t+\t." + demo + "c1\ts\tCDS\t101\t200\t.\t+\t0" + demo +
               "c1\ts\tCDS\t301\t420\t.\t+\t2" + demo + "c1\ts\tCDS\t601\t697\t.\t+\t2" + demo +
               "c1\ts\tstop_codon\t698\t700\t.\t+\t0" + demo + "c1\ts\tCDS\t1301\t1400\t.\t-\t0" +
               rev + "c1\ts\tCDS\t1104\t1200\t.\t-\t1" + rev +
               "c1\ts\tstop_codon\t1101\t1103\t.\t-\t0" + rev;
    }
    static std::string NonCoding() {
        const std::string nc = "\tgene_id \"g3\"; transcript_id \"t3\"; gene_name \"nc\";\n";
        return "c2\ts\texon\t2301\t2400\t.\t-\t." + nc + "c2\ts\texon\t2001\t2100\t.\t-\t." + nc;
    }
};

struct GenBank {
    static constexpr AnnotationFormat kFormat = AnnotationFormat::GenBank;
    // The first location runs over two lines, broken after a comma, and has to be put together
    // again before it is read. The closing // ends the entry, so NonCoding() can follow as a
    // second one.
    static std::string Text() {
        return "LOCUS       c1                      2000 bp    DNA     linear   UNK\n"
               "FEATURES             Location/Qualifiers\n"
               "     gene            51..750\n"
               "                     /gene=\"demo\"\n"
               "     CDS             join(101..200,301..420,\n"
               "                     601..700)\n"
               "                     /gene=\"demo\"\n"
               "     CDS             complement(join(1101..1200,1301..1400))\n"
               "                     /gene=\"rev\"\n"
               "ORIGIN\n//\n";
    }
    static std::string NonCoding() {
        return "LOCUS       c2                      3000 bp    DNA     linear   UNK\n"
               "FEATURES             Location/Qualifiers\n"
               "     gene            complement(2001..2400)\n"
               "                     /gene=\"nc\"\n"
               "     ncRNA           complement(join(2001..2100,2301..2400))\n"
               "                     /gene=\"nc\"\n"
               "ORIGIN\n//\n";
    }
};

struct Embl {
    static constexpr AnnotationFormat kFormat = AnnotationFormat::Embl;
    // The reverse gene is a join of complements with the high piece first, the other way round
    // from GenBank's complement(join()), and must still give the same ascending record.
    static std::string Text() {
        return "ID   c1; SV 1; linear; genomic DNA; STD; UNC; 2000 BP.\n"
               "FH   Key             Location/Qualifiers\n"
               "FT   CDS             join(101..200,301..420,601..700)\n"
               "FT                   /gene=\"demo\"\n"
               "FT   CDS             join(complement(1301..1400),complement(1101..1200))\n"
               "FT                   /gene=\"rev\"\n"
               "//\n";
    }
    static std::string NonCoding() {
        return "ID   c2; SV 1; linear; genomic DNA; STD; UNC; 3000 BP.\n"
               "FH   Key             Location/Qualifiers\n"
               "FT   gene            complement(2001..2400)\n"
               "FT                   /gene=\"nc\"\n"
               "FT   misc_RNA        join(complement(2301..2400),complement(2001..2100))\n"
               "FT                   /gene=\"nc\"\n"
               "//\n";
    }
};

struct Bed12 {
    static constexpr AnnotationFormat kFormat = AnnotationFormat::Bed;
    static std::string Text() {
        // Block starts count from the transcript's start, 50, and are 0-based: start 0 and size
        // 150 give 51..200, which the thick start 100 cuts to 101..200. The last block, 550 and
        // 150, gives 601..750, which the thick end 700 cuts to 601..700. The middle block, 250 and
        // 120, lies inside the thick part and stays whole as 301..420.
        return "c1\t50\t750\tdemo\t0\t+\t100\t700\t0\t3\t150,120,150,\t0,250,550,\n"
               "c1\t1100\t1400\trev\t0\t-\t1100\t1400\t0\t2\t100,100,\t0,200,\n";
    }
    static std::string NonCoding() {
        // Thick start and thick end are equal, so no base is coding. The blocks alone give the
        // exons: 2000 + 0 starts 2001..2100 and 2000 + 300 starts 2301..2400.
        return "c2\t2000\t2400\tnc\t0\t-\t2400\t2400\t0\t2\t100,100,\t0,300,\n";
    }
};

template <class Format>
class SameGeneInEveryFormat : public ::testing::Test {};

using Formats = ::testing::Types<Gff3, Gtf, GenBank, Embl, Bed12>;
TYPED_TEST_SUITE(SameGeneInEveryFormat, Formats);

// Told from the content, in both transcript modes: the same records, read back by the
// record parser without a message.
TYPED_TEST(SameGeneInEveryFormat, GivesTheSameRecords) {
    for (const TranscriptChoice choice : {TranscriptChoice::Longest, TranscriptChoice::All}) {
        ImportOptions options;
        options.transcripts = choice;
        // No format is set in the options, so the comparison with kFormat below tests the
        // detection as well.
        const ImportResult result = ImportBytes(TypeParam::Text(), options);
        ASSERT_EQ(result.status, ImportResult::Status::Done) << result.error;
        EXPECT_EQ(result.format, TypeParam::kFormat);
        // With All a header can carry a transcript ID after the name, which the formats do not
        // share, so that mode is checked by counts and exons.
        if (choice == TranscriptChoice::Longest) {
            EXPECT_EQ(result.records, kRecords);
        }
        EXPECT_EQ(result.report.ClosingLine(), "2 genes written, 0 without CDS, 0 skipped");
        EXPECT_TRUE(result.report.Lines().empty());

        GeneArray genes;
        CollectingMessageSink messages;
        CdsParser parser(genes, messages);
        ForEachBufferLine(result.records, [&](std::string_view line, std::size_t number) {
            return parser.ReadLine(line, number);
        });
        parser.Finish();
        EXPECT_EQ(messages.Messages(), std::vector<std::string>());
        ASSERT_EQ(genes.size(), 2u);
        EXPECT_EQ(genes[0].m_ExonList.size(), 3u);
        EXPECT_EQ(genes[1].m_ExonList.front().m_nStart, 1400);  // the 5' end, transcribed first
    }
}

// A gene of exons without CDS: left out and counted as before, unless non-coding transcripts
// are asked for; then the same record of its exons alone in every format, read back as a
// non-coding transcript, the coding records as they were.
TYPED_TEST(SameGeneInEveryFormat, WritesNonCodingTranscriptsWhenAsked) {
    const std::string text = TypeParam::Text() + TypeParam::NonCoding();
    for (const bool exons : {false, true}) {
        ImportOptions options;
        options.exons = exons;
        const ImportResult plain = ImportBytes(text, options);
        EXPECT_EQ(plain.report.ClosingLine(), "2 genes written, 1 without CDS, 0 skipped");
        // The same options are used again with this one switch changed, so a difference between
        // plain and result can come from nothing else.
        options.nonCoding = true;
        const ImportResult result = ImportBytes(text, options);
        ASSERT_EQ(result.status, ImportResult::Status::Done) << result.error;
        EXPECT_EQ(result.records,
                  plain.records + ">nc\nmRNA complement(join(2001..2100,2301..2400))\n");
        EXPECT_EQ(result.report.ClosingLine(),
                  "3 genes written (1 non-coding record), 0 without CDS, 0 skipped");
        // What the import says is what it says without them (with exons: that demo's exon
        // row does not hold its CDS).
        const auto said = [](const ImportReport& report) {
            std::vector<std::string> lines;
            for (const ReportLine& line : report.Lines()) {
                lines.push_back(line.Format());
            }
            return lines;
        };
        EXPECT_EQ(said(result.report), said(plain.report));
        // This demands a message as well as its absence: with exons on, GFF3 and GTF must say
        // something, since their one exon row for demo, 51..200, holds the first CDS piece alone.
        EXPECT_EQ(said(plain.report).empty(), !exons ||
                                                  TypeParam::kFormat == AnnotationFormat::Bed ||
                                                  TypeParam::kFormat == AnnotationFormat::GenBank ||
                                                  TypeParam::kFormat == AnnotationFormat::Embl);
        if (!exons) {
            EXPECT_EQ(plain.records, kRecords);
        }

        GeneArray genes;
        CollectingMessageSink messages;
        CdsParser parser(genes, messages);
        ForEachBufferLine(result.records, [&](std::string_view line, std::size_t number) {
            return parser.ReadLine(line, number);
        });
        parser.Finish();
        EXPECT_EQ(messages.Messages(), std::vector<std::string>());
        ASSERT_EQ(genes.size(), 3u);
        EXPECT_FALSE(genes[1].IsNonCoding());
        ASSERT_TRUE(genes[2].IsNonCoding());
        EXPECT_EQ(genes[2].m_TranscriptExons.front().m_nStart, 2400);
        // The length runs from 2001 to 2400 with the intron included; the two exons alone would
        // make 200.
        EXPECT_EQ(genes[2].m_nFullLength, 400);
    }
}

// A BED12 block of no or negative size is no exon: the transcript of exons alone is skipped
// with its reason, and a coding one keeps its CDS alone; nothing written that the parser
// refuses.
TEST(NonCodingImport, RefusesExonsThatEndBeforeTheyStart) {
    ImportOptions options;
    options.format = AnnotationFormat::Bed;
    options.nonCoding = true;
    options.exons = true;
    const ImportResult result = ImportBytes(
        "c1\t100\t900\tnc\t0\t-\t100\t100\t0\t3\t50,-5,100,\t0,300,700,\n"
        "c1\t100\t900\tcd\t0\t+\t120\t850\t0\t3\t50,-5,100,\t0,300,700,\n",
        options);
    // For cd the first block gives 101..150 and the third 801..900, cut by the thick ends 120 and
    // 850 to 121..150 and 801..850; the block of size -5 adds nothing. For nc the thick ends are
    // equal, so it has no CDS to fall back on.
    EXPECT_EQ(result.records, ">cd\njoin(121..150,801..850)\n");
    ASSERT_EQ(result.report.Lines().size(), 1u);
    EXPECT_EQ(result.report.Lines()[0].Format(),
              "line 1: nc: an exon that ends before it starts; skipped");
}

// A gene list picks the one gene, by name, in every format.
TYPED_TEST(SameGeneInEveryFormat, AGeneListPicksOneGene) {
    const GeneList list = GeneList::FromText("rev\n");
    ImportOptions options;
    // The options hold a pointer to the list, so the list has to live until ImportBytes returns.
    // The gene asked for is the second in the text, so taking the first would fail.
    options.genes = &list;
    const ImportResult result = ImportBytes(TypeParam::Text(), options);
    EXPECT_EQ(result.records, ">rev\ncomplement(join(1101..1200,1301..1400))\n");
}

}  // namespace

}  // namespace qv::test
