/*
 * Pins the summary's text and its handling as a file, from gene records to the bytes on disk.
 * Parsing fills a document with genes, the genes are formatted into CRLF lines, and the text is
 * written under a name derived from the document's path. The tests enter that route at three
 * depths: formatting alone, writing hand-made genes, and a whole parse of record text. Formatting
 * stops at the first line too long for the line buffer, and that or a failed write must come back
 * as a message and a failure result. Expected text comes from literals, data files or printf, and
 * from the formatter itself where only the file writing is in question.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/messagesink.h"
#include "model/quorveldoc.h"
#include "parse/linesource.h"
#include "parse/parsecommand.h"
#include "parse/summarywriter.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

// The last line counts even without a newline, and a file that is empty or cannot be opened gives
// an empty list, which equals a sink that received no messages.
std::vector<std::string> LinesOfFile(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Nothing is parsed here, so the length and count are filled in by hand to agree with the exon:
// 12..80 inclusive is 80 - 12 + 1 = 69.
GeneStruct OneExonGene(std::string name) {
    GeneStruct gene;
    gene.m_strName = std::move(name);
    gene.m_ExonList.emplace_back(12, 80, 69);
    gene.m_nExonCount = 1;
    gene.m_nFullLength = 69;
    return gene;
}

// Only a dot in the last path component counts, so "/my.data/genes" has no extension and gets
// ".txt". A leading dot does count: ".hidden" has an empty stem and becomes "_sum.hidden". A
// trailing dot is an extension with nothing in it, so "genes." becomes "genes_sum." with no ".txt"
// added. An empty file name is replaced by "Quorvel".
TEST(SummaryPath, InsertsSumBeforeTheFileNamesLastDot) {
    struct Case {
        const char* document;
        const char* summary;
    };
    const std::vector<Case> cases = {
        {"/data/genes.txt", "/data/genes_sum.txt"},
        {"/data/genes", "/data/genes_sum.txt"},
        {"/data/my.genes.cds", "/data/my.genes_sum.cds"},
        {"/my.data/genes", "/my.data/genes_sum.txt"},
        {"/data/.hidden", "/data/_sum.hidden"},
        {"/data/genes.", "/data/genes_sum."},
        {"genes.txt", "genes_sum.txt"},
        {"genes", "genes_sum.txt"},
        {"/data/", "/data/Quorvel_sum.txt"},
        {"", "Quorvel_sum.txt"},
#ifdef _WIN32
        {"C:\\data\\genes.txt", "C:\\data\\genes_sum.txt"},
        {"C:\\my.data\\genes", "C:\\my.data\\genes_sum.txt"},
#else
        // A backslash is an ordinary character in a file name here.
        {"/data/a\\b.c\\genes", "/data/a\\b_sum.c\\genes"},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SummaryWriter::SummaryPathFor(c.document), c.summary) << c.document;
    }
}

// tests/data/summary/<case>/: input.txt, expected_messages.txt, and expected_sum.txt
// unless the parse writes no summary.
// UTR lengths only when asked for, and only on the lines of genes with mRNA exons; the rest
// of the summary is the CDS's either way.
TEST(Summary, UtrLengthsOnlyWhenAskedForAndOnlyForGenesWithExons) {
    TempDir dir;
    CQuorvelDoc doc;
    doc.SetPathName((dir / "genes.txt").string());
    CollectingMessageSink messages;
    const std::string text =
        ">fwd\njoin(100..150,200..260)\nmRNA join(1..150,200..500)\n"
        ">rev\ncomplement(join(100..150,200..260))\nmRNA complement(join(90..150,200..300))\n"
        ">plain\n5..90\n";
    ASSERT_EQ(RunParseText(doc, text, messages), ParseOutcome::Completed);
    const std::string plain(SummaryWriter::Format(doc.m_GeneArray).View());
    const std::string withUtrs(
        SummaryWriter::Format(doc.m_GeneArray, SummaryWriter::kLineBufferSize, true).View());
    EXPECT_EQ(plain.find("UTR"), std::string::npos);
    // The UTRs are the mRNA bases outside the coding range. For fwd, 1..99 before it is 99 and
    // 261..500 after it is 240. On the complement strand the 5' end is the high one, so rev has
    // 261..300 = 40 as 5'UTR and 90..99 = 10 as 3'UTR. FL is the coding span with its intron,
    // 100..260 = 161, and stays the same with UTRs on.
    std::string expected = plain;
    for (const auto& [line, utrs] :
         {std::pair<std::string, std::string>{"#fwd   FL: 161 bp   NE: 2   NI: 1",
                                              "   5'UTR: 99 bp   3'UTR: 240 bp"},
          {"#rev   FL: 161 bp   NE: 2   NI: 1", "   5'UTR: 40 bp   3'UTR: 10 bp"}}) {
        // Searching with the line end attached puts the UTR text between the intron count and the
        // CRLF. Comparing the whole text afterwards also shows that the gene without mRNA is
        // unchanged.
        const std::size_t at = expected.find(line + "\r\n");
        ASSERT_NE(at, std::string::npos) << line;
        expected.insert(at + line.size(), utrs);
    }
    EXPECT_EQ(withUtrs, expected);
}

TEST(Summary, MatchesTheExpectedFilesByteForByte) {
    const fs::path root = DataDir() / "summary";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    int cases = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        const fs::path& dir = entry.path();
        SCOPED_TRACE(dir.filename().string());
        ++cases;
        TempDir temp;
        const std::string text = ReadFileBytes(dir / "input.txt");
        CQuorvelDoc doc;
        // The document is named inside the temporary folder so that its summary lands there and
        // not in the test data. The text is handed to the parse directly, so no input.txt has to
        // exist at that path.
        doc.SetPathName((temp / "input.txt").string());
        CollectingMessageSink messages;
        EXPECT_EQ(RunParseText(doc, text, messages), ParseOutcome::Completed);
        EXPECT_EQ(messages.Messages(), LinesOfFile(dir / "expected_messages.txt"));
        // A case without expected_sum.txt asserts that no summary is written at all. The outcome
        // must be Completed and the messages must match in either kind of case.
        const bool expectFile = fs::exists(dir / "expected_sum.txt");
        ASSERT_EQ(fs::exists(temp / "input_sum.txt"), expectFile);
        if (expectFile) {
            EXPECT_EQ(ReadFileBytes(temp / "input_sum.txt"),
                      ReadFileBytes(dir / "expected_sum.txt"));
        }
    }
    // Without this, an empty data folder would let the test pass with nothing compared.
    EXPECT_GT(cases, 0);
}

TEST(Summary, OverwritesAnOldSummary) {
    TempDir temp;
    // The old file is far longer than the new text, so a write that did not cut it off would leave
    // a tail of x behind.
    WriteFileBytes(temp / "genes_sum.txt", std::string(10000, 'x'));
    GeneArray genes{OneExonGene("g")};
    CollectingMessageSink messages;
    ASSERT_TRUE(SummaryWriter::Write(genes, (temp / "genes.txt").string(), messages));
    // An exon line has no phase but still pads its length to ten characters, so "69" is followed
    // by eight spaces before the line end.
    EXPECT_EQ(ReadFileBytes(temp / "genes_sum.txt"),
              "#g   FL: 69 bp   NE: 1   NI: 0\r\n"
              "    St               Ed               L           P\r\n"
              "E:  12               80               69        \r\n"
              "\r\n");
}

TEST(Summary, GeneLineMustFitTheLineBuffer) {
    // "#" + name + "   FL: 69 bp   NE: 1   NI: 0\n" is 30 characters besides the name; with
    // the ending zero the line fits 500 up to a name of 469.
    const std::string head = "#g   FL: 69 bp   NE: 1   NI: 0\r\n";
    for (const std::size_t nameLength : {469u, 470u}) {
        // The short gene comes first so that there is finished text to keep when the second gene's
        // line fails: 469 + 30 + 1 = 500 fits, 470 gives 501 and does not.
        GeneArray genes{OneExonGene("g"), OneExonGene(std::string(nameLength, 'n'))};
        const SummaryText text = SummaryWriter::Format(genes);
        if (nameLength == 469u) {
            EXPECT_EQ(text.error, nullptr);
            EXPECT_NE(text.View().find(std::string(469, 'n') + "   FL: 69"), std::string::npos);
        } else {
            ASSERT_NE(text.error, nullptr);
            EXPECT_STREQ(text.error, "Writing gene structure array error!");
            // The lines before the one that did not fit are kept.
            EXPECT_TRUE(text.View().starts_with(head));
            // The short gene's lines contain no lower-case n, so finding none shows that not even
            // part of the failing line was added.
            EXPECT_EQ(text.View().find('n'), std::string::npos);
        }
    }

    // Through Write: the message, a failure, and the old summary as it was.
    TempDir temp;
    GeneArray genes{OneExonGene("g"), OneExonGene(std::string(600, 'n'))};
    WriteFileBytes(temp / "genes_sum.txt", "old summary\r\n");
    CollectingMessageSink messages;
    EXPECT_FALSE(SummaryWriter::Write(genes, (temp / "genes.txt").string(), messages));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Writing gene structure array error!"});
    EXPECT_EQ(ReadFileBytes(temp / "genes_sum.txt"), "old summary\r\n");
    // One entry means that the old summary is the only file in the folder and no temporary was
    // left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
}

TEST(Summary, ExonAndIntronLinesHaveTheirOwnBufferMessages) {
    GeneStruct gene;
    gene.m_strName = "g";
    // The values are picked for their printed width, not to agree with each other: the second
    // exon's length is not its span.
    gene.m_ExonList = {Exon(1, 10, 10), Exon(-1000000000, 2000000000, 1000000000)};
    gene.m_IntronList = {Intron(-2000000000, -1000000000, 1000000001, 2)};
    const std::string header = "    St               Ed               L           P\r\n";
    const std::string exon2 = "E:  -1000000000" + std::string(6, ' ') + "2000000000" +
                              std::string(7, ' ') + "1000000000\r\n";
    const std::string intron = "I:  -2000000000" + std::string(6, ' ') + "-1000000000" +
                               std::string(6, ' ') + "1000000001  2\r\n";
    // With "\n" and the ending zero an exon line needs 50 characters, this intron line 53.
    struct Case {
        std::size_t buffer;
        const char* error;  // null: every line fits
        std::string end;    // how the text formatted so far ends
    };
    // Padding makes the first exon's line as long as the second's, so at 49 it already fails and
    // the text ends with the header. At 50 both exons pass and the intron fails, at 52 it is still
    // one short, and at 53 the text runs to the gene's closing blank line. The header is itself
    // longer than 49 characters and is kept, so the limit is not applied to it.
    const std::vector<Case> cases = {
        {49, "Writing exon list error!", header},
        {50, "Writing intron list error!", exon2},
        {52, "Writing intron list error!", exon2},
        {53, nullptr, intron + "\r\n"},
    };
    for (const Case& c : cases) {
        const SummaryText text = SummaryWriter::Format({gene}, c.buffer);
        if (c.error == nullptr) {
            EXPECT_EQ(text.error, nullptr) << c.buffer;
        } else {
            ASSERT_NE(text.error, nullptr) << c.buffer;
            EXPECT_STREQ(text.error, c.error) << c.buffer;
        }
        EXPECT_TRUE(text.View().ends_with(c.end)) << c.buffer << "\n" << text.View();
    }
}

// Every width a number can have, both signs, the int limits, and lengths below 0 (which
// take the general form of the line), each line as printf would format it.
TEST(Summary, NumbersOfEveryWidthAreWrittenAsPrintfWritesThem) {
    std::vector<int> values = {0, INT_MAX, INT_MIN, -1};
    for (long long p = 1; p <= 1000000000; p *= 10) {
        // The neighbours of a power of ten sit on both sides of a change in digit count, such as
        // 99, 100 and 101. The arithmetic is in long long because 9 * p reaches 9000000000, which
        // the test below drops as too large for int.
        for (const long long v : {p - 1, p, p + 1, 2 * p, 9 * p}) {
            if (v <= INT_MAX) {
                values.push_back(static_cast<int>(v));
                values.push_back(static_cast<int>(-v));
            }
        }
    }
    // The phases -1 and 10 take two characters, so a phase has to be written as a whole number and
    // not as one digit.
    const std::vector<int> phases = {0, 1, 2, -1, 10};
    GeneStruct gene;
    gene.m_strName = "g";
    // NE and NI are expected to be the sizes of the two lists, although m_nExonCount is not set
    // for this gene.
    std::string expected = "#g   FL: 0 bp   NE: " + std::to_string(values.size()) +
                           "   NI: " + std::to_string(values.size()) + "\r\n" +
                           "    St               Ed               L           P\r\n";
    char line[200];
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int start = values[i];
        // The shifted indexes wrap round, so a full pass still puts every entry of values into
        // every column once, while the columns of one line take different entries. The intron loop
        // does the same with other shifts.
        const int end = values[(i + 7) % values.size()];
        const int length = values[(i + 3) % values.size()];
        gene.m_ExonList.emplace_back(start, end, length);
        std::snprintf(line, sizeof line, "E:  %-15d  %-15d  %-10d\r\n", start, end, length);
        expected += line;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int start = values[(i + 5) % values.size()];
        const int end = values[i];
        const int length = values[(i + 11) % values.size()];
        const int phase = phases[i % phases.size()];
        gene.m_IntronList.emplace_back(start, end, length, phase);
    }
    for (const Intron& intron : gene.m_IntronList) {
        std::snprintf(line, sizeof line, "I:  %-15d  %-15d  %-10d  %d\r\n", intron.m_nStart,
                      intron.m_nEnd, intron.m_nLength, intron.m_nPhase);
        expected += line;
    }
    expected += "\r\n";
    const SummaryText text = SummaryWriter::Format({gene});
    EXPECT_EQ(text.error, nullptr);
    EXPECT_EQ(text.View(), expected);

    // Written to a file in chunks, the same bytes.
    TempDir temp;
    CollectingMessageSink messages;
    ASSERT_TRUE(SummaryWriter::Write({gene}, (temp / "g.txt").string(), messages));
    EXPECT_EQ(ReadFileBytes(temp / "g_sum.txt"), expected);
}

// Many genes over many chunks of the writer: the file equals the text formatted whole.
TEST(Summary, ALargeSummaryIsWrittenWhole) {
    GeneArray genes;
    for (int g = 0; g < 3000; ++g) {
        GeneStruct& gene = genes.emplace_back();
        // Name lengths and exon counts vary from gene to gene, so the ends of the writer's chunks
        // fall at different places within the lines. Introns fill the gaps between exons: gene 31
        // has exons 31000..31009 and 31020..31029 and the intron 31010..31019.
        gene.m_strName =
            "gene" + std::to_string(g) + std::string(static_cast<std::size_t>(g % 40), 'x');
        for (int e = 0; e < 1 + g % 30; ++e) {
            gene.m_ExonList.emplace_back(g * 1000 + e * 20, g * 1000 + e * 20 + 9, 10);
        }
        for (int e = 0; e + 1 < 1 + g % 30; ++e) {
            gene.m_IntronList.emplace_back(g * 1000 + e * 20 + 10, g * 1000 + e * 20 + 19, 10,
                                           e % 3);
        }
    }
    const SummaryText text = SummaryWriter::Format(genes);
    ASSERT_EQ(text.error, nullptr);
    // Keeps the case meaningful: a smaller text might not span many chunks.
    ASSERT_GT(text.size, 2u << 20);
    TempDir temp;
    CollectingMessageSink messages;
    ASSERT_TRUE(SummaryWriter::Write(genes, (temp / "big.txt").string(), messages));
    // A plain comparison inside EXPECT_TRUE, since EXPECT_EQ would print megabytes of text on
    // failure.
    EXPECT_TRUE(ReadFileBytes(temp / "big_sum.txt") == text.View());
    // Written again over itself after the genes shrank: the old tail is gone.
    genes.resize(10);
    ASSERT_TRUE(SummaryWriter::Write(genes, (temp / "big.txt").string(), messages));
    EXPECT_TRUE(ReadFileBytes(temp / "big_sum.txt") == SummaryWriter::Format(genes).View());
    EXPECT_TRUE(messages.Messages().empty());
}

TEST(Summary, ReportsAFileThatCannotBeOpenedOrWritten) {
    TempDir temp;
    GeneArray genes{OneExonGene("g")};
    CollectingMessageSink messages;

    const std::string missing = (temp / "no-such-folder" / "genes.txt").string();
    EXPECT_FALSE(SummaryWriter::Write(genes, missing, messages));
    // The summary's name is a folder.
    fs::create_directory(temp / "taken_sum.txt");
    // Both failures name the summary's path, not the document's, and both count as a failed open.
    // The sink gathers them in order, so they are compared together.
    EXPECT_FALSE(SummaryWriter::Write(genes, (temp / "taken.txt").string(), messages));
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{
                  (temp / "no-such-folder" / "genes_sum.txt").string() + " cannot be opened!",
                  (temp / "taken_sum.txt").string() + " cannot be opened!"}));

    // A full disk: the write fails after a successful open and is not taken for success.
    // The full device as a node of the test's own (mknod needs root).
    if (::mknod((temp / "full_sum.txt").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
        // The sink still holds the two messages checked above.
        messages.Clear();
        EXPECT_FALSE(SummaryWriter::Write(genes, (temp / "full.txt").string(), messages));
        // The open succeeds on this device, so the message says "written" where the earlier ones
        // say "opened", and the system's reason follows on a second line.
        EXPECT_EQ(messages.Messages(),
                  std::vector<std::string>{(temp / "full_sum.txt").string() +
                                           " cannot be written!\nNo space left on device"});
    }
}

TEST(Summary, AFailedSummaryLeavesTheDocumentUnparsed) {
    TempDir temp;
    fs::create_directory(temp / "genes_sum.txt");
    CQuorvelDoc doc;
    doc.SetPathName((temp / "genes.txt").string());
    CollectingMessageSink messages;
    const std::string text = ">a\n1..5\n>b\n7..9\n";
    // The records themselves parse, so both genes stay in the document, but the parsed flag is set
    // only when the summary was written as well.
    EXPECT_EQ(RunParseText(doc, text, messages), ParseOutcome::SummaryFailed);
    EXPECT_FALSE(doc.m_bParsed);
    EXPECT_EQ(doc.m_GeneArray.size(), 2u);
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{(temp / "genes_sum.txt").string() + " cannot be opened!"});
}

TEST(Summary, UntitledDocumentWritesIntoTheCurrentFolder) {
    TempDir temp;
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so it is changed just for the parse and put
    // back before the checks and before the temporary folder is removed.
    fs::current_path(temp.Path());
    CQuorvelDoc doc;
    CollectingMessageSink messages;
    const std::string text = ">a\n1..5\n";
    const ParseOutcome outcome = RunParseText(doc, text, messages);
    fs::current_path(before);
    EXPECT_EQ(outcome, ParseOutcome::Completed);
    // A document without a path takes the default name with no folder in front, which resolves
    // against the current folder.
    EXPECT_TRUE(ReadFileBytes(temp / "Quorvel_sum.txt").starts_with("#a   FL: 5 bp"));
}

}  // namespace

}  // namespace qv::test
