/*
 * Runs the quorvel program itself and checks what a user of the command line meets: exit code,
 * standard output, standard error and the files left in the folder. The fixture gives a test its
 * own temporary folder with copies of input.gff3 and genes.txt, and RunQuorvel is handed that
 * folder so the short names in the arguments resolve there. Expected records are read from the
 * import data folders, so a change to those files changes what these tests demand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/runquorvel.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

class ImportCli : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() keeps the test body from running, so a missing program shows
        // here and not as a wrong exit code.
        ASSERT_TRUE(fs::exists(QuorvelExe()));
        for (const char* file : {"input.gff3", "genes.txt"}) {
            fs::copy_file(Case("gff3-gene-list") / file, m_dir / file);
        }
    }
    static fs::path Case(const char* name) { return DataDir() / "import" / name; }
    TempDir m_dir;
};

TEST_F(ImportCli, WritesRecordsToStandardOutputAndTheReportToStandardError) {
    const ProcessResult run =
        RunQuorvel({"--import", "input.gff3", "--genes", "genes.txt"}, m_dir.Path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, ReadFileBytes(Case("gff3-gene-list") / "expected_records.txt"));
    EXPECT_EQ(run.err,
              "quorvel: genes.txt:4: missing: not found\n"
              "quorvel: input.gff3:22: gamma: no CDS; left out\n"
              "quorvel: input.gff3: 3 genes written, 1 without CDS, 0 skipped\n");
}

TEST_F(ImportCli, OptionsReachTheImport) {
    // Every transcript, the format given, standard input, gzip.
    const ProcessResult all =
        RunQuorvel({"--import", "-", "--transcripts", "all", "--format", "gff3"}, m_dir.Path(),
                   Case("gzip-gff3") / "input.gff3.gz");
    EXPECT_EQ(all.exitCode, 0);
    // The input is the gzip case but the expected records are those of gff3-all-transcripts, so
    // the two folders have to describe the same genes.
    EXPECT_EQ(all.out, ReadFileBytes(Case("gff3-all-transcripts") / "expected_records.txt"));
    EXPECT_EQ(all.err,
              "quorvel: --format after --import is deprecated; use --input-format gff3\n"
              "quorvel: standard input: 5 genes written, 1 without CDS, 0 skipped\n");
}

TEST_F(ImportCli, OutputFileIsReplacedWholeOrNotAtAll) {
    // Any of these 100000 bytes still in out.txt after the run breaks the comparison below, so
    // writing over the start of the old file is not enough.
    WriteFileBytes(m_dir / "out.txt", std::string(100000, 'x'));
    const ProcessResult run = RunQuorvel({"--import", "input.gff3", "-o", "out.txt"}, m_dir.Path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFileBytes(m_dir / "out.txt"),
              ReadFileBytes(Case("gff3-hierarchy") / "expected_records.txt"));

    // A folder that is not there: exit 1, and nothing left behind.
    const ProcessResult failed =
        RunQuorvel({"--import", "input.gff3", "-o", "absent/out.txt"}, m_dir.Path());
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("quorvel: absent/out.txt: "), std::string::npos) << failed.err;
    // The count shows a leftover temporary file under whatever name: two copies from SetUp() and
    // out.txt from the first run make 3.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_dir.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 3u);  // input.gff3, genes.txt, out.txt
}

TEST_F(ImportCli, ExitCodesSayWhatWentWrong) {
    WriteFileBytes(m_dir / "nothing.gtf",
                   "1\ts\texon\t1\t100\t.\t+\t.\tgene_id \"g\"; transcript_id \"t\";\n");
    WriteFileBytes(m_dir / "unknown.txt", "hello\n");
    // Inside this test the name means a table row and hides the fixture's Case(); errStart is
    // compared as a prefix.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* errStart;
    };
    // Exit code 2 is for an input or argument that cannot be used, 1 for an import that ran but
    // had nothing to write. The GTF row above is an exon without CDS, hence 0 genes written and 1
    // without CDS.
    const std::vector<Case> cases = {
        {{"--import", "nothing.gtf", "-o", "nothing.txt"},
         1,
         "quorvel: nothing.gtf: 0 genes written, 1 without CDS"},
        {{"--import", "absent.gff3"}, 2, "quorvel: absent.gff3: "},
        {{"--import", "unknown.txt"}, 2, "quorvel: unknown.txt: not a GFF3, GTF"},
        {{"--import", "input.gff3", "--genes", "absent.txt"}, 2, "quorvel: absent.txt: "},
        {{"--import"}, 2, "quorvel: --import takes a FILE"},
        {{"--import", "input.gff3", "--transcripts", "some"},
         2,
         "quorvel: --transcripts takes longest or all"},
        {{"--import", "input.gff3", "--format", "xml"}, 2, "quorvel: --format takes gff3"},
        {{"--import", "input.gff3", "extra.gff3"}, 2, "quorvel: unexpected argument 'extra.gff3'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProcessResult run = RunQuorvel(c.args, m_dir.Path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.starts_with(c.errStart)) << run.err;
    }
    EXPECT_FALSE(fs::exists(m_dir / "nothing.txt"));  // nothing importable, nothing written
}

// Imported records go on through the rest of the program unchanged: the summary of a
// real file's records is written without a message.
TEST_F(ImportCli, ImportedRecordsMakeASummary) {
    const ProcessResult imported =
        RunQuorvel({"--import", (DataDir() / "import" / "real" / "NC_000932.gb.gz").string(), "-o",
                    "chloroplast.txt"},
                   m_dir.Path());
    EXPECT_EQ(imported.exitCode, 0);
    // The summary's file name is made from the input's: chloroplast.txt gives chloroplast_sum.txt
    // in the same folder.
    const ProcessResult summary = RunQuorvel({"--summary", "chloroplast.txt"}, m_dir.Path());
    EXPECT_EQ(summary.exitCode, 0);
    EXPECT_EQ(summary.err, "");
    const std::string sum = ReadFileBytes(m_dir / "chloroplast_sum.txt");
    EXPECT_NE(sum.find("#psbA   FL: 1062 bp   NE: 1   NI: 0"), std::string::npos);
}

}  // namespace

}  // namespace qv::test
