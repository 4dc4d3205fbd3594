// A file with no gene records is no success: the commands that parse records say so
// (naming the import where the file is an annotation it reads) and exit 1; a gzipped
// record file is read as the records it holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/runquorvel.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoRecords = ": no gene records (a '>' header line, then a CDS location)";

const std::string kRecords = ">geneA\njoin(12..80,200..311,400..452)\n>geneB\n500..860\n";

// The commands that parse records, each given FILE.
const std::vector<std::vector<std::string>> kCommands = {
    {"--summary"},
    {"--export", "p.png"},
    {"--format", "svg"},
    {"draw", "-o", "q.svg"},
};

std::vector<std::string> With(std::vector<std::string> args, const std::string& file) {
    args.push_back(file);
    return args;
}

TEST(NoRecords, AFileWithoutRecordsFailsAndNamesTheImportForAnAnnotation) {
    ASSERT_TRUE(fs::exists(QuorvelExe()));
    TempDir dir;
    const fs::path data = DataDir() / "import";
    fs::copy_file(data / "gff3-hierarchy" / "input.gff3", dir / "genes.gff3");
    fs::copy_file(data / "gtf-ensembl" / "input.gtf", dir / "genes.gtf");
    fs::copy_file(data / "bed12" / "input.bed", dir / "genes.bed");
    fs::copy_file(data / "gzip-gff3" / "input.gff3.gz", dir / "packed.gff3.gz");
    WriteFileBytes(dir / "notes.txt", "some text\nwith no header\n");
    const struct {
        const char* file;
        const char* hint;  // after the message, or ""
    } cases[] = {
        {"genes.gff3", "; it looks like GFF3: quorvel --import genes.gff3"},
        {"genes.gtf", "; it looks like GTF: quorvel --import genes.gtf"},
        {"genes.bed", "; it looks like BED: quorvel --import genes.bed"},
        {"packed.gff3.gz", "; it looks like GFF3: quorvel --import packed.gff3.gz"},
        {"notes.txt", ""},
    };
    for (const auto& c : cases) {
        for (const auto& command : kCommands) {
            SCOPED_TRACE(std::string(c.file) + " with " + command.front());
            const ProcessResult run = RunQuorvel(With(command, c.file), dir.Path());
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, "quorvel: " + std::string(c.file) + kNoRecords + c.hint + "\n");
        }
    }
    // Nothing written for any of them.
    for (const char* made :
         {"p.png", "q.svg", "genes.svg", "notes.svg", "genes_sum.gff3", "notes_sum.txt"}) {
        EXPECT_FALSE(fs::exists(dir / made)) << made;
    }
}

TEST(NoRecords, AGzippedRecordFileIsReadAsItsRecords) {
    ASSERT_TRUE(fs::exists(QuorvelExe()));
    TempDir dir;
    WriteFileBytes(dir / "genes.txt", kRecords);
    const std::string zip = "gzip -c '" + (dir / "genes.txt").string() + "' > '" +
                            (dir / "packed.txt.gz").string() + "'";
    ASSERT_EQ(std::system(zip.c_str()), 0);
    const ProcessResult plain = RunQuorvel({"summary", "genes.txt", "-o", "-"}, dir.Path());
    ASSERT_EQ(plain.exitCode, 0);
    const ProcessResult packed = RunQuorvel({"summary", "packed.txt.gz", "-o", "-"}, dir.Path());
    EXPECT_EQ(packed.exitCode, 0) << packed.err;
    EXPECT_EQ(packed.out, plain.out);
    const ProcessResult piped = RunQuorvel({"summary", "-"}, dir.Path(), dir / "packed.txt.gz");
    EXPECT_EQ(piped.out, plain.out);
    // Its outputs are named after the records it holds.
    const ProcessResult drawn =
        RunQuorvel({"draw", "--format", "svg", "packed.txt.gz"}, dir.Path());
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_TRUE(fs::exists(dir / "packed.svg"));
    EXPECT_EQ(ReadFileBytes(dir / "packed_sum.txt"), plain.out);
}

}  // namespace

}  // namespace qv::test
