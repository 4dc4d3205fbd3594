#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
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
#include "import/importer.h"
#include "import/linereader.h"
#include "import/recordwriter.h"
#include "model/genestruct.h"
#include "parse/cdsparser.h"
#include "parse/linesource.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;
using namespace qv::import;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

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
    qv::CdsParser parser(genes, messages);
    qv::ForEachBufferLine(records, [&](std::string_view line, std::size_t number) {
        return parser.ReadLine(line, number);
    });
    parser.Finish();
    return genes;
}

std::size_t CountOf(const std::string& text, std::string_view what) {
    std::size_t count = 0;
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
    EXPECT_EQ(genes.size(), CountOf(records, ">"));
    std::size_t exons = 0;
    for (const GeneStruct& gene : genes) {
        exons += gene.m_ExonList.size() + gene.m_TranscriptExons.size();
    }
    EXPECT_EQ(exons, CountOf(records, ".."));
}

std::string Gzipped(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size())) + 32;
    std::string out(size, '\0');
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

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
        if (!fs::is_directory(dir) || dir.filename() == "real") {
            continue;
        }
        SCOPED_TRACE(dir.filename().string());
        ++cases;
        fs::path input;
        for (const fs::directory_entry& file : fs::directory_iterator(dir)) {
            if (file.path().filename().string().starts_with("input")) {
                input = file.path();
            }
        }
        ASSERT_FALSE(input.empty());
        ImportOptions options;
        GeneList genes;
        if (fs::exists(dir / "options.txt")) {
            for (const std::string& line : Lines(ReadFileBytes(dir / "options.txt"))) {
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
    EXPECT_GE(cases, 10);
}

// Real files from Debian packages (tests/data/import/README.md): each is imported in both
// transcript modes and its records read back by the record parser without a message.
TEST(Import, RealFilesImportAndParseBack) {
    struct Case {
        const char* file;
        AnnotationFormat format;
        const char* closing;
    };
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
        const ImportResult longest = ImportFile(path, {});
        ASSERT_EQ(longest.status, ImportResult::Status::Done) << longest.error;
        EXPECT_EQ(longest.format, c.format);
        EXPECT_EQ(longest.report.ClosingLine(), c.closing);
        ExpectParserAccepts(longest.records);
        ImportOptions all;
        all.transcripts = TranscriptChoice::All;
        const ImportResult every = ImportFile(path, all);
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
    const GeneArray both = ParseRecords(flat.records, messages);
    ASSERT_EQ(both.size(), 2u);
    ASSERT_EQ(both[0].m_ExonList.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(both[0].m_ExonList[i].m_nStart, both[1].m_ExonList[i].m_nStart);
        EXPECT_EQ(both[0].m_ExonList[i].m_nEnd, both[1].m_ExonList[i].m_nEnd);
    }
    EXPECT_EQ(both[0].m_ExonList[0].m_nStart, 600);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>());
}

TEST(Import, LongLocationsAreBrokenAfterCommasAndReadBackWhole) {
    GeneRecord record;
    record.name = "many";
    record.strand = Strand::Reverse;
    for (std::int64_t i = 0; i < 300; ++i) {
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
    EXPECT_EQ(genes[0].m_ExonList.front().m_nStart, 1000000000 + 299 * 1000 + 99);
    EXPECT_EQ(genes[0].m_ExonList.back().m_nEnd, 1000000000);
}

TEST(Import, ClosingLineCountsWithThousandsSeparators) {
    ImportReport report;
    report.genesWritten = 28416;
    report.genesWithoutCds = 1203;
    report.genesSkipped = 3;
    EXPECT_EQ(report.ClosingLine(), "28,416 genes written, 1,203 without CDS, 3 skipped");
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
    EXPECT_EQ(forced.status, ImportResult::Status::Done);
    EXPECT_EQ(ReportOf(forced),
              (std::vector<std::string>{"line 1: CDS row without gene_id; left out",
                                        "0 genes written, 0 without CDS, 0 skipped"}));
}

TEST(Import, GzipInputIsReadLikeThePlainFile) {
    const ImportResult plain = ImportBytes(kTwoGenesGff3, {});
    // Two gzip members one after the other, as bgzip writes them.
    const std::string text = kTwoGenesGff3;
    const std::string twoMembers = Gzipped(text.substr(0, 70)) + Gzipped(text.substr(70));
    const ImportResult gz = ImportBytes(twoMembers, {});
    ASSERT_EQ(gz.status, ImportResult::Status::Done) << gz.error;
    EXPECT_EQ(gz.records, plain.records);

    // A file cut short is an error, not a shorter import.
    const std::string whole = Gzipped(text);
    const ImportResult cut = ImportBytes(whole.substr(0, whole.size() - 12), {});
    EXPECT_EQ(cut.status, ImportResult::Status::Unreadable);
    EXPECT_EQ(cut.error, "the compressed file ends early");
}

TEST(Import, LinesAreSplitAcrossReadsWithCrlfAndLongLines) {
    // Lines longer than the reader's first buffer, a CRLF, and no final line break.
    const std::string longLine(9 << 20, 'x');
    ByteSource source;
    source.OpenBuffer("a\r\n" + longLine + "\nb\n\nlast");
    LineReader lines(source);
    std::vector<std::string> got;
    std::string_view line;
    while (lines.Next(line)) {
        got.emplace_back(line);
    }
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], "a");
    EXPECT_EQ(got[1].size(), longLine.size());
    EXPECT_EQ(got[2], "b");
    EXPECT_EQ(got[3], "");
    EXPECT_EQ(got[4], "last");
    EXPECT_EQ(lines.LineNumber(), 5u);
}

TEST(Import, FeatureLocationsAndWhatTheNotationCannotCarry) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::int64_t, std::int64_t>> pieces;
        bool reverse, partial, order, remote, error;
    };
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
        big += "c1\ts\tCDS\t" + std::to_string(i * 10 + 1) + "\t" + std::to_string(i * 10 + 5) +
               "\t.\t+\t0\tParent=t" + std::to_string(i) + "\n";
    }
    std::vector<std::uint64_t> seen;
    const ImportResult done = ImportBytes(big, {}, [&](std::uint64_t at, std::uint64_t total) {
        EXPECT_EQ(total, big.size());
        seen.push_back(at);
        return true;
    });
    EXPECT_EQ(done.status, ImportResult::Status::Done);
    EXPECT_EQ(done.report.genesWritten, 200000u);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), big.size());

    int calls = 0;
    const ImportResult cancelled =
        ImportBytes(big, {}, [&](std::uint64_t, std::uint64_t) { return ++calls < 2; });
    EXPECT_EQ(cancelled.status, ImportResult::Status::Cancelled);
    EXPECT_TRUE(cancelled.records.empty());
}

TEST(Import, UnreadableFilesSayWhy) {
    TempDir temp;
    const ImportResult missing = ImportFile((temp / "absent.gff3").string(), {});
    EXPECT_EQ(missing.status, ImportResult::Status::Unreadable);
    EXPECT_FALSE(missing.error.empty());
    const ImportResult folder = ImportFile(temp.Path().string(), {});
    EXPECT_EQ(folder.status, ImportResult::Status::Unreadable);
    EXPECT_EQ(folder.error, "is a folder");
}

}  // namespace qv::test

namespace qv::test {

namespace {

// CDS pieces by transcript ID from gffread's GTF.
std::map<std::string, std::vector<std::pair<long, long>>> GffreadCds(const std::string& gtf) {
    std::map<std::string, std::vector<std::pair<long, long>>> cds;
    for (const std::string& line : Lines(gtf)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) {
            fields.push_back(field);
        }
        if (fields.size() < 9 || fields[2] != "CDS") {
            continue;
        }
        const std::size_t at = fields[8].find("transcript_id \"") + 15;
        const std::string id = fields[8].substr(at, fields[8].find('"', at) - at);
        cds[id].emplace_back(std::stol(fields[3]), std::stol(fields[4]));
    }
    for (auto& [id, pieces] : cds) {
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
        for (std::ptrdiff_t n; (n = source.Read(chunk, sizeof chunk)) > 0;) {
            text.append(chunk, static_cast<std::size_t>(n));
        }
        const bool gtf = std::string_view(file).ends_with(".gtf");
        const fs::path input = temp / (gtf ? "in.gtf" : "in.gff3");
        WriteFileBytes(input, text);
        const std::string command = "gffread '" + input.string() + "' -T -o '" +
                                    (temp / "out.gtf").string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const auto theirs = GffreadCds(ReadFileBytes(temp / "out.gtf"));
        ASSERT_FALSE(theirs.empty());

        ImportOptions all;
        all.transcripts = TranscriptChoice::All;
        const ImportResult ours = ImportBytes(text, all);
        CollectingMessageSink messages;
        const GeneArray genes = ParseRecords(ours.records, messages);
        std::map<std::string, std::vector<std::pair<long, long>>> read;
        for (const GeneStruct& gene : genes) {
            const std::string id = gene.m_strName.substr(gene.m_strName.find('|') + 1);
            for (const Exon& exon : gene.m_ExonList) {
                read[id].emplace_back(std::min(exon.m_nStart, exon.m_nEnd),
                                      std::max(exon.m_nStart, exon.m_nEnd));
            }
            std::sort(read[id].begin(), read[id].end());
        }
        EXPECT_EQ(read, theirs);
    }
}

}  // namespace qv::test
