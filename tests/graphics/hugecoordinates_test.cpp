// Diagrams of huge coordinates: millions of ruler ticks. The metafile goes to the file as it
// is recorded, the window keeps only a recording of bounded size, a render can be stopped,
// and the command line shows its progress on a terminal.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QString>

#include "cli/progressline.h"
#include "diagram/diagramlayout.h"
#include "picture/diagrampicture.h"
#include "diagram/diagramrenderer.h"
#include "diagram/diagramsettings.h"
#include "drawing/emfpicture.h"
#include "qtdrawing/rastersurface.h"
#include "export/picturefiles.h"
#include "tests/support/diagramgenes.h"
#include "tests/support/tempdir.h"
#include "tests/support/testpaths.h"

namespace qv::test {

namespace {

// A layout holds only for the genes it was computed from, so the constructor lays them out once
// and each test renders that pair. Genes changed afterwards would leave the layout stale.
struct Diagram {
    GeneArray genes;
    DiagramLayout layout;
    DiagramSettings settings;
    drawing::Font font = DefaultNameFont();

    explicit Diagram(GeneArray g) : genes(std::move(g)) {
        // The surface only serves the layout step, so one pixel will do. The check is EXPECT_EQ
        // because gtest's ASSERT macros return from the function, which a constructor does not
        // allow.
        drawing::RasterSurface measure(Size{1, 1});
        EXPECT_EQ(UpdateLayout(layout, genes, true, font, measure), LayoutOutcome::LaidOut);
    }
    // The result of RenderDiagram passes through the callback to SaveEmfRecorded, so a progress
    // object that stops the drawing makes Record return false.
    bool Record(const std::filesystem::path& path, RenderProgress* progress = nullptr) {
        return SaveEmfRecorded(QString::fromStdString(path.string()), [&](drawing::Surface& s) {
            return RenderDiagram(s, genes, layout, settings, font, std::nullopt, progress);
        });
    }
};

std::string Bytes(const drawing::EmfPicture& picture) {
    return std::string(picture.Bytes().begin(), picture.Bytes().end());
}

TEST(HugeCoordinates, TheFileRecordedAsDrawnIsTheHeldRecordingByteForByte) {
    TempDir dir;
    // Small, and large enough to go to the file in several buffers (20,000 ticks a ruler).
    for (const int span : {5000, 20000000}) {
        SCOPED_TRACE(span);
        GeneArray genes = MakeGenes(4, 5);
        // The three numbers add up to span: for 5000 they are 100, 4700 and 200.
        genes.push_back(MakeGene("long", {100, span - 300}, {200}));
        Diagram diagram(std::move(genes));
        const drawing::EmfPicture held =
            DiagramPicture::Record(diagram.genes, diagram.layout, diagram.settings, diagram.font);
        ASSERT_TRUE(diagram.Record(dir / "streamed.emf"));
        const std::string streamed = ReadFileBytes(dir / "streamed.emf");
        // A minimum size, 2 MiB for the long span, keeps the comparison from passing on two empty
        // recordings.
        EXPECT_GT(streamed.size(), span > 10000 ? (2u << 20) : 1000u);
        // EXPECT_TRUE on the comparison, not EXPECT_EQ, so that a failure does not print megabytes
        // of binary data.
        EXPECT_TRUE(streamed == Bytes(held));
    }
}

TEST(HugeCoordinates, TheWindowKeepsEveryBoxOfADiagramTooLargeForABitmap) {
    GeneArray genes = MakeGenes(3, 4);
    // The numbers add up to 2147483200, only 447 below the largest signed 32-bit value.
    genes.push_back(MakeGene("huge", {100, 2147483000}, {100}));
    Diagram diagram(std::move(genes));
    // No recording is made at all: the boxes alone.
    ElementBoxes boxes;
    const DiagramPicture picture =
        DiagramPicture::Render(diagram.genes, diagram.layout, diagram.settings, diagram.font,
                               DiagramPicture(), nullptr, &boxes);
    EXPECT_TRUE(picture.IsRendered());
    EXPECT_FALSE(picture.HasBitmap());
    // The boxes are where a whole render puts them.
    ElementBoxes expected;
    StoreElementBoxes(diagram.genes, expected, diagram.layout, diagram.settings.m_fScale);
    for (std::size_t g = 0; g < diagram.genes.size(); ++g) {
        for (std::size_t e = 0; e < diagram.genes[g].m_ExonList.size(); ++e) {
            EXPECT_EQ(boxes.Exon(g, e), expected.Exon(g, e));
        }
    }
    // The equality above would also hold if both sides were null, so the huge exon's own box is
    // checked.
    EXPECT_FALSE(boxes.Exon(diagram.genes.size() - 1, 1).IsNull());
}

// Lets a render go on until done reaches the stop value, and checks that each report is greater
// than the last and within the total. Since m_last starts at 0, a first report of 0 fails too.
class StopAt final : public RenderProgress {
public:
    explicit StopAt(std::uint64_t stop) : m_stop(stop) {}
    bool Advance(std::uint64_t done, std::uint64_t total) override {
        EXPECT_LE(done, total);
        EXPECT_GT(done, m_last);
        m_last = done;
        ++calls;
        return done < m_stop;
    }
    int calls = 0;

private:
    std::uint64_t m_stop;
    std::uint64_t m_last = 0;
};

TEST(HugeCoordinates, AStoppedRecordingLeavesTheOldFileAndNothingElse) {
    TempDir dir;
    Diagram diagram({MakeGene("huge", {2147483000}, {})});
    WriteFileBytes(dir / "old.emf", "old picture");
    StopAt stop(20000);
    EXPECT_FALSE(diagram.Record(dir / "old.emf", &stop));
    // The call that returns false is counted. Were reports 5,000 apart, they would come at 5,000,
    // 10,000, 15,000 and 20,000: four calls, the last one stopping the drawing.
    EXPECT_GE(stop.calls, 3);
    EXPECT_LT(stop.calls, 10);  // stopped at once, not at the end of two million ticks
    EXPECT_EQ(ReadFileBytes(dir / "old.emf"), "old picture");
    // Only old.emf may remain: a temporary file left by the stopped write would make the count 2.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(HugeCoordinates, AStoppedRenderKeepsItsPartialBitmapAndEveryBoxButNoRecording) {
    Diagram diagram(MakeGenes(40, 300));
    ElementBoxes boxes;  // as the whole render leaves them
    const DiagramPicture whole =
        DiagramPicture::Render(diagram.genes, diagram.layout, diagram.settings, diagram.font,
                               DiagramPicture(), nullptr, &boxes);
    ASSERT_TRUE(whole.HasBitmap());
    ElementBoxes stoppedBoxes;
    // The stop has to fall before the end of the drawing, or both bitmaps would be equal and the
    // check below would fail.
    StopAt stop(6000);
    const DiagramPicture stopped =
        DiagramPicture::Render(diagram.genes, diagram.layout, diagram.settings, diagram.font,
                               DiagramPicture(), &stop, &stoppedBoxes);
    EXPECT_TRUE(stopped.IsRendered());
    EXPECT_TRUE(stopped.HasBitmap());
    EXPECT_FALSE(stopped.Bitmap() == whole.Bitmap());  // the last rows were not drawn
    for (std::size_t g = 0; g < diagram.genes.size(); ++g) {
        for (std::size_t e = 0; e < diagram.genes[g].m_ExonList.size(); ++e) {
            // ASSERT_EQ ends the test at the first wrong box instead of reporting each one.
            ASSERT_EQ(stoppedBoxes.Exon(g, e), boxes.Exon(g, e));
        }
    }
}

TEST(HugeCoordinates, TheCommandLineExportsInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Peak memory is not the program's own under AddressSanitizer (its shadow "
                    "memory and quarantine); measured in the plain builds.";
#endif
    TempDir dir;
    // 400,000 ruler ticks: a metafile of about 120 MB.
    WriteFileBytes(dir / "huge.txt", ">g\n1..400000000\n");
    const std::string command = "QT_QPA_PLATFORM= DISPLAY= '" + QuorvelExe().string() +
                                "' --export '" + (dir / "huge.emf").string() + "' '" +
                                (dir / "huge.txt").string() + "' 2>'" + (dir / "err").string() +
                                "'";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and buffered output the child
        // copied from the test process.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, where getrusage for children would give the largest
    // peak of all those already waited for.
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFileBytes(dir / "err");
    EXPECT_EQ(ReadFileBytes(dir / "err"), "");  // no progress line off a terminal
    // This limit and the memory limit below are the same amount, 104,857,600 bytes. A file above
    // it and a peak below it mean the metafile was never whole in memory.
    EXPECT_GT(std::filesystem::file_size(dir / "huge.emf"), std::uintmax_t{100} << 20);
    // The child's peak resident memory (kB): the program and Qt, not the metafile.
    EXPECT_LT(usage.ru_maxrss, 100 * 1024);
}

TEST(HugeCoordinates, TheProgressLineShowsAfterHalfASecondAndGoesAway) {
    using namespace std::chrono;
    // The test moves this clock by hand; the line reads it through the reference its lambda
    // captures, so no real waiting is needed.
    steady_clock::time_point now{};
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // The inner block destroys the line before the file is read, so that anything written on
        // destruction is compared too.
        ProgressLine line(out, true, "drawing", [&] { return now; });
        EXPECT_TRUE(line.Advance(10, 100));  // too early to show
        now += milliseconds(600);
        EXPECT_TRUE(line.Advance(42, 100));
        EXPECT_TRUE(line.Advance(42, 100));  // unchanged: not written again
        EXPECT_TRUE(line.Advance(100, 100));
    }
    ProgressLine hidden(out, false, "drawing", [&] { return now + seconds(5); });
    // A hidden line still returns true, so it does not stop the work. It shares the file with the
    // first line, so any output from it would break the comparison.
    EXPECT_TRUE(hidden.Advance(50, 100));
    hidden.Clear();
    std::rewind(out);
    std::string written;
    // c is an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(out)) != EOF;) {
        written += static_cast<char>(c);
    }
    std::fclose(out);
    // Each \r\033[K goes back to the start of the terminal line and erases it, so 100% replaces
    // 42% and the last one leaves the line blank.
    EXPECT_EQ(written, "\r\033[Kquorvel: drawing 42%\r\033[Kquorvel: drawing 100%\r\033[K");
}

}  // namespace

}  // namespace qv::test
