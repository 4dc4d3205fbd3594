#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "drawing/fonttable.h"
#include "pdf/facefiles.h"
#include "pdf/truetypefont.h"

namespace qv::test {

namespace {

using pdf::TrueTypeFont;

// The installed file of the first face of the tables whose family is `family`.
std::shared_ptr<const TrueTypeFont> Installed(std::string_view family, bool bold = false) {
    for (const drawing::FaceTable& face : drawing::FaceTables()) {
        if (face.family == family && face.bold == bold && !face.italic) {
            return pdf::FaceFile(face);
        }
    }
    return nullptr;
}

// The bytes of a font file as the subset writer made it, read back table by table.
std::uint32_t U16(const std::string& s, std::size_t at) {
    return (static_cast<unsigned char>(s[at]) << 8) | static_cast<unsigned char>(s[at + 1]);
}

TEST(TrueTypeSubset, EveryFaceOfTheTablesIsFoundWithTheTablesAdvances) {
    for (const drawing::FaceTable& face : drawing::FaceTables()) {
        const auto font = pdf::FaceFile(face);
        ASSERT_NE(font, nullptr) << face.family << (face.bold ? " bold" : "")
                                 << (face.italic ? " italic" : "");
        EXPECT_EQ(font->IsBold(), face.bold) << face.family;
        EXPECT_EQ(font->IsItalic(), face.italic) << face.family;
        for (char32_t code = 0x20; code < 0x100; ++code) {
            if (code >= 0x7f && code < 0xa0) {
                continue;
            }
            ASSERT_EQ(font->AdvanceOf(font->GlyphOf(code)), face.advances[code])
                << face.family << " U+" << std::hex << static_cast<unsigned>(code);
        }
    }
}

TEST(TrueTypeSubset, KeepsTheGlyphsAskedAndTheirComponentsRenumbered) {
    const auto font = Installed("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    // U+00E9 is a composite of 'e' and the acute accent in this face.
    const std::vector<std::uint16_t> asked = {font->GlyphOf(U'A'), font->GlyphOf(U'\u00e9'),
                                              font->GlyphOf(U'A'), font->GlyphOf(U'\u4e00')};
    EXPECT_NE(asked[0], 0);
    EXPECT_NE(asked[1], 0);
    EXPECT_EQ(asked[3], 0);  // a character the face lacks: the missing glyph
    std::vector<std::uint16_t> numbers;
    const std::string bytes = font->Subset(asked, numbers, "DejaVuSans");
    ASSERT_EQ(numbers.size(), asked.size());
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(numbers[1], 2);
    EXPECT_EQ(numbers[2], 1);  // asked twice, kept once
    EXPECT_EQ(numbers[3], 0);
    const std::optional<TrueTypeFont> subset = TrueTypeFont::Read(bytes);
    ASSERT_TRUE(subset.has_value());
    // The missing glyph, A, e-acute and the two glyphs it is made of.
    EXPECT_EQ(subset->GlyphCount(), 5);
    EXPECT_EQ(subset->UnitsPerEm(), font->UnitsPerEm());
    EXPECT_EQ(subset->Family(), "DejaVu Sans");
    EXPECT_EQ(subset->PostScriptName(), "DejaVuSans");
    EXPECT_EQ(subset->AdvanceOf(1), font->AdvanceOf(asked[0]));
    EXPECT_EQ(subset->AdvanceOf(2), font->AdvanceOf(asked[1]));
    const std::uint16_t e = font->GlyphOf(U'e');
    EXPECT_TRUE(subset->AdvanceOf(3) == font->AdvanceOf(e) ||
                subset->AdvanceOf(4) == font->AdvanceOf(e));
    // Far smaller than the face.
    EXPECT_LT(bytes.size(), 20000u);
    // Every table's checksum and the whole file's adjustment hold.
    std::uint32_t whole = 0;
    for (std::size_t at = 0; at + 3 < bytes.size(); at += 4) {
        whole += (U16(bytes, at) << 16) | U16(bytes, at + 2);
    }
    EXPECT_EQ(whole, 0xB1B0AFBAu);
}

// Fonts come from the system, but a damaged one must still be read within its bounds: cut
// and scribbled-over files give no font or glyphs without outlines, never a read outside.
TEST(TrueTypeSubset, DamagedFilesAreReadWithinTheirBounds) {
    const auto font = Installed("Liberation Sans");
    ASSERT_NE(font, nullptr);
    std::vector<std::uint16_t> glyphs;
    for (char32_t code = 0x20; code < 0x180; ++code) {
        glyphs.push_back(font->GlyphOf(code));
    }
    std::vector<std::uint16_t> numbers;
    const std::string whole = font->Subset(glyphs, numbers, "LiberationSans");
    std::mt19937 random(25);
    int read = 0;
    for (int round = 0; round < 600; ++round) {
        std::string bytes = whole;
        if (round % 3 == 0) {
            bytes.resize(random() % bytes.size());
        } else {
            for (int flips = 0; flips < 1 + round % 16; ++flips) {
                // Mostly the directory and the tables' heads, where offsets and counts are.
                const std::size_t at = round % 2 == 0
                                           ? random() % std::min<std::size_t>(bytes.size(), 512)
                                           : random() % bytes.size();
                bytes[at] = static_cast<char>(random());
            }
        }
        std::optional<TrueTypeFont> damaged = TrueTypeFont::Read(bytes);
        if (!damaged) {
            continue;
        }
        ++read;
        for (char32_t code : {U'A', U'z', U'\u00e9', U'\u0141', U'\U0001F600'}) {
            const std::uint16_t glyph = damaged->GlyphOf(code);
            EXPECT_LT(glyph, damaged->GlyphCount());
            (void)damaged->AdvanceOf(glyph);
        }
        std::vector<std::uint16_t> again;
        const std::string subset = damaged->Subset(numbers, again, "X");
        EXPECT_EQ(again.size(), numbers.size());
        EXPECT_TRUE(TrueTypeFont::Read(subset).has_value());
    }
    EXPECT_GT(read, 100);
}

}  // namespace

}  // namespace qv::test
