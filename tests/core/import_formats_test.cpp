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

constexpr const char* kRecords =
    ">demo\njoin(101..200,301..420,601..700)\n>rev\ncomplement(join(1101..1200,1301..1400))\n";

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
};

struct Gtf {
    static constexpr AnnotationFormat kFormat = AnnotationFormat::Gtf;
    static std::string Text() {
        const std::string demo = "\tgene_id \"g1\"; transcript_id \"t1\"; gene_name \"demo\";\n";
        const std::string rev = "\tgene_id \"g2\"; transcript_id \"t2\"; gene_name \"rev\";\n";
        return "c1\ts\texon\t51\t200\t.\t+\t." + demo + "c1\ts\tCDS\t101\t200\t.\t+\t0" + demo +
               "c1\ts\tCDS\t301\t420\t.\t+\t2" + demo + "c1\ts\tCDS\t601\t697\t.\t+\t2" + demo +
               "c1\ts\tstop_codon\t698\t700\t.\t+\t0" + demo + "c1\ts\tCDS\t1301\t1400\t.\t-\t0" +
               rev + "c1\ts\tCDS\t1104\t1200\t.\t-\t1" + rev +
               "c1\ts\tstop_codon\t1101\t1103\t.\t-\t0" + rev;
    }
};

struct GenBank {
    static constexpr AnnotationFormat kFormat = AnnotationFormat::GenBank;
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
};

struct Embl {
    static constexpr AnnotationFormat kFormat = AnnotationFormat::Embl;
    static std::string Text() {
        return "ID   c1; SV 1; linear; genomic DNA; STD; UNC; 2000 BP.\n"
               "FH   Key             Location/Qualifiers\n"
               "FT   CDS             join(101..200,301..420,601..700)\n"
               "FT                   /gene=\"demo\"\n"
               "FT   CDS             join(complement(1301..1400),complement(1101..1200))\n"
               "FT                   /gene=\"rev\"\n"
               "//\n";
    }
};

struct Bed12 {
    static constexpr AnnotationFormat kFormat = AnnotationFormat::Bed;
    static std::string Text() {
        return "c1\t50\t750\tdemo\t0\t+\t100\t700\t0\t3\t150,120,150,\t0,250,550,\n"
               "c1\t1100\t1400\trev\t0\t-\t1100\t1400\t0\t2\t100,100,\t0,200,\n";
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
        const ImportResult result = ImportBytes(TypeParam::Text(), options);
        ASSERT_EQ(result.status, ImportResult::Status::Done) << result.error;
        EXPECT_EQ(result.format, TypeParam::kFormat);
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

// A gene list picks the one gene, by name, in every format.
TYPED_TEST(SameGeneInEveryFormat, AGeneListPicksOneGene) {
    const GeneList list = GeneList::FromText("rev\n");
    ImportOptions options;
    options.genes = &list;
    const ImportResult result = ImportBytes(TypeParam::Text(), options);
    EXPECT_EQ(result.records, ">rev\ncomplement(join(1101..1200,1301..1400))\n");
}

}  // namespace

}  // namespace qv::test
