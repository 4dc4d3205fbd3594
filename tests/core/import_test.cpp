/*
 * Tests the import library inside the test process, both whole, through ImportBytes and
 * ImportFile, and by its parts: column splitting, line reading, locations, format detection and
 * record writing. An import turns bytes into records and a report; many tests then pass the
 * records on to CdsParser, so that the writer and the program's own reader are held to the same
 * notation. Expected results stand in the code or in the import data folders, and the last test
 * compares with gffread where that is installed. A gene list is handed over by pointer and must
 * outlive the import that uses it.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/messagesink.h"
#include "import/annotationformat.h"
#include "import/bytesource.h"
#include "import/featurelocation.h"
#include "import/fields.h"
#include "import/importer.h"
#include "import/linereader.h"
#include "import/recordwriter.h"
#include "model/genestruct.h"
#include "parse/cdsparser.h"
#include "parse/linesource.h"
#include "parse/summarywriter.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;
using namespace qv::import;

namespace {

// getline drops the line breaks, and a break at the very end adds no empty line, so an expected
// file compares equal with or without its last break. A carriage return would stay part of the
// line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The closing line always comes last, so the result is never empty and its size is one more than
// the number of report lines. Size checks in the tests below count it.
std::vector<std::string> ReportOf(const ImportResult& result) {
    std::vector<std::string> lines;
    for (const ReportLine& line : result.report.Lines()) {
        lines.push_back(line.Format());
    }
    lines.push_back(result.report.ClosingLine());
    return lines;
}

// Reads records back with the program's own record parser, as Parse would.
GeneArray ParseRecords(const std::string& records, qv::CollectingMessageSink& messages) {
    GeneArray genes;
    // The parser works on references to genes and messages. Messages are added to the caller's
    // sink, so one sink can gather those of several calls. Finish() has to come after the last
    // line and before genes is returned.
    qv::CdsParser parser(genes, messages);
    qv::ForEachBufferLine(records, [&](std::string_view line, std::size_t number) {
        return parser.ReadLine(line, number);
    });
    parser.Finish();
    return genes;
}

std::size_t CountOf(const std::string& text, std::string_view what) {
    std::size_t count = 0;
    // The search goes on behind each match, so matches do not overlap: "...." holds \"..\" twice.
    // The text looked for must not be empty, since the position would then never move on.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// Every record the import wrote is read back without a message, with as many exons (CDS
// and mRNA) as the records have ranges.
void ExpectParserAccepts(const std::string& records) {
    qv::CollectingMessageSink messages;
    const GeneArray genes = ParseRecords(records, messages);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>());
    // Both counts are taken from the plain text of the records, names included, so this check
    // suits inputs whose names hold neither '>' nor two dots in a row. A location such as
    // join(10..90,200..290) has two ranges and stands for two exons.
    EXPECT_EQ(genes.size(), CountOf(records, ">"));
    std::size_t exons = 0;
    for (const GeneStruct& gene : genes) {
        exons += gene.m_ExonList.size() + gene.m_TranscriptExons.size();
    }
    EXPECT_EQ(exons, CountOf(records, ".."));
}

std::string Gzipped(const std::string& bytes) {
    // The whole text is packed by one deflate call, so the buffer must hold the largest possible
    // result from the start. compressBound reckons with zlib's own short wrapper; the 32 bytes
    // more leave room for gzip's longer header and trailer.
    uLongf size = compressBound(static_cast<uLong>(bytes.size())) + 32;
    std::string out(size, '\0');
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // zlib declares next_in without const by default, but deflate only reads from it, so the cast
    // does not put the string at risk.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // total_out is the number of bytes really written; without the cut the zero bytes behind them
    // would follow the gzip member.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// One gene on each strand, with the CDS rows hanging straight on the gene and no mRNA between. The
// gzip test also cuts this text after 70 bytes, which falls inside the first CDS row: the two
// lines before it take 16 and 37 bytes, so that row starts at 53.
constexpr const char* kTwoGenesGff3 =
    "##gff-version 3\n"
    "c1\ts\tgene\t1\t900\t.\t+\t.\tID=g1;Name=one\n"
    "c1\ts\tCDS\t10\t90\t.\t+\t0\tParent=g1\n"
    "c1\ts\tCDS\t200\t290\t.\t+\t0\tParent=g1\n"
    "c1\ts\tgene\t1000\t1900\t.\t-\t.\tID=g2;Name=two\n"
    "c1\ts\tCDS\t1000\t1100\t.\t-\t0\tParent=g2\n";

}  // namespace

// tests/data/import/<case>/: input.*, options.txt (transcripts=all, genes=FILE,
// format=NAME), expected_records.txt, expected_report.txt.
TEST(Import, CasesMatchTheirExpectedRecordsAndReport) {
    const fs::path root = DataDir() / "import";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    int cases = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        const fs::path& dir = entry.path();
        // The folder of real files has another layout and is tested on its own below.
        if (!fs::is_directory(dir) || dir.filename() == "real") {
            continue;
        }
        SCOPED_TRACE(dir.filename().string());
        ++cases;
        fs::path input;
        for (const fs::directory_entry& file : fs::directory_iterator(dir)) {
            // The name is matched by its start so that a case can have an extension of its own,
            // compressed or not. A case should hold one such file: directory order is not fixed,
            // and the last one found is taken.
            if (file.path().filename().string().starts_with("input")) {
                input = file.path();
            }
        }
        ASSERT_FALSE(input.empty());
        ImportOptions options;
        // The options point to this list, so it is declared outside the block that fills it and
        // lives until ImportFile is done. Declared inside the loop, it starts empty for each case.
        GeneList genes;
        if (fs::exists(dir / "options.txt")) {
            for (const std::string& line : Lines(ReadFileBytes(dir / "options.txt"))) {
                // A line without '=' gives itself as key and as value: find returns npos, the
                // first substr then takes the whole line, and npos + 1 wraps round to 0 for the
                // second. A bare \"exons\" therefore works.
                const std::string key = line.substr(0, line.find('='));
                const std::string value = line.substr(line.find('=') + 1);
                if (key == "transcripts") {
                    options.transcripts =
                        value == "all" ? TranscriptChoice::All : TranscriptChoice::Longest;
                } else if (key == "genes") {
                    genes = GeneList::FromText(ReadFileBytes(dir / value));
                    options.genes = &genes;
                } else if (key == "format") {
                    options.format = FormatFromName(value);
                } else if (key == "exons") {
                    options.exons = true;
                }
            }
        }
        const ImportResult result = ImportFile(input.string(), options);
        ASSERT_EQ(result.status, ImportResult::Status::Done) << result.error;
        EXPECT_EQ(result.records, ReadFileBytes(dir / "expected_records.txt"));
        EXPECT_EQ(ReportOf(result), Lines(ReadFileBytes(dir / "expected_report.txt")));
        ExpectParserAccepts(result.records);
    }
    // A data folder that is there but holds too few cases must not pass for a success, which a
    // loop over nothing would be.
    EXPECT_GE(cases, 10);
}

// Real files from Debian packages (tests/data/import/README.md): each is imported in both
// transcript modes and its records read back by the record parser without a message.
// The column splitter finds tabs 16 bytes at a time where it can: tabs at and across the
// blocks' edges, a line of tabs alone, more tabs than fields and too few must give what a
// plain search gives.
TEST(Import, SplitTabsAndReadIntAsAPlainSearchWould) {
    const auto plainSplit = [](std::string_view line, std::size_t most) {
        std::vector<std::string> fields;
        // The search stops one field short of the limit, and the rest of the line becomes the last
        // field with its tabs still in it. With a limit of 1, \"a\\tb\" is one field; with 2 it is
        // \"a\" and \"b\". An empty line gives one empty field.
        while (fields.size() + 1 < most) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string_view::npos) {
                break;
            }
            fields.emplace_back(line.substr(0, tab));
            line.remove_prefix(tab + 1);
        }
        fields.emplace_back(line);
        return fields;
    };
    std::vector<std::string> lines = {"", "\t", std::string(40, '\t'), "a\tb", "no tab at all"};
    // Forty characters make two blocks of 16 and a rest of 8, and the tab visits each position
    // once. The second tab, 16 further on, falls in the same place of the next block: 3 goes with
    // 19. From position 24 on there is no room for it and the line has one tab.
    for (std::size_t at = 0; at < 40; ++at) {
        std::string line(40, 'x');
        line[at] = '\t';
        if (at + 16 < line.size()) {
            line[at + 16] = '\t';
        }
        lines.push_back(line);
    }
    // Eleven columns against a limit of nine: the ninth field has to come out as the attributes
    // together with the two tabs and words behind them.
    lines.push_back("2L\tFlyBase\texon\t7529\t8116\t.\t+\t.\tID=a;Parent=b\tmore\ttabs");
    for (const std::string& line : lines) {
        for (const std::size_t most : {std::size_t{1}, std::size_t{2}, std::size_t{9}}) {
            std::array<std::string_view, 9> fields;
            // The span covers just the first entries of the array, as many as the limit says, so
            // its size is what tells SplitTabs where to stop. The count is asserted before the
            // fields are compared, because entries past it were not filled.
            const std::size_t count = SplitTabs(line, std::span(fields.data(), most));
            const std::vector<std::string> expected = plainSplit(line, most);
            ASSERT_EQ(count, expected.size()) << line;
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(fields[i], expected[i]) << line << " field " << i;
            }
        }
    }
    struct IntCase {
        std::string_view text;
        bool read;
        std::int64_t value;
    };
    // Blanks around a number are taken, inside it they are not; a minus is taken, a plus is not.
    // The largest 64-bit value still reads and the next one up is refused, so a number too large
    // is not wrapped round or cut off.
    for (const IntCase& one :
         std::initializer_list<IntCase>{{"7529", true, 7529},
                                        {"0", true, 0},
                                        {" 12 ", true, 12},
                                        {"999999999999999999", true, 999999999999999999},
                                        {"9223372036854775807", true, 9223372036854775807},
                                        {"9223372036854775808", false, 0},
                                        {"-5", true, -5},
                                        {"", false, 0},
                                        {"12a", false, 0},
                                        {"+3", false, 0},
                                        {"1 2", false, 0}}) {
        std::int64_t value = -1;
        EXPECT_EQ(ReadInt(one.text, value), one.read) << one.text;
        // After a refusal the value is not looked at, so callers should not rely on what it holds
        // then.
        if (one.read) {
            EXPECT_EQ(value, one.value) << one.text;
        }
    }
}

TEST(Import, RealFilesImportAndParseBack) {
    struct Case {
        const char* file;
        AnnotationFormat format;
        const char* closing;
    };
    // The closing lines pin the counts of the default mode. Without CDS and skipped are counted
    // apart: the entry whose CDS joins pieces of other entries is skipped, although it has a CDS.
    // A change to how genes are grouped or left out shows up here first.
    const std::vector<Case> cases = {
        {"flybase-FBgn0031208.gff3", AnnotationFormat::Gff3,
         "2 genes written, 1 without CDS, 0 skipped"},
        {"flybase-FBgn0031208.gtf", AnnotationFormat::Gtf,
         "2 genes written, 1 without CDS, 0 skipped"},
        {"flybase-dmel-r5.49-head.gff3.gz", AnnotationFormat::Gff3,
         "30 genes written, 6 without CDS, 0 skipped"},
        {"ensgene-mouse.gff3.gz", AnnotationFormat::Gff3,
         "1 gene written, 0 without CDS, 0 skipped"},
        {"refseq-mouse-extra-comma.gff3", AnnotationFormat::Gff3,
         "1 gene written, 0 without CDS, 0 skipped"},
        {"gencode-v19-excerpt.gtf", AnnotationFormat::Gtf,
         "0 genes written, 1 without CDS, 0 skipped"},
        {"ensembl-celegans-excerpt.gtf", AnnotationFormat::Gtf,
         "1 gene written, 1 without CDS, 0 skipped"},
        {"jgi-excerpt.gff2", AnnotationFormat::JgiGff2, "1 gene written, 0 without CDS, 0 skipped"},
        {"NC_005816.gb.gz", AnnotationFormat::GenBank,
         "10 genes written, 0 without CDS, 0 skipped"},
        // A chloroplast: rps12 is trans-spliced (pieces out of order, and on both strands).
        {"NC_000932.gb.gz", AnnotationFormat::GenBank,
         "77 genes written, 30 without CDS, 1 skipped"},
        {"arab1.gb.gz", AnnotationFormat::GenBank, "18 genes written, 0 without CDS, 0 skipped"},
        {"cor6_6.gb.gz", AnnotationFormat::GenBank, "6 genes written, 0 without CDS, 0 skipped"},
        // Its CDS joins pieces of other entries.
        {"one_of.gb.gz", AnnotationFormat::GenBank, "0 genes written, 0 without CDS, 1 skipped"},
        {"AE017046.embl.gz", AnnotationFormat::Embl, "10 genes written, 0 without CDS, 0 skipped"},
        {"SC10H5.embl.gz", AnnotationFormat::Embl, "9 genes written, 0 without CDS, 0 skipped"},
        {"U87107.embl.gz", AnnotationFormat::Embl, "5 genes written, 0 without CDS, 0 skipped"},
        {"ucsc-knownGene-hg18-chr21-head.bed", AnnotationFormat::Bed,
         "138 genes written, 62 without CDS, 0 skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (DataDir() / "import" / "real" / c.file).string();
        // Empty options mean that the longest CDS of a gene is written and that the format is told
        // from the content.
        const ImportResult longest = ImportFile(path, {});
        ASSERT_EQ(longest.status, ImportResult::Status::Done) << longest.error;
        EXPECT_EQ(longest.format, c.format);
        EXPECT_EQ(longest.report.ClosingLine(), c.closing);
        ExpectParserAccepts(longest.records);
        ImportOptions all;
        all.transcripts = TranscriptChoice::All;
        const ImportResult every = ImportFile(path, all);
        // Not strictly more: in a file whose genes have one transcript each, both modes write the
        // same number of records.
        EXPECT_GE(every.report.recordsWritten, longest.report.recordsWritten);
        ExpectParserAccepts(every.records);
    }
}

// The exons the parser reads back are the CDS pieces the file gives, in transcription
// order, whichever way the location is written.
TEST(Import, ParsedExonsAreTheFilesCdsPieces) {
    const ImportResult result = ImportBytes(kTwoGenesGff3, {});
    qv::CollectingMessageSink messages;
    const GeneArray genes = ParseRecords(result.records, messages);
    ASSERT_EQ(genes.size(), 2u);
    EXPECT_EQ(genes[0].m_strName, "one");
    ASSERT_EQ(genes[0].m_ExonList.size(), 2u);
    EXPECT_EQ(genes[0].m_ExonList[0].m_nStart, 10);
    EXPECT_EQ(genes[0].m_ExonList[1].m_nEnd, 290);
    EXPECT_EQ(genes[1].m_strName, "two");
    ASSERT_EQ(genes[1].m_ExonList.size(), 1u);
    EXPECT_EQ(genes[1].m_ExonList[0].m_nStart, 1100);  // complement: starts at the high end
    EXPECT_EQ(genes[1].m_ExonList[0].m_nEnd, 1000);

    // The same gene written by GenBank's two reverse forms gives the same exons.
    const ImportResult flat = ImportBytes(
        "LOCUS       X 5000 bp\nFEATURES             Location/Qualifiers\n"
        "     CDS             complement(join(100..200,300..400,500..600))\n"
        "                     /gene=\"a\"\n"
        "     CDS             join(complement(500..600),complement(300..400),\n"
        "                     complement(100..200))\n"
        "                     /gene=\"b\"\n//\n",
        {});
    // The sink is the one used for the first parse, so the check at the end of the test covers
    // both sets of records.
    const GeneArray both = ParseRecords(flat.records, messages);
    ASSERT_EQ(both.size(), 2u);
    ASSERT_EQ(both[0].m_ExonList.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(both[0].m_ExonList[i].m_nStart, both[1].m_ExonList[i].m_nStart);
        EXPECT_EQ(both[0].m_ExonList[i].m_nEnd, both[1].m_ExonList[i].m_nEnd);
    }
    // The loop shows only that the two forms agree; this value shows that they agree on the right
    // order, with the high end of 500..600 first.
    EXPECT_EQ(both[0].m_ExonList[0].m_nStart, 600);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>());
}

// A name may carry anything a file can write (GFF3's %0A, an escape byte in a BED or GTF
// name, a flat file's qualifier): in either mode and every format, every name the import
// writes is one header line, so the records never hold more genes than the import reports.
TEST(Import, NamesCannotAddRecordsInAnyFormatOrMode) {
    // The label is also the name given to FormatFromName, so it must be one that function knows.
    struct Case {
        const char* what;
        std::string input;
    };
    const std::vector<Case> cases = {
        {"gff3",
         "##gff-version 3\n"
         "c1\ts\tgene\t1\t900\t.\t+\t.\tID=g1;Name=FAKE%0Ajoin(1..10,900000..900100)%0A>REAL\n"
         "c1\ts\tmRNA\t1\t900\t.\t+\t.\tID=t1%0A>T;Parent=g1\n"
         "c1\ts\tCDS\t10\t90\t.\t+\t0\tParent=t1%0A>T\n"
         "c1\ts\tmRNA\t1\t900\t.\t+\t.\tID=t2;Parent=g1\n"
         "c1\ts\tCDS\t10\t60\t.\t+\t0\tParent=t2\n"},
        {"gtf",
         "c1\ts\tCDS\t10\t90\t.\t+\t0\tgene_id \"g\x1b[2J\"; transcript_id \"t\x0b>1\";\n"
         "c1\ts\tCDS\t10\t60\t.\t+\t0\tgene_id \"g\x1b[2J\"; transcript_id \"t2\";\n"},
        {"gff2", "c1\tJGI\tCDS\t10\t90\t.\t+\t0\tname \"j\x0c>x\"; proteinId 1\n"},
        {"genbank",
         "LOCUS       X 5000 bp\nFEATURES             Location/Qualifiers\n"
         "     CDS             100..200\n                     /gene=\"a\x1b>b\"\n"
         "                     /protein_id=\"P\x07>1\"\n"
         "     CDS             100..150\n                     /gene=\"a\x1b>b\"\n//\n"},
        {"embl",
         "ID   X; SV 1; linear; DNA; STD; PLN; 5000 BP.\n"
         "FT   CDS             100..200\nFT                   /gene=\"e\x1b>f\"\n//\n"},
        {"bed", "c1\t0\t100\tb\x1b>\x0b>x\t0\t+\t10\t90\t0\t1\t100,\t0,\n"},
    };
    for (const Case& c : cases) {
        for (const TranscriptChoice choice : {TranscriptChoice::Longest, TranscriptChoice::All}) {
            SCOPED_TRACE(std::string(c.what) + (choice == TranscriptChoice::All ? " all" : ""));
            ImportOptions options;
            options.format = FormatFromName(c.what);
            options.transcripts = choice;
            const ImportResult result = ImportBytes(c.input, options);
            ASSERT_EQ(result.status, ImportResult::Status::Done) << result.error;
            ASSERT_GT(result.report.recordsWritten, 0u);
            qv::CollectingMessageSink messages;
            const GeneArray genes = ParseRecords(result.records, messages);
            // Three counts have to agree: the genes the parser found, the header lines in the text
            // and the records the report claims. A name that broke out of its line would raise the
            // first two above the third.
            EXPECT_EQ(genes.size(), result.report.recordsWritten) << result.records;
            // The line break put in front lets the first header match as well. A '>' in the middle
            // of a name is allowed and is not counted, since it does not start a line.
            EXPECT_EQ(CountOf("\n" + result.records, "\n>"), result.report.recordsWritten);
            for (const GeneStruct& gene : genes) {
                EXPECT_EQ(std::find_if(gene.m_strName.begin(), gene.m_strName.end(),
                                       [](char ch) {
                                           // char may be signed, and a byte of a UTF-8 name would
                                           // then be negative and pass for a control character
                                           // without the cast.
                                           return static_cast<unsigned char>(ch) < 0x20 ||
                                                  ch == 0x7f;
                                       }),
                          gene.m_strName.end())
                    << gene.m_strName;
            }
            const auto& lines = result.report.Lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const ReportLine& line) {
                return line.text.find("control characters in the name replaced by '_'") !=
                       std::string::npos;
            })) << ReportOf(result).front();
        }
    }

    // A blank Name is no name: the gene goes by its ID.
    const ImportResult blank = ImportBytes(
        "##gff-version 3\nc1\ts\tgene\t1\t900\t.\t+\t.\tID=g1;Name=%20\n"
        "c1\ts\tCDS\t10\t90\t.\t+\t0\tParent=g1\n",
        {});
    // A single piece is written as a bare range, without join().
    EXPECT_EQ(blank.records, ">g1\n10..90\n");
    EXPECT_EQ(blank.report.ClosingLine(), "1 gene written, 0 without CDS, 0 skipped");
}

// The summary holds a gene's line in 500 characters: a name the import made that would not
// fit is shortened (and reported), in either mode, and its records make a summary.
TEST(Import, NamesTooLongForTheSummaryAreShortened) {
    // The gene's name has 470 characters and the transcript's ID one more, so the name is over the
    // limit of 400 whichever mode makes it.
    const std::string longName(470, 'N');
    const std::string input =
        "##gff-version 3\nc1\ts\tgene\t1\t900\t.\t+\t.\tID=g1;Name=" + longName +
        "\nc1\ts\tmRNA\t1\t900\t.\t+\t.\tID=" + longName +
        "x;Parent=g1\nc1\ts\tCDS\t10\t90\t.\t+\t0\tParent=" + longName + "x\n";
    for (const TranscriptChoice choice : {TranscriptChoice::Longest, TranscriptChoice::All}) {
        ImportOptions options;
        options.transcripts = choice;
        const ImportResult result = ImportBytes(input, options);
        qv::CollectingMessageSink messages;
        const GeneArray genes = ParseRecords(result.records, messages);
        ASSERT_EQ(genes.size(), 1u);
        EXPECT_EQ(SummaryWriter::Format(genes).error, nullptr);
        // Only the first 300 characters are required, which leaves open how the remaining ones up
        // to the limit are used.
        EXPECT_TRUE(genes[0].m_strName.starts_with(longName.substr(0, 300)));
        ASSERT_EQ(result.report.Lines().size(), 1u);
        EXPECT_NE(result.report.Lines()[0].text.find("characters shortened to 400"),
                  std::string::npos)
            << result.report.Lines()[0].text;
    }
}

// A CDS whose reading frame starts after its first base (GFF3/GTF phase of the 5'-most
// piece, /codon_start) loses those bases, so that the intron phases are the file's; on
// the reverse strand the 5' end is the highest position.
TEST(Import, FivePrimePartialCdsStartsAtItsReadingFrame) {
    struct Case {
        const char* format;
        std::string input;
        const char* records;
        int basesLeftOut;
    };
    // The bases go from the 5' end, wherever its row stands in the file: phase 2 turns 10..90 into
    // 12..90, though that row comes second. On the reverse strand phase 1 turns 1000..1100 into
    // 1000..1099. Where the first piece is the single base 10..10 and the phase is 2, one base
    // uses it up and the other moves 20 to 21. /codon_start counts from 1, so 3 leaves out two
    // bases and 100..200 on the reverse strand ends at 198.
    const std::vector<Case> cases = {
        {"gff3", "c1\ts\tCDS\t200\t290\t.\t+\t0\tParent=f\nc1\ts\tCDS\t10\t90\t.\t+\t2\tParent=f\n",
         ">f\njoin(12..90,200..290)\n", 2},
        {"gff3",
         "c1\ts\tCDS\t1000\t1100\t.\t-\t1\tParent=r\nc1\ts\tCDS\t800\t900\t.\t-\t2\tParent=r\n",
         ">r\ncomplement(join(800..900,1000..1099))\n", 1},
        // A first piece shorter than the bases to leave out goes whole.
        {"gtf",
         "c1\ts\tCDS\t10\t10\t.\t+\t2\tgene_id \"g\"; transcript_id \"t\";\n"
         "c1\ts\tCDS\t20\t90\t.\t+\t1\tgene_id \"g\"; transcript_id \"t\";\n",
         ">g\n21..90\n", 2},
        {"gtf", "c1\ts\tCDS\t20\t90\t.\t+\t0\tgene_id \"g\"; transcript_id \"t\";\n",
         ">g\n20..90\n", 0},
        {"genbank",
         "LOCUS       X 5000 bp\nFEATURES             Location/Qualifiers\n"
         "     CDS             join(<100..200,300..400)\n"
         "                     /gene=\"a\"\n                     /codon_start=2\n//\n",
         ">a\njoin(101..200,300..400)\n", 1},
        {"embl",
         "ID   X; SV 1; linear; DNA; STD; PLN; 5000 BP.\n"
         "FT   CDS             complement(100..>200)\nFT                   /codon_start=3\n"
         "FT                   /gene=\"e\"\n//\n",
         ">e\ncomplement(100..198)\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        ImportOptions options;
        options.format = FormatFromName(c.format);
        const ImportResult result = ImportBytes(c.input, options);
        EXPECT_EQ(result.records, c.records);
        const std::string note = ": 5' partial CDS: " + std::to_string(c.basesLeftOut) +
                                 " leading bases left out so the phases follow the reading frame";
        const std::vector<std::string> report = ReportOf(result);
        // The note must appear exactly once where bases were left out, and not at all for the case
        // with phase 0.
        EXPECT_EQ(std::count_if(report.begin(), report.end(),
                                [&](const std::string& line) {
                                    return line.find(note) != std::string::npos;
                                }),
                  c.basesLeftOut > 0 ? 1 : 0);
    }

    // The longest CDS is picked among the complete ones; a fragment only when there is
    // no other, and the report says so.
    const std::string gene =
        "##gff-version 3\nc1\ts\tgene\t1\t2000\t.\t+\t.\tID=g;Name=G\n"
        "c1\ts\tmRNA\t1\t2000\t.\t+\t.\tID=long;Parent=g\n"
        "c1\ts\tmRNA\t1\t2000\t.\t+\t.\tID=short;Parent=g\n"
        "c1\ts\tCDS\t1\t900\t.\t+\t1\tParent=long\n"
        "c1\ts\tCDS\t100\t400\t.\t+\t0\tParent=short\n";
    const ImportResult complete = ImportBytes(gene, {});
    // The CDS of long has 900 bases against 301 but starts with phase 1, so being complete counts
    // before length.
    EXPECT_EQ(complete.records, ">G\n100..400\n");
    // rfind finds the start of the last row, and cutting there takes away the CDS of short. What
    // remains is the fragment alone, which is then written from base 2 on because of its phase 1.
    const ImportResult fragment = ImportBytes(gene.substr(0, gene.rfind("c1\t")), {});
    EXPECT_EQ(fragment.records, ">G\n2..900\n");
    EXPECT_EQ(ReportOf(fragment),
              (std::vector<std::string>{
                  "line 2: G: 5' partial CDS: 1 leading bases left out so the phases follow the "
                  "reading frame",
                  "1 gene written, 0 without CDS, 0 skipped"}));
    const std::vector<std::string> passedOver = ReportOf(complete);
    EXPECT_EQ(passedOver.size(), 2u);
    EXPECT_NE(
        passedOver[0].find("G: a longer 5' partial CDS (long) passed over for a complete one"),
        std::string::npos)
        << passedOver[0];
}

// Real files whose CDS start in the middle of a codon: an influenza segment's partial cds
// (/codon_start=2) and a cold-shock gene's.
TEST(Import, RealFivePrimePartialCds) {
    const ImportResult flu =
        ImportFile((DataDir() / "import" / "real" / "KF527485.gb.gz").string(), {});
    EXPECT_EQ(flu.records, ">NP\n2..1444\n");
    const ImportResult cor =
        ImportFile((DataDir() / "import" / "real" / "cor6_6.gb.gz").string(), {});
    // The file holds several genes, so one record is looked for in the text instead of comparing
    // all of it.
    EXPECT_NE(cor.records.find(">csp14\njoin(2..48,143..206)\n"), std::string::npos);
    ExpectParserAccepts(cor.records);
}

// A gene list names genes or transcripts (RefSeq, Ensembl and FlyBase IDs, with or
// without their version), ignores a second column, takes letter case aside only when no
// name matches as written, and reports a name listed twice.
TEST(Import, GeneListsTakeTranscriptIdsCaseAndSecondColumns) {
    const std::string gff3 =
        "##gff-version 3\n"
        "c1\ts\tgene\t1\t9000\t.\t+\t.\tID=gene-APP;Name=APP\n"
        "c1\ts\tmRNA\t1\t9000\t.\t+\t.\tID=rna-NM_000484.4;Parent=gene-APP\n"
        "c1\ts\tCDS\t100\t200\t.\t+\t0\tParent=rna-NM_000484.4\n"
        "c1\ts\tmRNA\t1\t9000\t.\t+\t.\tID=rna-NM_201414.3;Parent=gene-APP\n"
        "c1\ts\tCDS\t100\t400\t.\t+\t0\tParent=rna-NM_201414.3\n"
        "c1\ts\tgene\t10000\t19000\t.\t+\t.\tID=FBgn0031208;Name=CG11023\n"
        "c1\ts\tmRNA\t10000\t19000\t.\t+\t.\tID=FBtr0300689;Parent=FBgn0031208\n"
        "c1\ts\tCDS\t10100\t10200\t.\t+\t0\tParent=FBtr0300689\n"
        "c1\ts\tgene\t20000\t29000\t.\t+\t.\tID=g3;Name=Brca1\n"
        "c1\ts\tCDS\t20100\t20200\t.\t+\t0\tParent=g3\n"
        "c1\ts\tgene\t30000\t39000\t.\t+\t.\tID=g4;Name=Tp53\n"
        "c1\ts\tCDS\t30100\t30200\t.\t+\t0\tParent=g4\n"
        "c1\ts\tgene\t40000\t49000\t.\t+\t.\tID=g5;Name=TP53\n"
        "c1\ts\tCDS\t40100\t40200\t.\t+\t0\tParent=g5\n";
    const GeneList list = GeneList::FromText(
        "NM_000484\tamyloid beta precursor\nbrca1\tsecond column\nFBtr0300689\nAPP\n"
        "missing\nAPP\nTP53\n");
    ImportOptions options;
    options.genes = &list;
    const ImportResult result = ImportBytes(gff3, options);
    // Records follow the order of the list, not of the file: Brca1 comes before CG11023. A gene
    // asked for by a transcript is written as name|ID with that transcript's CDS; asked for by its
    // name it gets the longest, so APP appears once with 100..200 and once with 100..400.
    EXPECT_EQ(result.records,
              ">APP|rna-NM_000484.4\n100..200\n>Brca1\n20100..20200\n>CG11023|FBtr0300689\n"
              "10100..10200\n>APP\n100..400\n>TP53\n40100..40200\n");
    const std::vector<std::string> report = ReportOf(result);
    for (const char* line :
         {"gene list line 2: brca1: matched Brca1 without regard to letter case",
          "gene list line 5: missing: not found",
          "gene list line 6: APP: listed again (first on line 4); written once"}) {
        EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << line;
    }
    // Three messages and the closing line, so the names that matched as written add nothing to the
    // report.
    EXPECT_EQ(report.size(), 4u);

    // The same in GTF, whose IDs carry a version, and in GenBank, by protein_id.
    const GeneList ensembl = GeneList::FromText("ENST00000305877\n");
    ImportOptions byTranscript;
    byTranscript.genes = &ensembl;
    const ImportResult gtf = ImportBytes(
        "21\te\tCDS\t100\t200\t.\t-\t0\tgene_id \"ENSG00000142192.20\"; transcript_id "
        "\"ENST00000305877.12\"; gene_name \"APP\";\n"
        "21\te\tCDS\t100\t500\t.\t-\t0\tgene_id \"ENSG00000142192.20\"; transcript_id "
        "\"ENST00000348990.9\"; gene_name \"APP\";\n",
        byTranscript);
    // The transcript asked for is the shorter of the two, so an import that fell back to the
    // longest CDS would give 100..500 and fail.
    EXPECT_EQ(gtf.records, ">APP|ENST00000305877.12\ncomplement(100..200)\n");
    const GeneList protein = GeneList::FromText("NP_000475\n");
    // The options are used again with their pointer moved to another list; both lists live to the
    // end of the test.
    byTranscript.genes = &protein;
    const ImportResult flat = ImportBytes(
        "LOCUS       X 5000 bp\nFEATURES             Location/Qualifiers\n"
        "     CDS             100..200\n                     /gene=\"APP\"\n"
        "                     /protein_id=\"NP_000475.1\"\n"
        "     CDS             100..500\n                     /gene=\"APP\"\n"
        "                     /protein_id=\"NP_001129488.1\"\n//\n",
        byTranscript);
    EXPECT_EQ(flat.records, ">APP|NP_000475.1\n100..200\n");
}

TEST(Import, LongLocationsAreBrokenAfterCommasAndReadBackWhole) {
    GeneRecord record;
    record.name = "many";
    record.strand = Strand::Reverse;
    for (std::int64_t i = 0; i < 300; ++i) {
        // The pieces go in ascending although the strand is reverse. With ten-digit positions a
        // range such as 1000000000..1000000099 takes 22 characters, so 300 of them come to more
        // than 6,600 and have to be broken over many lines.
        record.segments.push_back({1000000000 + i * 1000, 1000000000 + i * 1000 + 99});
    }
    std::string out;
    RecordWriter::Append(record, out);
    for (const std::string& line : Lines(out)) {
        EXPECT_LE(line.size(), RecordWriter::kLineWidth);
    }
    qv::CollectingMessageSink messages;
    const GeneArray genes = ParseRecords(out, messages);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>());
    ASSERT_EQ(genes.size(), 1u);
    ASSERT_EQ(genes[0].m_ExonList.size(), 300u);
    // The last piece appended comes first in transcription, and its high end is 1000000000 +
    // 299000 + 99. The first piece appended comes last and ends at its low position.
    EXPECT_EQ(genes[0].m_ExonList.front().m_nStart, 1000000000 + 299 * 1000 + 99);
    EXPECT_EQ(genes[0].m_ExonList.back().m_nEnd, 1000000000);
}

TEST(Import, ClosingLineCountsWithThousandsSeparators) {
    ImportReport report;
    report.genesWritten = 28416;
    report.genesWithoutCds = 1203;
    report.genesSkipped = 3;
    EXPECT_EQ(report.ClosingLine(), "28,416 genes written, 1,203 without CDS, 3 skipped");
    // The word is singular for exactly 1, and the other imports here expect \"0 genes\". 999 is
    // the largest number without a separator; 1000000 needs two.
    report.genesWritten = 1;
    report.genesWithoutCds = 1000000;
    report.genesSkipped = 999;
    EXPECT_EQ(report.ClosingLine(), "1 gene written, 1,000,000 without CDS, 999 skipped");
    EXPECT_EQ(WithThousands(0), "0");
    EXPECT_EQ(WithThousands(100000), "100,000");
}

TEST(Import, FormatIsToldFromTheContent) {
    struct Case {
        const char* head;
        std::optional<AnnotationFormat> format;
    };
    // Rows of nine columns are told apart by the last one: ID= means GFF3, gene_id means GTF, and
    // name with proteinId the JGI form. Comment lines, a track line and a leading empty line are
    // passed over to reach the first line that tells. For BED four columns are enough. A text that
    // fits none gives an empty optional instead of a guess.
    const std::vector<Case> cases = {
        {"##gff-version 3\n", AnnotationFormat::Gff3},
        {"##gff-version 3.1.26\n#c\nc1\ts\tgene\t1\t9\t.\t+\t.\tID=a\n", AnnotationFormat::Gff3},
        {"c1\ts\tgene\t1\t9\t.\t+\t.\tID=a;Name=b\n", AnnotationFormat::Gff3},
        {"#!genome-build x\nc1\ts\tCDS\t1\t9\t.\t+\t0\tgene_id \"a\"; transcript_id \"b\";\n",
         AnnotationFormat::Gtf},
        {"c1\ts\tCDS\t1\t9\t.\t+\t0\t gene_id a; transcript_id b;\n", AnnotationFormat::Gtf},
        {"c1\tJGI\tCDS\t1\t9\t.\t+\t0\tname \"a\"; proteinId 1\n", AnnotationFormat::JgiGff2},
        {"LOCUS       AB000001  100 bp\n", AnnotationFormat::GenBank},
        {"\nID   X56734; SV 1; linear; mRNA; STD; PLN; 1859 BP.\n", AnnotationFormat::Embl},
        {"track name=x\nc1\t0\t100\tn\t0\t+\t10\t90\t0\t1\t100,\t0,\n", AnnotationFormat::Bed},
        {"c1\t0\t100\tn\n", AnnotationFormat::Bed},
        {"hello world\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectFormat(c.head), c.format) << c.head;
    }
    // Letter case does not matter in a format name, and some formats have more than one name.
    EXPECT_EQ(FormatFromName("GFF3"), AnnotationFormat::Gff3);
    EXPECT_EQ(FormatFromName("bed12"), AnnotationFormat::Bed);
    EXPECT_EQ(FormatFromName("gb"), AnnotationFormat::GenBank);
    EXPECT_EQ(FormatFromName("xml"), std::nullopt);

    // What the content cannot tell is refused; --format names it.
    const std::string noKeys = "c1\ts\tCDS\t1\t9\t.\t+\t0\tfoo\n";
    EXPECT_EQ(ImportBytes(noKeys, {}).status, ImportResult::Status::Unreadable);
    ImportOptions asGtf;
    asGtf.format = AnnotationFormat::Gtf;
    const ImportResult forced = ImportBytes(noKeys, asGtf);
    // With the format given, the same row is no longer a reason to refuse the file: the import
    // finishes and the row is named in the report, with nothing written.
    EXPECT_EQ(forced.status, ImportResult::Status::Done);
    EXPECT_EQ(ReportOf(forced),
              (std::vector<std::string>{"line 1: CDS row without gene_id; left out",
                                        "0 genes written, 0 without CDS, 0 skipped"}));
}

// A first line longer than the first read (a BED12 line of many blocks) is still looked
// at whole to tell the format.
TEST(Import, FormatIsToldFromAFirstLineOfAnyLength) {
    // Blocks of one base start three bases apart, so the two bases between neighbours keep them
    // separate pieces. The sizes take two characters a block and most starts seven or eight with
    // their comma, which brings the line over the 4 MiB asserted below.
    constexpr int kBlocks = 700000;
    std::string sizes;
    std::string starts;
    for (int i = 0; i < kBlocks; ++i) {
        sizes += "1,";
        starts += std::to_string(i * 3) + ",";
    }
    const std::string line = "c1\t0\t" + std::to_string(kBlocks * 3) + "\tmany\t0\t+\t0\t" +
                             std::to_string(kBlocks * 3) + "\t0\t" + std::to_string(kBlocks) +
                             "\t" + sizes + "\t" + starts + "\n";
    // This guards the test itself: a shorter line would fit into one read and no longer try the
    // case the test is for.
    ASSERT_GT(line.size(), std::size_t{4} << 20);
    const ImportResult result = ImportBytes(line, {});
    ASSERT_EQ(result.status, ImportResult::Status::Done) << result.error;
    EXPECT_EQ(result.format, AnnotationFormat::Bed);
    EXPECT_EQ(result.report.ClosingLine(), "1 gene written, 0 without CDS, 0 skipped");
    // A piece of one base is written as a range too, the first block as 1..1, so there are as many
    // pairs of dots as blocks.
    EXPECT_EQ(CountOf(result.records, ".."), std::size_t{kBlocks});
}

TEST(Import, GzipInputIsReadLikeThePlainFile) {
    const ImportResult plain = ImportBytes(kTwoGenesGff3, {});
    // Two gzip members one after the other, as bgzip writes them.
    const std::string text = kTwoGenesGff3;
    // The cut lies inside a row, so that row has to be put together from the end of one member and
    // the start of the next. A reader that stopped after the first member would lose all the CDS
    // rows.
    const std::string twoMembers = Gzipped(text.substr(0, 70)) + Gzipped(text.substr(70));
    const ImportResult gz = ImportBytes(twoMembers, {});
    ASSERT_EQ(gz.status, ImportResult::Status::Done) << gz.error;
    EXPECT_EQ(gz.records, plain.records);

    // A file cut short is an error, not a shorter import.
    const std::string whole = Gzipped(text);
    // A gzip trailer takes 8 bytes, so cutting 12 removes it and the last 4 bytes of the
    // compressed data.
    const ImportResult cut = ImportBytes(whole.substr(0, whole.size() - 12), {});
    EXPECT_EQ(cut.status, ImportResult::Status::Unreadable);
    EXPECT_EQ(cut.error, "the compressed file ends early");
}

TEST(Import, LinesAreSplitAcrossReadsWithCrlfAndLongLines) {
    // Lines longer than the reader's first buffer, a CRLF, and no final line break.
    const std::string longLine(9 << 20, 'x');
    ByteSource source;
    // The second line is 9 MiB long, followed by a short line, an empty one and a last line
    // without a break, so each way a line can end is met in one pass.
    source.OpenBuffer("a\r\n" + longLine + "\nb\n\nlast");
    LineReader lines(source);
    std::vector<std::string> got;
    std::string_view line;
    while (lines.Next(line)) {
        // The line is a view, so it is copied before Next() is called again; the reader may use
        // the memory behind it for the next line.
        got.emplace_back(line);
    }
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], "a");
    EXPECT_EQ(got[1].size(), longLine.size());
    EXPECT_EQ(got[2], "b");
    EXPECT_EQ(got[3], "");
    EXPECT_EQ(got[4], "last");
    // The empty line and the last line without a break both count.
    EXPECT_EQ(lines.LineNumber(), 5u);
}

TEST(Import, FeatureLocationsAndWhatTheNotationCannotCarry) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::int64_t, std::int64_t>> pieces;
        // The five flags are given by position in the table: reverse, partial, order, remote,
        // error.
        bool reverse, partial, order, remote, error;
    };
    // Pieces are expected in transcription order, so both reverse forms start with 200..311.
    // Partial ends, order() and a piece of another entry are flagged but still give their pieces,
    // which leaves the decision to the caller. What cannot be read as whole bases in ascending
    // order, such as 102^103 or 80..12, gives an error and no pieces.
    const std::vector<Case> cases = {
        {"12..80", {{12, 80}}, false, false, false, false, false},
        {"join(12..80, 200..311)", {{12, 80}, {200, 311}}, false, false, false, false, false},
        {"complement(join(12..80,200..311))",
         {{200, 311}, {12, 80}},
         true,
         false,
         false,
         false,
         false},
        {"join(complement(200..311),complement(12..80))",
         {{200, 311}, {12, 80}},
         true,
         false,
         false,
         false,
         false},
        {"<1..>80", {{1, 80}}, false, true, false, false, false},
        {"order(1..10,20..30)", {{1, 10}, {20, 30}}, false, false, true, false, false},
        {"join(1..10,AB012345.1:12..80)", {{1, 10}, {12, 80}}, false, false, false, true, false},
        {"5", {{5, 5}}, false, false, false, false, false},
        {"join(1..10", {}, false, false, false, false, true},
        {"102^103", {}, false, false, false, false, true},
        {"(1.5)..9", {}, false, false, false, false, true},
        {"80..12", {}, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FeatureLocation location = FeatureLocation::Read(c.text);
        EXPECT_EQ(!location.error.empty(), c.error);
        ASSERT_EQ(location.pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(location.pieces[i].start, c.pieces[i].first);
            EXPECT_EQ(location.pieces[i].end, c.pieces[i].second);
            // One flag covers the pieces of a location because no row here mixes the strands.
            EXPECT_EQ(location.pieces[i].strand == Strand::Reverse, c.reverse);
        }
        EXPECT_EQ(location.partial, c.partial);
        EXPECT_EQ(location.order, c.order);
        EXPECT_EQ(location.remote, c.remote);
    }
}

TEST(Import, ProgressIsReportedAndCancels) {
    std::string big = "##gff-version 3\n";
    for (int i = 0; i < 200000; ++i) {
        // Each row names a parent of its own and so becomes a gene of its own, which is why 200000
        // genes are expected below.
        big += "c1\ts\tCDS\t" + std::to_string(i * 10 + 1) + "\t" + std::to_string(i * 10 + 5) +
               "\t.\t+\t0\tParent=t" + std::to_string(i) + "\n";
    }
    std::vector<std::uint64_t> seen;
    // The callback gets the bytes read so far and the total, and its answer decides whether the
    // import goes on.
    const ImportResult done = ImportBytes(big, {}, [&](std::uint64_t at, std::uint64_t total) {
        EXPECT_EQ(total, big.size());
        seen.push_back(at);
        return true;
    });
    EXPECT_EQ(done.status, ImportResult::Status::Done);
    EXPECT_EQ(done.report.genesWritten, 200000u);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The last call must report the full size, so a progress bar driven by it ends at 100 percent.
    EXPECT_EQ(seen.back(), big.size());

    int calls = 0;
    // The first call answers true and the second false, so the import has already begun when it is
    // cancelled. This needs at least two calls, which the run above has asserted for the same
    // text.
    const ImportResult cancelled =
        ImportBytes(big, {}, [&](std::uint64_t, std::uint64_t) { return ++calls < 2; });
    EXPECT_EQ(cancelled.status, ImportResult::Status::Cancelled);
    // A cancelled import hands out no partial records.
    EXPECT_TRUE(cancelled.records.empty());
}

// Bombs stop the import with a message instead of taking all the memory there is: a line
// over the longest a row may be, and rows that keep more than the memory available takes.
// Identical rows are kept once, so repeating one row costs nothing.
TEST(Import, OverlongLinesAndTooMuchKeptStopTheImport) {
    ImportOptions shortLines;
    shortLines.maxLineBytes = 100;
    const std::string longRow = "c1\ts\tCDS\t1\t9\t.\t+\t0\tParent=" + std::string(200, 't') + "\n";
    // The row after the long one is sound, so an import that skipped the long row and went on
    // would be noticed.
    const ImportResult overlong = ImportBytes(
        "##gff-version 3\n" + longRow + "c1\ts\tCDS\t1\t9\t.\t+\t0\tParent=t\n", shortLines);
    EXPECT_EQ(overlong.status, ImportResult::Status::Unreadable);
    EXPECT_EQ(overlong.error, "line 2 is longer than 100 bytes; the import stops there");
    // The last line, without a line break, counts the same.
    const ImportResult lastLine =
        ImportBytes("##gff-version 3\n" + longRow.substr(0, 150), shortLines);
    EXPECT_EQ(lastLine.error, "line 2 is longer than 100 bytes; the import stops there");
    // A plain file is read in place (mapped), with the same limit.
    TempDir temp;
    WriteFileBytes(temp / "long.gff3", "##gff-version 3\n" + longRow);
    EXPECT_EQ(ImportFile((temp / "long.gff3").string(), shortLines).error,
              "line 2 is longer than 100 bytes; the import stops there");

    std::string same = "##gff-version 3\n";
    std::string distinct = same;
    // Both texts have 20000 CDS rows, but in the first they are all the same and in the second
    // they differ in position and parent.
    for (int i = 0; i < 20000; ++i) {
        same += "c1\ts\tCDS\t11\t19\t.\t+\t0\tParent=t\n";
        distinct += "c1\ts\tCDS\t" + std::to_string(i * 10 + 1) + "\t" +
                    std::to_string(i * 10 + 5) + "\t.\t+\t0\tParent=t" + std::to_string(i) + "\n";
    }
    ImportOptions small;
    // The message gives this limit as 0.1 MB, so a megabyte is a million bytes there.
    small.memoryLimit = 100000;
    const ImportResult repeated = ImportBytes(same, small);
    ASSERT_EQ(repeated.status, ImportResult::Status::Done) << repeated.error;
    EXPECT_EQ(repeated.records, ">t\n11..19\n");
    const ImportResult tooMuch = ImportBytes(distinct, small);
    EXPECT_EQ(tooMuch.status, ImportResult::Status::Unreadable);
    EXPECT_TRUE(tooMuch.error.starts_with("too large to import (")) << tooMuch.error;
    EXPECT_NE(tooMuch.error.find("); the memory available takes 0.1 MB"), std::string::npos)
        << tooMuch.error;
    EXPECT_TRUE(tooMuch.records.empty());
    // The same rows pass without the small limit, which shows that the limit stopped them and not
    // their content.
    EXPECT_EQ(ImportBytes(distinct, {}).report.genesWritten, 20000u);
}

TEST(Import, UnreadableFilesSayWhy) {
    TempDir temp;
    const ImportResult missing = ImportFile((temp / "absent.gff3").string(), {});
    EXPECT_EQ(missing.status, ImportResult::Status::Unreadable);
    // The wording is left open for a missing file and checked for a folder, so a change to the
    // first does not break this test.
    EXPECT_FALSE(missing.error.empty());
    const ImportResult folder = ImportFile(temp.Path().string(), {});
    EXPECT_EQ(folder.status, ImportResult::Status::Unreadable);
    EXPECT_EQ(folder.error, "is a folder");
}

}  // namespace qv::test

namespace qv::test {

namespace {

// CDS pieces by transcript ID from gffread's GTF.
// A transcript's 5'-most CDS piece whose frame is not 0 starts that many bases later: our
// records leave the bases out, gffread writes the frame.
std::map<std::string, std::vector<std::pair<long, long>>> GffreadCds(const std::string& gtf) {
    std::map<std::string, std::vector<std::pair<long, long>>> cds;
    // The piece nearest the 5' end seen so far: the lowest start on the forward strand, the
    // highest end on the reverse. Rows can come in either order, so it is settled only when all of
    // them are read.
    struct FivePrime {
        long start = 0;
        long end = 0;
        bool reverse = false;
        int frame = 0;
    };
    std::map<std::string, FivePrime> fivePrime;
    for (const std::string& line : Lines(gtf)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) {
            fields.push_back(field);
        }
        // Comments and empty lines have fewer than nine columns and drop out here, before the
        // fields are used by number.
        if (fields.size() < 9 || fields[2] != "CDS") {
            continue;
        }
        // 15 is the length of the text searched for with its opening quote, so the ID starts there
        // and runs to the next quote. This relies on each CDS row having a transcript_id.
        const std::size_t at = fields[8].find("transcript_id \"") + 15;
        const std::string id = fields[8].substr(at, fields[8].find('"', at) - at);
        const long start = std::stol(fields[3]);
        const long end = std::stol(fields[4]);
        cds[id].emplace_back(start, end);
        const bool reverse = fields[6] == "-";
        // A dot, or anything else than 1 or 2, counts as 0 and leaves the piece as it is.
        const int frame = fields[7] == "1" ? 1 : fields[7] == "2" ? 2 : 0;
        auto [it, first] = fivePrime.try_emplace(id, FivePrime{start, end, reverse, frame});
        // try_emplace leaves an entry that is already there alone, so a later row has to replace
        // it when it lies nearer the 5' end.
        if (!first && (reverse ? end > it->second.end : start < it->second.start)) {
            it->second = {start, end, reverse, frame};
        }
    }
    for (auto& [id, pieces] : cds) {
        const FivePrime& five = fivePrime[id];
        for (auto& piece : pieces) {
            // The frame moves the end where transcription starts: 1000..1100 on the reverse strand
            // with frame 1 becomes 1000..1099, while 10..90 forward with frame 2 becomes 12..90.
            if (piece.first == five.start && piece.second == five.end) {
                (five.reverse ? piece.second : piece.first) +=
                    five.reverse ? -five.frame : five.frame;
            }
        }
        // unique removes only neighbours that are equal, so the sort has to come first, and it has
        // to come after the shift, which changes the values.
        std::sort(pieces.begin(), pieces.end());
        pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    }
    return cds;
}

}  // namespace

// Our reading of real GFF3 and GTF files against another program's: gffread (Debian
// gffread) writes each transcript's CDS (for GTF with the stop codon added back, as we do),
// which must be the pieces we read back from our records.
TEST(Import, RealGff3AndGtfMatchGffread) {
    // The shell answers with a nonzero status when there is no such program, and the test is then
    // skipped instead of failing.
    if (std::system("gffread --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "gffread is not installed";
    }
    for (const char* file : {"flybase-dmel-r5.49-head.gff3.gz", "flybase-FBgn0031208.gff3",
                             "flybase-FBgn0031208.gtf", "ensembl-celegans-excerpt.gtf"}) {
        SCOPED_TRACE(file);
        TempDir temp;
        // gffread is given the plain text: our reading of the gzip is tested elsewhere.
        ByteSource source;
        std::string error;
        ASSERT_TRUE(source.Open((DataDir() / "import" / "real" / file).string(), error));
        std::string text;
        char chunk[1 << 16];
        // Read returns the number of bytes it gave; zero or a negative number ends the loop.
        for (std::ptrdiff_t n; (n = source.Read(chunk, sizeof chunk)) > 0;) {
            text.append(chunk, static_cast<std::size_t>(n));
        }
        // The compressed name ends in .gz and counts as GFF3 here, which is right for the one such
        // file in the list.
        const bool gtf = std::string_view(file).ends_with(".gtf");
        const fs::path input = temp / (gtf ? "in.gtf" : "in.gff3");
        WriteFileBytes(input, text);
        const std::string command = "gffread '" + input.string() + "' -T -o '" +
                                    (temp / "out.gtf").string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const auto theirs = GffreadCds(ReadFileBytes(temp / "out.gtf"));
        // Two empty maps would be equal, so without this the comparison could pass with nothing
        // compared.
        ASSERT_FALSE(theirs.empty());

        ImportOptions all;
        all.transcripts = TranscriptChoice::All;
        const ImportResult ours = ImportBytes(text, all);
        CollectingMessageSink messages;
        const GeneArray genes = ParseRecords(ours.records, messages);
        std::map<std::string, std::vector<std::pair<long, long>>> read;
        for (const GeneStruct& gene : genes) {
            // In this mode a name can be written as name|ID, and the ID is what gffread's rows are
            // keyed by. Without a bar find gives npos, npos + 1 wraps round to 0, and the whole
            // name is taken.
            const std::string id = gene.m_strName.substr(gene.m_strName.find('|') + 1);
            for (const Exon& exon : gene.m_ExonList) {
                // On the reverse strand an exon starts at its high end, while gffread writes the
                // low position first.
                read[id].emplace_back(std::min(exon.m_nStart, exon.m_nEnd),
                                      std::max(exon.m_nStart, exon.m_nEnd));
            }
            std::sort(read[id].begin(), read[id].end());
        }
        // Comparing whole maps also catches a transcript that one side has and the other lacks.
        EXPECT_EQ(read, theirs);
    }
}

}  // namespace qv::test
