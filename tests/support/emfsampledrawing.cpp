/*
 * Paints a two-gene diagram from hard-coded data, so that each run issues the same drawing calls.
 * Draw fills the background, then draws a ruler, the gene rows and a second ruler, switching font,
 * pen, brush and alignment as it goes. Ruler selects nothing itself: it draws with whatever its
 * caller has selected.
 */
#include "tests/support/emfsampledrawing.h"

#include <cstdio>
#include <string>

namespace qv::test {

namespace {

using drawing::Brush;
using drawing::Font;
using drawing::Pen;
using drawing::Rgb;

constexpr int kNameWidth = 180;  // wider than the clip box, so overflowing names would show
constexpr int kUnit = 40;
constexpr int kUnits = 10;

// Draws eleven ticks, since both ends are included. For i = 3 the tick stands at 180 + 120 = 300
// and is labelled 0.3; %g prints the ends as plain 0 and 1.
void Ruler(drawing::Surface& surface, int y, int tick) {
    surface.MoveTo({kNameWidth, y});
    surface.LineTo({kNameWidth + kUnit * kUnits, y});
    for (int i = 0; i <= kUnits; ++i) {
        const int x = kNameWidth + i * kUnit;
        surface.MoveTo({x, y});
        surface.LineTo({x, y - tick});
        char label[32];
        std::snprintf(label, sizeof label, "%g", i / 10.0);
        surface.TextOut({x, y + tick / 2}, label);
    }
}

}  // namespace

void EmfSampleDrawing::Draw(drawing::Surface& surface) {
    surface.FillSolidRect({0, 0, kWidth, kHeight}, Rgb(255, 255, 255));

    const Font rulerFont = Font::FromPointSize("Arial", 75);
    const Font phaseFont = Font::FromPointSize("Arial Black", 65);
    const Font nameFont = Font::FromPointSize("Fixedsys", 120);
    const Font oldFont = surface.SelectFont(rulerFont);
    const Pen oldPen = surface.SelectPen(Pen::Geometric(2, Rgb(0, 0, 0)));
    const unsigned oldAlign = surface.SetTextAlign(drawing::TA_TOP | drawing::TA_CENTER);
    Ruler(surface, 8, 4);
    surface.SetTextAlign(drawing::TA_TOP | drawing::TA_RIGHT);
    surface.TextOut({kNameWidth - 12, 10}, "Unit : kb");
    surface.SelectPen(oldPen);
    surface.SetTextAlign(oldAlign);
    surface.SelectFont(nameFont);
    // Measured while nameFont is selected, because the extent depends on the current font.
    const Size column = surface.GetTextExtent("AAAAAAAAAAAAAA");

    const char* names[] = {"GENE_ONE", "a_much_longer_gene_name_cut_off"};
    const int widths[2][5] = {{60, 30, 80, 14, 90}, {120, 3, 50, 44, 30}};
    const drawing::Color phase[2][2] = {{Rgb(255, 0, 0), Rgb(0, 0, 255)},
                                        {Rgb(160, 160, 160), Rgb(0, 160, 160)}};
    int y = 34;
    for (int g = 0; g < 2; ++g) {
        surface.ExtTextOutClipped({0, y}, {0, y, column.cx, y + column.cy}, names[g]);
        surface.SelectFont(phaseFont);
        int x = kNameWidth;
        for (int e = 0; e < 5; ++e) {
            const int w = widths[g][e];
            // Even elements are boxes and odd ones thin bars, both centred on y + 8. Halving the
            // odd index picks the colour: e = 1 and 3 give columns 0 and 1. Adding g makes the
            // labels 0 and 1 in the first row, 1 and 2 in the second.
            if (e % 2 == 0) {
                surface.SelectPen(Pen::Solid(Rgb(0, 132, 0)));
                surface.SelectBrush(Brush::Solid(Rgb(0, 132, 0)));
                surface.Rectangle({x, y + 2, x + w, y + 14});
            } else {
                const drawing::Color c = phase[g][e / 2];
                surface.SelectPen(Pen::Solid(c));
                surface.SelectBrush(Brush::Solid(c));
                surface.Rectangle({x, y + 7, x + w, y + 9});
                surface.SetTextAlign(drawing::TA_BOTTOM | drawing::TA_CENTER);
                surface.TextOut({x + w / 2, y + 6}, std::to_string(e / 2 + g));
            }
            x += w;
        }
        // The digits left bottom alignment and phaseFont selected; the next name needs top-left
        // and nameFont.
        surface.SetTextAlign(drawing::TA_TOP | drawing::TA_LEFT);
        surface.SelectFont(nameFont);
        y += 24;
    }

    surface.SelectFont(rulerFont);
    surface.SelectPen(Pen::Geometric(2, Rgb(0, 0, 0)));
    surface.SetTextAlign(drawing::TA_TOP | drawing::TA_CENTER);
    // Two rows of 24 have moved y from 34 to 82, so this ruler lies at 98.
    Ruler(surface, y + 16, 4);
    surface.SetTextAlign(oldAlign);
    surface.SelectPen(oldPen);
    surface.SelectBrush(Brush::Solid(Rgb(255, 255, 255)));
    surface.SelectFont(oldFont);
}

}  // namespace qv::test
