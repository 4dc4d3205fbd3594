#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/inputfile.h"
#include "qtdrawing/textdecoding.h"
#include "parse/inputlimit.h"
#include "parse/parseoptions.h"
#include "problems/problemlistmodel.h"
#include "tests/support/appfixture.h"
#include "tests/support/testpaths.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Messages with the line each names (0 for none), as the Problems list shows them (in UTF-8).
using Rows = std::vector<std::pair<int, std::string>>;

class RowSink final : public MessageSink {
public:
    void Show(std::string_view text) override { ShowAt(0, text); }
    void ShowAt(std::size_t line, std::string_view text) override {
        rows.emplace_back(static_cast<int>(line), drawing::DecodeText(text).toStdString());
    }
    Rows rows;
};

// What a Parse of one file gave: its messages, whether it completed, and the summary's bytes
// (empty when none was written).
struct Result {
    Rows rows;
    bool parsed = false;
    std::string summary;
};

// Many records, with a record without exons every 500, so that the text is parsed in pieces
// on threads and the messages come from several of them.
std::string ManyRecords() {
    std::string text;
    for (int g = 0; g < 40000; ++g) {
        const int base = 100 * (g + 1);
        text += ">gene" + std::to_string(g) + "\r\n";
        text += g % 500 == 7
                    ? std::string("join()")
                    : "join(" + std::to_string(base) + ".." + std::to_string(base + 20) + "," +
                          std::to_string(base + 40) + ".." + std::to_string(base + 61) + ")";
        text += "\r\n";
    }
    return text;
}

class ParseWindowCliTest : public AppFixture {
protected:
    // Open the file in the window and Parse from the pane.
    Result InWindow(const fs::path& file) {
        EXPECT_TRUE(app->OpenDocumentFile(QString::fromStdString(file.string())));
        app->OnViewCdsText();
        Frame().Execute(ID_PLOT_PARSE);
        Result result;
        for (const problems::Problem& p : Frame().Problems().Problems()) {
            result.rows.emplace_back(p.line, p.text.toStdString());
        }
        result.parsed = Doc().m_bParsed;
        const fs::path summary = file.parent_path() / (file.stem().string() + "_sum.txt");
        if (fs::exists(summary)) {
            result.summary = ReadFileBytes(summary);
        }
        return result;
    }

    // The same file as `quorvel --summary FILE -o OUT` reads it.
    static Result OnCommandLine(const fs::path& file, const fs::path& out) {
        CQuorvelDoc doc;
        RowSink messages;
        ParseOptions streaming{.keepGenes = false};
        streaming.summaryPath = out.string();
        const std::optional<ParseOutcome> outcome = ParseInputFile(
            // Written in pieces to summaryPath: the whole-array writer is not called.
            file.string(), doc, messages, [](const GeneArray&, MessageSink&) { return false; },
            kSummaryBytesPerInputByte, &streaming);
        Result result;
        result.rows = std::move(messages.rows);
        result.parsed = outcome == ParseOutcome::Completed;
        if (fs::exists(out)) {
            result.summary = ReadFileBytes(out);
        }
        return result;
    }
};

// The window reads the pane's text as the command line reads the file: the same messages
// with the same lines, the same outcome and the same summary, byte for byte.
TEST_F(ParseWindowCliTest, TheWindowAndTheCommandLineGiveTheSameSummaryAndMessages) {
    std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"one line break", "\n"},
        {"CR LF, stops", ">a\r\njoin(1..5,\r\n9..12)\r\n>b\r\njoin(1..5,x..9)\r\n>c\r\n1..3\r\n"},
        // Not every LF after a CR: the CRs stay in the pane as bytes, some at a line's end.
        {"lone CRs", ">a\r\n1..5\n>b\rc\njoin(1..5,9..12)\r\n\r>d\r\n\r"},
        {"escaped bytes",
         ">g\xff\xfe\x01\x7f\n1..5\n>\xc3\xa9t\xe9\x00x\njoin(1..2,\x0b 5..9)\n>\xe2\x80\xa8z\n"
         "complement(join(7..9,20..30))\n"s},
        {"no final break", ">a\njoin(1..5,9..12)\n>b\n20..40"},
        {"open at the end", ">a\njoin(1..5,9..12)\n>b\njoin(1..5,"},
        {"skipped and stopped", ">a\njoin()\n>\n>b\n1..3\n\n>c\njoin(1..5,5..9)\n>d\n1..9\n"},
        {"no genes", ">a\njoin()\n>b\n"},
        {"in pieces on threads", ManyRecords()},
    };
    for (const auto& entry : fs::directory_iterator(ExamplesDir())) {
        if (entry.path().extension() == ".txt" && !entry.path().stem().string().ends_with("_sum")) {
            cases.emplace_back(entry.path().filename().string(), ReadFileBytes(entry.path()));
        }
    }
    int index = 0;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const fs::path folder = m_temp / ("case" + std::to_string(index++));
        fs::create_directories(folder);
        WriteFileBytes(folder / "genes.txt", bytes);
        const Result window = InWindow(folder / "genes.txt");
        const Result command = OnCommandLine(folder / "genes.txt", folder / "command_sum.txt");
        EXPECT_EQ(window.rows, command.rows);
        EXPECT_EQ(window.parsed, command.parsed);
        EXPECT_EQ(window.summary, command.summary);
        if (name == "in pieces on threads") {
            EXPECT_EQ(window.rows.size(), 80u);
            EXPECT_GT(window.summary.size(), std::size_t{1} << 20);
        }
    }
}

}  // namespace
}  // namespace qv::test
