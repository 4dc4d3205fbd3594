#include <gtest/gtest.h>

#include <random>
#include <string>

#include "textpane/bytetextcodec.h"

namespace qv::test {

namespace {

using namespace std::string_literals;
using LineBreak = ByteTextCodec::LineBreak;

std::string RoundTrip(const std::string& bytes) {
    const ByteTextCodec::Decoded decoded = ByteTextCodec::Decode(bytes);
    return ByteTextCodec::Encode(decoded.text, decoded.lineBreak);
}

TEST(ByteTextCodec, EveryByteStringComesBackUnchanged) {
    const std::string cases[] = {
        ""s,
        "plain\n"s,
        "crlf\r\nlines\r\n"s,
        "mixed\r\nbreaks\nhere\r\n"s,
        "lone\rcr\r"s,
        "\r\n\r\n\n"s,
        "nul\0byte"s,
        "latin-1 g\xe9ne \xff\xfe"s,
        "cut off \xe2\x82"s,  // a sequence missing its last byte
        "overlong \xc0\xaf and \xe0\x80\xaf"s,
        "surrogate \xed\xa0\x80"s,
        "too high \xf4\x90\x80\x80"s,
        "escape range \xef\x9c\x80\xef\x9f\xbf"s,  // U+F700 and U+F7FF written out
        "separators \xe2\x80\xa8\xe2\x80\xa9 \xef\xb7\x90 \xef\xbf\xbc"s,
        "\xef\xbb\xbf"
        "bom"s,
        "emoji \xf0\x9f\x98\x80"s,
    };
    for (const std::string& bytes : cases) {
        EXPECT_EQ(RoundTrip(bytes), bytes) << bytes;
    }
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string bytes(random() % 64, '\0');
        for (char& byte : bytes) {
            // Weighted towards the bytes that matter: breaks, CR and UTF-8 lead bytes.
            const char pick[] = {'\n', '\r', 'a', '\xc3', '\xa9', '\xef', '\x9c', '\xe2'};
            byte = random() % 2 ? pick[random() % 8] : static_cast<char>(random());
        }
        ASSERT_EQ(RoundTrip(bytes), bytes) << "round " << round;
    }
}

TEST(ByteTextCodec, ShowsUtf8AsTextAndBreaksAsLines) {
    const ByteTextCodec::Decoded utf8 = ByteTextCodec::Decode(">g\xc3\xa8ne\r\nx\r\n");
    EXPECT_EQ(utf8.text, QString::fromUtf8(">g\xc3\xa8ne\nx\n"));
    EXPECT_EQ(utf8.lineBreak, LineBreak::CrLf);

    // One LF without its CR: LF is the break and every CR stays a byte of its line.
    const ByteTextCodec::Decoded mixed = ByteTextCodec::Decode("a\r\nb\n");
    EXPECT_EQ(mixed.lineBreak, LineBreak::Lf);
    EXPECT_EQ(mixed.text, QStringView(u"a\uF70D\nb\n").toString());

    // An invalid byte and a real escape-range character both show as escapes.
    EXPECT_EQ(ByteTextCodec::Decode("\xff").text, QStringView(u"\uF7FF").toString());
    EXPECT_EQ(ByteTextCodec::Decode("\xef\x9c\x80").text,
              QStringView(u"\uF7EF\uF79C\uF780").toString());

    std::string line;
    ByteTextCodec::AppendLine(u"\uF70D\uF700x\u00e9", line);
    EXPECT_EQ(line, "\r\0x\xc3\xa9"s);
}

}  // namespace

}  // namespace qv::test
