#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drawing/coveredboxes.h"
#include "drawing/keptstatesurface.h"
#include "drawing/tabletextmeasure.h"
#include "pdf/deflater.h"
#include "pdf/truetypefont.h"

namespace qv::pdf {

// Where a page's drawing goes: the page's size in points, and the picture's pixel grid on it.
struct PageGeometry {
    double widthPoints = 0;
    double heightPoints = 0;
    double pointsPerPixel = 0.75;  // 72 over the grid's pixels per inch
    double leftPoints = 0;         // the picture's top-left corner on the page
    double topPoints = 0;
};

// A surface that writes what is drawn on it as a PDF document of one or more pages: boxes
// and lines as filled and stroked paths, text as text in the faces it is measured with (the
// core's tables), each embedded as a subset of its installed TrueType file with the widths,
// the glyphs and the Unicode text of every character drawn, so that readers draw it as
// measured and give the text back. Page contents are deflated as they are drawn.
//
// Geometry is the SVG writer's: a rectangle covers its columns left .. right - 1, a wide
// pen's line has square caps, an opaque text cell is filled only where it covers something
// drawn before it in another colour, clipped text keeps its whole string under a clip, and
// MixMode::Not draws nothing. Text is placed at the measure's whole-pixel advances.
class PdfSurface final : public drawing::KeptStateSurface {
public:
    // `level`: zlib's compression level for the page contents and fonts.
    explicit PdfSurface(int level = kDefaultLevel);
    ~PdfSurface() override;

    // Ends the page being drawn, if any, and starts the next one. Drawing before the first
    // page is lost.
    void BeginPage(const PageGeometry& page);
    // The whole document, the open page ended; once. Empty when it cannot be made: then
    // Failure() says why.
    std::string Document();
    // Why the document cannot be made (a face without an installed TrueType file); empty
    // while it can.
    const std::string& Failure() const { return m_failure; }

    drawing::Font SelectFont(const drawing::Font& font) override;

    void FillSolidRect(const Rect& box, drawing::Color color) override;
    void Rectangle(const Rect& box) override;
    void MoveTo(Point to) override;
    void LineTo(Point to) override;
    void TextOut(Point at, std::string_view text) override;
    void ExtTextOutClipped(Point at, const Rect& clip, std::string_view text) override;

    drawing::TextMetrics GetTextMetrics() override;
    Size GetTextExtent(std::string_view text) override;
    int PixelsPerInchY() const override { return 96; }

    void BeginPart(Part part, std::string_view name) override;
    void EndPart() override;

    // Measured on 20,000 genes in memory (bench/README.md): level 1 took 0.59 s for 3.5 MB,
    // level 6 1.38 s for 2.6 MB; the time is what users wait for, and level 1's file is still
    // a tenth of the SVG's.
    static constexpr int kDefaultLevel = 1;

private:
    // A face drawn in: its file, and the characters drawn with it, numbered from 1 in the
    // order first drawn (the numbers the page contents show).
    struct FontUse {
        const drawing::FaceTable* table = nullptr;
        std::shared_ptr<const TrueTypeFont> file;
        std::vector<char32_t> codes;             // of numbers 1, 2, ...
        std::vector<std::uint16_t> glyphs;       // in the file
        std::vector<int> widths;                 // in thousandths of the em
        std::array<std::uint16_t, 256> latin{};  // numbers of U+0000..U+00FF, 0 for none yet
        std::unordered_map<char32_t, std::uint16_t> others;
    };

    void EndPage();
    void FlushContent();
    void WriteRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                   drawing::Color fill);
    void WriteText(Point at, const Rect* clip, std::string_view text);
    // The font of the selected face, found on first use; null without its file.
    FontUse* SelectedFont();
    std::uint16_t NumberOf(FontUse& font, char32_t code);
    void SetFill(drawing::Color color);
    void SetStroke(drawing::Color color, int width, bool squareCaps);
    void Cover(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
               drawing::Color color);
    bool CoversOtherThan(const Rect& cell, drawing::Color color) const;

    // The file: objects are numbered as they are reserved and placed where they are written.
    int Reserve();
    void BeginObject(int number);
    void WriteStream(int number, std::string_view dictionary, std::string_view data);
    void WriteFont(int number, FontUse& font);

    int m_level;
    std::string m_file;
    std::vector<std::size_t> m_offsets;  // of objects 1, 2, ...
    std::vector<int> m_pages;            // page objects
    bool m_pageOpen = false;
    PageGeometry m_page;
    std::string m_content;  // of the open page, waiting to be deflated
    Deflater m_deflater;
    std::string m_failure;

    drawing::TableTextMeasure m_measure;
    drawing::TextRun m_run;
    std::vector<FontUse> m_fonts;
    int m_selectedFont = -1;  // index in m_fonts; -1 before the selected face is first drawn
    int m_fontSize;           // the em in pixels

    // The graphics state the page contents are in.
    drawing::Color m_fill = 0;
    drawing::Color m_stroke = 0;
    int m_lineWidth = 1;
    bool m_squareCaps = false;

    Point m_position;
    drawing::PartCoveredBoxes m_covered;
};

}  // namespace qv::pdf
