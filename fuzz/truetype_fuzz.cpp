// The TrueType reader and subsetter on damaged fonts. Fonts come from the system, but one may
// be damaged: the input patches a small, whole font (a subset of an installed face) byte by
// byte (three bytes of offset, one of value, each four), so that the fuzzer reaches the
// tables' insides; an input that begins like a font file is read as one by itself. Every
// glyph looked up is one the font has, and every subset made reads back as a font.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/fonttable.h"
#include "pdf/facefiles.h"
#include "pdf/truetypefont.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Liberation Sans cut to printable ASCII and a few accented letters (composites).
const std::string& Base() {
    static const std::string base = [] {
        for (const qv::drawing::FaceTable& face : qv::drawing::FaceTables()) {
            if (std::string_view(face.family) == "Liberation Sans" && !face.bold && !face.italic) {
                if (const auto font = qv::pdf::FaceFile(face)) {
                    std::vector<std::uint16_t> glyphs;
                    for (char32_t code : U" !09AZaz\u00e9\u00c5\u0141") {
                        glyphs.push_back(font->GlyphOf(code));
                    }
                    std::vector<std::uint16_t> numbers;
                    return font->Subset(glyphs, numbers, "LiberationSans");
                }
            }
        }
        return std::string();
    }();
    return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes;
    if (size >= 4 && data[0] == 0 && data[1] == 1 && data[2] == 0 && data[3] == 0) {
        bytes.assign(reinterpret_cast<const char*>(data), size);
    } else {
        bytes = Base();
        if (bytes.empty()) {
            return 0;
        }
        for (std::size_t i = 0; i + 4 <= size; i += 4) {
            const std::size_t at =
                (std::size_t{data[i]} << 16 | std::size_t{data[i + 1]} << 8 | data[i + 2]) %
                bytes.size();
            bytes[at] = static_cast<char>(data[i + 3]);
        }
        if (size % 4 == 1) {
            bytes.resize(bytes.size() * data[size - 1] / 256);
        }
    }
    const std::optional<qv::pdf::TrueTypeFont> font = qv::pdf::TrueTypeFont::Read(bytes);
    if (!font) {
        return 0;
    }
    std::vector<std::uint16_t> glyphs;
    for (char32_t code : U" Aaz\u00e9\u00c5\u0141\U0001F600") {
        const std::uint16_t glyph = font->GlyphOf(code);
        Check(glyph < font->GlyphCount());
        Check(font->AdvanceOf(glyph) >= 0);
        glyphs.push_back(glyph);
    }
    glyphs.push_back(static_cast<std::uint16_t>(font->GlyphCount() + 3));
    std::vector<std::uint16_t> numbers;
    const std::string subset = font->Subset(glyphs, numbers, "Fuzz");
    Check(numbers.size() == glyphs.size());
    const std::optional<qv::pdf::TrueTypeFont> again = qv::pdf::TrueTypeFont::Read(subset);
    Check(again.has_value());
    for (const std::uint16_t number : numbers) {
        Check(number < again->GlyphCount());
    }
    return 0;
}
