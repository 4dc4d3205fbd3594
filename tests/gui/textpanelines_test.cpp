#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTextBlock>
#include <QTextDocument>

#include "textpane/bytetextcodec.h"
#include "textpane/textpanelinesource.h"

namespace qv::test {
namespace {

// The lines as the pane's blocks give them one at a time.
std::vector<std::string> BlockLines(const QTextDocument& document) {
    std::vector<std::string> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        std::string line;
        ByteTextCodec::AppendLine(block.text(), line);
        lines.push_back(line);
    }
    return lines;
}

// The text taken in one piece gives every block's bytes, whatever the file held: empty
// lines at either end, CR and CR LF breaks, bytes that show escaped, non-ASCII text.
TEST(TextPaneLineSource, EqualsTheBlocksOneByOne) {
    const std::string files[] = {
        "",
        "\n",
        "\n\n",
        ">a\njoin(1..2,5..9)\n",
        ">a\njoin(1..2,5..9)",
        "\n>a\n\n500..860\n\n",
        ">a\r\njoin(1..2)\r\n",
        ">a\rb\njoin(1..2)\r\n\n",
        ">g\xff\xfe\x01\x7f\n\x0b\x0c\xe2\x80\xa8 x\xc3\xa9\xf0\x9f\x98\x80\n",
    };
    for (const std::string& bytes : files) {
        QTextDocument document;
        document.setPlainText(ByteTextCodec::Decode(bytes).text);
        const TextPaneLineSource source(document);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < source.LineCount(); ++i) {
            lines.emplace_back(source.Line(i));
        }
        EXPECT_EQ(lines, BlockLines(document)) << testing::PrintToString(bytes);
        EXPECT_EQ(source.IsEmpty(), bytes.empty());
    }
}

// The bytes come back as the file held them (LF breaks) wherever the characters that are not
// ASCII fall among runs of ASCII, block breaks included: at every offset of a 40-byte line.
TEST(TextPaneBytes, GivesTheFileBackWhereverOtherCharactersFall) {
    const std::string others[] = {"\xc3\xa9", "\xff", "\xf0\x9f\x98\x80", "\n", "\r"};
    for (const std::string& other : others) {
        for (std::size_t at = 0; at <= 40; ++at) {
            std::string bytes = ">gene\njoin(100..200,300..400,500..600,700..800)\n";
            bytes.insert(6 + at, other);
            bytes += bytes;  // a second copy, so the runs cross block breaks
            QTextDocument document;
            document.setPlainText(ByteTextCodec::Decode(bytes).text);
            ASSERT_EQ(TextPaneBytes(document), bytes) << testing::PrintToString(bytes);
        }
    }
    QTextDocument empty;
    EXPECT_EQ(TextPaneBytes(empty), "");
}

}  // namespace
}  // namespace qv::test
