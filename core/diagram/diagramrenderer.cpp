#include "diagram/diagramrenderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "diagram/diagramlegend.h"
#include "diagram/familydrawing.h"
#include "diagram/figurelayout.h"
#include "diagram/genecolors.h"
#include "diagram/rulerticks.h"
#include "diagram/strandmarks.h"

namespace qv {

using drawing::Brush;
using drawing::Color;
using drawing::Font;
using drawing::Pen;
using drawing::Surface;

namespace {

constexpr Color kBlack = drawing::Rgb(0, 0, 0);
constexpr Color kWhite = drawing::Rgb(255, 255, 255);
constexpr Color kGroupBracket = drawing::Rgb(170, 170, 170);
constexpr const char kClipSample[] = "AAAAAAAAAAAAAA";  // 14 capital A: the name's clip box

std::string RulerLabel(int i, int unit) {
    char text[32];
    if (unit == 1000) {
        std::snprintf(text, sizeof text, "%d", i);
    } else {
        std::snprintf(text, sizeof text, "%g", i / 10.0);
    }
    return text;
}

// Floor division by a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int PhaseIndex(int phase) {
    return ((phase % 3) + 3) % 3;
}

// Which calls a render makes. A whole render makes them all; a partial one skips the calls
// whose pixels all lie outside the exposed box.
class DrawFilter {
public:
    explicit DrawFilter(std::optional<Rect> exposed) : m_exposed(exposed) {}

    bool Partial() const { return m_exposed.has_value(); }
    const Rect& Exposed() const { return *m_exposed; }
    bool Touches(std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom) const {
        return !m_exposed || (left < m_exposed->right && m_exposed->left < right &&
                              top < m_exposed->bottom && m_exposed->top < bottom);
    }
    bool TouchesRows(std::int64_t top, std::int64_t bottom) const {
        return !m_exposed || (top < m_exposed->bottom && m_exposed->top < bottom);
    }

private:
    std::optional<Rect> m_exposed;
};

// Selects a pen or brush only when it differs from the one in the surface, so that the
// recording does not repeat a selection for every element of one colour.
class ObjectTracker {
public:
    ObjectTracker(Surface& surface, const Pen& current) : m_surface(surface), m_pen(current) {}

    void UsePen(const Pen& pen) {
        if (!(pen == m_pen)) {
            m_surface.SelectPen(pen);
            m_pen = pen;
        }
    }
    void UseBrush(const Brush& brush) {
        if (!m_brush) {
            m_original = m_surface.SelectBrush(brush);
            m_brush = brush;
        } else if (!(brush == *m_brush)) {
            m_surface.SelectBrush(brush);
            m_brush = brush;
        }
    }
    // Puts back the brush the surface had before the first selection.
    void RestoreBrush() {
        if (m_original) {
            UseBrush(*m_original);
        }
    }

private:
    Surface& m_surface;
    Pen m_pen;
    std::optional<Brush> m_brush;
    std::optional<Brush> m_original;
};

// How far text reaches beyond the point it is placed at; measured only for partial renders.
// Counts a render's steps and tells the progress, if any, every few thousand of them.
class StepCounter {
public:
    StepCounter(RenderProgress* progress, std::uint64_t total)
        : m_progress(progress), m_total(total) {}

    // False once the progress has asked to stop.
    bool Step(std::uint64_t count = 1) {
        m_done += count;
        if (m_done >= m_next && m_progress != nullptr) {
            constexpr std::uint64_t kEvery = 4096;
            m_next = m_done + kEvery;
            m_stopped = m_stopped || !m_progress->Advance(m_done, m_total);
        }
        return !m_stopped;
    }

private:
    RenderProgress* m_progress;
    std::uint64_t m_total;
    std::uint64_t m_done = 0;
    std::uint64_t m_next = 0;
    bool m_stopped = false;
};

struct TextReach {
    int rulerHeight = 0;     // height of a ruler label cell
    int labelHalfWidth = 0;  // half the widest ruler label
    Size digit;              // the largest phase digit cell
};

// The ruler line, its N + 1 ticks with labels and, for the top ruler, the caption. The
// surface has the ruler pen and font and top-centre alignment. False when the progress
// stopped it.
bool DrawRuler(Surface& surface, const RenderMeasures& m, int nameWidth, int unit, int lineY,
               bool withCaption, const DrawFilter& filter, const TextReach& reach,
               StepCounter& steps) {
    const std::int64_t labelTop = std::int64_t{lineY} + m.tickHeight / 2;
    // The 2-pixel pen reaches a pixel or two past the line and the tick ends.
    if (!filter.TouchesRows(std::int64_t{lineY} - m.tickHeight - 3,
                            labelTop + reach.rulerHeight + 1)) {
        return true;
    }
    surface.MoveTo(Point{nameWidth, lineY});
    surface.LineTo(Point{
        ClampToInt(std::int64_t{nameWidth} + DiagramLayout::UnitOffset(m.rulerUnits, m.scale)),
        lineY});

    int first = 0;
    int last = m.rulerUnits;
    if (filter.Partial()) {
        // Only the ticks whose mark or label can reach the exposed columns.
        const std::int64_t margin = reach.labelHalfWidth + 3;
        const std::int64_t from = std::int64_t{filter.Exposed().left} - margin - nameWidth;
        const std::int64_t to = std::int64_t{filter.Exposed().right} + margin - nameWidth;
        const double perUnit = static_cast<double>(m.scale) * DiagramLayout::kUnitPixelsAtScale1;
        first = ClampToInt(std::max<std::int64_t>(0, static_cast<std::int64_t>(from / perUnit)));
        last = ClampToInt(
            std::min<std::int64_t>(m.rulerUnits, static_cast<std::int64_t>(to / perUnit) + 1));
    }
    for (int i = first; i <= last; ++i) {
        // At the elements' scale, so that a reading is where the genes put that length.
        const int x = ClampToInt(std::int64_t{nameWidth} + DiagramLayout::UnitOffset(i, m.scale));
        surface.MoveTo(Point{x, lineY});
        surface.LineTo(Point{x, lineY - m.tickHeight});
        surface.TextOut(Point{x, ClampToInt(labelTop)}, RulerLabel(i, unit));
        if (!steps.Step()) {
            return false;
        }
    }
    if (withCaption) {
        surface.SetTextAlign(drawing::TA_TOP | drawing::TA_RIGHT);
        surface.TextOut(Point{nameWidth - 12, ClampToInt(labelTop)}, "Unit : kb");
    }
    return true;
}

double PixelsPerBp(const RenderMeasures& m, int unit) {
    return static_cast<double>(m.scale) * DiagramLayout::kUnitPixelsAtScale1 /
           static_cast<double>(unit > 0 ? unit : 1000);
}

// A ruler that reads at figure size: ticks at a 1-2-5 step from 0 to the longest gene, at
// the elements' scale, labelled in bp, kb or Mb (the unit after the last label). The
// surface has the ruler pen and font and top-centre alignment.
void DrawReadableRuler(Surface& surface, const RenderMeasures& m, const DiagramLayout& layout,
                       int lineY, const DrawFilter& filter) {
    const std::int64_t labelTop = std::int64_t{lineY} + m.tickHeight / 2;
    const int labelHeight = surface.GetTextMetrics().height;
    if (!filter.TouchesRows(std::int64_t{lineY} - m.tickHeight - 3, labelTop + labelHeight + 1)) {
        return;
    }
    const double perBp = PixelsPerBp(m, layout.m_nUnit);
    const std::int64_t length = layout.m_nMaxLength;
    const RulerTicks ticks = ChooseRulerTicks(
        length, perBp, [&surface](std::string_view text) { return surface.GetTextExtent(text).cx; },
        surface.GetTextExtent("00").cx);
    const std::int64_t left = layout.m_nNameWidth;
    surface.MoveTo(Point{ClampToInt(left), lineY});
    surface.LineTo(
        Point{ClampToInt(left + std::llround(static_cast<double>(length) * perBp)), lineY});
    const std::int64_t last = ticks.LastTick(length);
    for (std::int64_t bp = 0; bp <= last; bp += ticks.step) {
        const int x = ClampToInt(left + std::llround(static_cast<double>(bp) * perBp));
        surface.MoveTo(Point{x, lineY});
        surface.LineTo(Point{x, lineY - m.tickHeight});
        surface.TextOut(Point{x, ClampToInt(labelTop)}, ticks.Label(bp, last));
    }
}

// A scale bar at the rows' left end: a 1-2-5 length of about a quarter of the longest row,
// with its length written after it, and a note when introns are drawn shortened. The surface
// has the ruler pen and font.
void DrawScaleBar(Surface& surface, const RenderMeasures& m, const DiagramLayout& layout,
                  std::int64_t widestRow, int lineY, const DrawFilter& filter) {
    const int labelHeight = surface.GetTextMetrics().height;
    if (!filter.TouchesRows(std::int64_t{lineY} - m.tickHeight - 3,
                            std::int64_t{lineY} + labelHeight)) {
        return;
    }
    const double perBp = PixelsPerBp(m, layout.m_nUnit);
    const RulerTicks bar = ChooseScaleBar(perBp, std::max<double>(1.0, widestRow / 4.0));
    const int left = layout.m_nNameWidth;
    const int right = ClampToInt(left + std::llround(static_cast<double>(bar.step) * perBp));
    surface.MoveTo(Point{left, lineY});
    surface.LineTo(Point{right, lineY});
    for (const int x : {left, right}) {
        surface.MoveTo(Point{x, lineY});
        surface.LineTo(Point{x, lineY - m.tickHeight});
    }
    std::string text = bar.WithUnit(bar.step);
    if (layout.m_nIntronCap > 0) {
        text += " (introns over " + std::to_string(layout.m_nIntronCap) + " bp shortened)";
    }
    const unsigned align = surface.SetTextAlign(drawing::TA_LEFT | drawing::TA_BOTTOM);
    surface.TextOut(Point{right + surface.GetTextExtent("0").cx, lineY + labelHeight / 2}, text);
    surface.SetTextAlign(align);
}

Rect ExonBox(std::int64_t x, std::int64_t y, int w, const RenderMeasures& m) {
    return ClampedRect(x, y + m.exonOffset, x + w, y + m.exonOffset + m.exonHeight);
}

Rect IntronBar(std::int64_t x, std::int64_t y, int w, const RenderMeasures& m) {
    return ClampedRect(x, y + m.intronOffset, x + w, y + m.intronOffset + m.intronHeight);
}

}  // namespace

RenderMeasures RenderMeasures::Of(const DiagramLayout& layout, float scale, const Font& nameFont,
                                  int pixelsPerInchY, const RenderOptions& options) {
    RenderMeasures m;
    const int L = layout.m_nLineHeight;
    m.nameFontSize = pixelsPerInchY > 0 ? nameFont.TenthsOfPoint(pixelsPerInchY) : 120;
    m.rulerFontSize = m.nameFontSize >= 120 ? 75 : 65;
    m.phaseFontSize = std::clamp(m.nameFontSize - 55, 45, 65);
    if (options.labelTenths > 0) {
        m.rulerFontSize = options.labelTenths;
    }
    if (options.phaseTenths > 0) {
        m.phaseFontSize = options.phaseTenths;
    }
    m.unitPixels = DiagramLayout::UnitPixels(scale);
    m.scale = scale;
    m.ppi = pixelsPerInchY > 0 ? pixelsPerInchY : 96;
    const int unit = layout.m_nUnit > 0 ? layout.m_nUnit : 1000;
    m.rulerUnits = layout.m_nMaxLength / unit + (layout.m_nMaxLength % unit != 0 ? 1 : 0);
    m.tickHeight = (3 * L) / 10;
    m.topRulerY = L / 2;
    m.firstRowY = m.topRulerY + (m.tickHeight + 3 * L) / 2;
    m.pitch = (3 * L) / 2;
    m.exonHeight = (4 * L) / 5;
    if (m.exonHeight % 2 != 0) {
        m.exonHeight -= 1;
    }
    m.intronHeight = RoundToPixels(static_cast<float>(static_cast<float>(L) * 0.1f));
    m.exonOffset = (L - m.exonHeight) / 2;
    m.intronOffset = (L - (m.intronHeight % 2) - m.intronHeight) / 2;
    return m;
}

int ElementWidth(int length, float scale, int unit) {
    // length * 40 in 64 bits: in 32 bits it overflows for elements over 53 Mb.
    const std::int64_t scaled = std::int64_t{length} * DiagramLayout::kUnitPixelsAtScale1;
    const double pixels = static_cast<double>(scaled) * static_cast<double>(scale) /
                          static_cast<double>(unit > 0 ? unit : 1000);
    return RoundToPixels(static_cast<float>(pixels));
}

namespace {

// The one walk over a gene row's elements, left to right as the row shows them: exon 1,
// intron 1, exon 2, ... (an intron only between two exons). Stores each element's box in
// boxes (when given) under the gene's index, then calls visit(element, box, left edge, width).
// Both the render and the box storage walk here, so the boxes the pointer is tested against
// are the boxes drawn.
template <typename Visit>
void WalkPlacedRow(const GeneStruct& gene, const RowAxis& axis, std::size_t index,
                   ElementBoxes* boxes, std::int64_t y, const DiagramLayout& layout, float scale,
                   const RenderMeasures& m, Visit&& visit);

template <typename Visit>
void WalkRow(const GeneStruct& gene, const RowAxis& axis, std::size_t index, ElementBoxes* boxes,
             std::int64_t y, const DiagramLayout& layout, float scale, const RenderMeasures& m,
             Visit&& visit) {
    if (axis.placed) {
        WalkPlacedRow(gene, axis, index, boxes, y, layout, scale, m, visit);
        return;
    }
    std::int64_t x = layout.m_nNameWidth;
    const std::size_t exonCount = gene.m_ExonList.size();
    for (std::size_t j = 0; j < exonCount; ++j) {
        const Exon& exon = gene.m_ExonList[j];
        int w = ElementWidth(exon.m_nLength, scale, layout.m_nUnit);
        const Rect exonBox = ExonBox(x, y, w, m);
        if (boxes != nullptr) {
            boxes->Exon(index, j) = exonBox;
        }
        visit(exon, exonBox, x, w);
        visit(ExonLabel{static_cast<int>(j + 1), static_cast<int>(j + 1)}, exonBox, x, w);
        x += w;
        if (j + 1 >= exonCount || j >= gene.m_IntronList.size()) {
            continue;
        }
        const Intron& intron = gene.m_IntronList[j];
        w = ElementWidth(layout.DrawnIntronLength(intron.m_nLength), scale, layout.m_nUnit);
        const Rect bar = IntronBar(x, y, w, m);
        if (boxes != nullptr) {
            boxes->Intron(index, j) = bar;
        }
        visit(intron, bar, x, w);
        x += w;
    }
}

// The pixel column of a position `bases` from the row's origin: each position rounded on
// its own, so that rows with one origin put a shared base in one column.
std::int64_t PlacedColumn(std::int64_t bases, float scale, int unit) {
    const double pixels = static_cast<double>(bases) * DiagramLayout::kUnitPixelsAtScale1 *
                          static_cast<double>(scale) / static_cast<double>(unit > 0 ? unit : 1000);
    return static_cast<std::int64_t>(std::floor(pixels + 0.5));
}

// About half the exon box's height, centred on it (an even height in the even box).
int UtrHeight(const RenderMeasures& m) {
    const int half = (m.exonHeight / 2) & ~1;
    return half >= 2 ? half : std::max(1, std::min(2, m.exonHeight));
}

Rect UtrPartBox(std::int64_t x, std::int64_t y, int w, const RenderMeasures& m) {
    const int h = UtrHeight(m);
    const std::int64_t top = y + m.exonOffset + (m.exonHeight - h) / 2;
    return ClampedRect(x, top, x + w, top + h);
}

// The walk of a placed row (see RowAxis): the drawn exons in transcription order, each cut
// into its 5' untranslated part, its coding part (the CDS exon) and its 3' untranslated
// part, with the introns between them: a CDS intron where both sides code, else an
// untranslated one. The visits are those of WalkRow, with UtrPart for the untranslated.
// A non-coding transcript's exons are untranslated as a whole.
template <typename Visit>
void WalkPlacedRow(const GeneStruct& gene, const RowAxis& axis, std::size_t index,
                   ElementBoxes* boxes, std::int64_t y, const DiagramLayout& layout, float scale,
                   const RenderMeasures& m, Visit&& visit) {
    if (gene.m_ExonList.empty() && gene.m_TranscriptExons.empty()) {
        return;
    }
    const bool complement = axis.complement;
    const auto along = [complement](int c) {
        return complement ? -std::int64_t{c} : std::int64_t{c};
    };
    const auto coordinate = [complement](std::int64_t a) {
        return static_cast<int>(complement ? -a : a);
    };
    // From position lo to hi along the row, both drawn: the left edge and the width.
    // On a genomic axis the complement strand runs from right to left.
    const auto span = [&](std::int64_t lo, std::int64_t hi) {
        if (axis.genomic && complement) {
            std::swap(lo, hi);
            lo = -lo;
            hi = -hi;
        }
        const std::int64_t left =
            layout.m_nNameWidth +
            PlacedColumn(axis.Shortened(lo) - axis.origin, scale, layout.m_nUnit);
        const std::int64_t right =
            layout.m_nNameWidth +
            PlacedColumn(axis.Shortened(hi + 1) - axis.origin, scale, layout.m_nUnit);
        return std::pair<std::int64_t, int>{left,
                                            ClampToInt(std::max<std::int64_t>(1, right - left))};
    };
    const auto utr = [&](UtrPart::Kind kind, std::int64_t lo, std::int64_t hi) {
        const UtrPart part{kind, coordinate(lo), coordinate(hi), ClampToInt(hi - lo + 1)};
        const auto [x, w] = span(lo, hi);
        const Rect box =
            kind == UtrPart::Kind::Intron ? IntronBar(x, y, w, m) : UtrPartBox(x, y, w, m);
        visit(part, box, x, w);
    };

    const std::vector<Exon>& cds = gene.m_ExonList;
    const std::vector<Exon>& exons =
        gene.m_TranscriptExons.empty() ? gene.m_ExonList : gene.m_TranscriptExons;
    const bool nonCoding = cds.empty();
    // No CDS: a span that no exon reaches, so that every intron is untranslated.
    const std::int64_t cdsFirst =
        nonCoding ? std::numeric_limits<std::int64_t>::max() : along(cds.front().m_nStart);
    const std::int64_t cdsLast =
        nonCoding ? std::numeric_limits<std::int64_t>::min() : along(cds.back().m_nEnd);
    std::size_t j = 0;  // the next CDS exon
    for (std::size_t i = 0; i < exons.size(); ++i) {
        const std::int64_t lo = along(exons[i].m_nStart);
        const std::int64_t hi = along(exons[i].m_nEnd);
        const std::size_t codingBefore = j;
        if (nonCoding) {
            utr(UtrPart::Kind::NonCoding, lo, hi);
        } else if (lo < cdsFirst) {
            utr(UtrPart::Kind::FivePrime, lo, std::min(hi, cdsFirst - 1));
        }
        if (lo <= cdsLast && hi >= cdsFirst && j < cds.size()) {
            const auto [x, w] = span(std::max(lo, cdsFirst), std::min(hi, cdsLast));
            const Rect box = ExonBox(x, y, w, m);
            if (boxes != nullptr) {
                boxes->Exon(index, j) = box;
            }
            visit(cds[j], box, x, w);
            ++j;
        }
        if (!nonCoding && hi > cdsLast) {
            utr(UtrPart::Kind::ThreePrime, std::max(lo, cdsLast + 1), hi);
        }
        {
            const auto [x, w] = span(lo, hi);
            const int coding = j > codingBefore ? static_cast<int>(j) : 0;
            visit(ExonLabel{static_cast<int>(i + 1), coding}, ExonBox(x, y, w, m), x, w);
        }
        if (i + 1 == exons.size()) {
            break;
        }
        const std::int64_t next = along(exons[i + 1].m_nStart);
        if (hi >= cdsFirst && next <= cdsLast && j >= 1 && j - 1 < gene.m_IntronList.size()) {
            const auto [x, w] = span(hi + 1, next - 1);
            const Rect bar = IntronBar(x, y, w, m);
            if (boxes != nullptr) {
                boxes->Intron(index, j - 1) = bar;
            }
            visit(gene.m_IntronList[j - 1], bar, x, w);
        } else {
            utr(UtrPart::Kind::Intron, hi + 1, next - 1);
        }
    }
}

// The fonts, pens and brushes a render draws with, made once per render.
struct RenderTools {
    Font nameFont;
    Font phaseFont;
    Font rulerFont;
    Pen rulerPen;
    Pen exonPen;
    Brush exonBrush;
    std::array<Color, 3> phaseColors;
    unsigned digitAlign;

    RenderTools(const RenderMeasures& m, const DiagramSettings& settings, const Font& name, int ppi)
        : nameFont(name),
          phaseFont(Font::FromPointSize("Arial Black", m.phaseFontSize, ppi)),
          rulerFont(Font::FromPointSize("Arial", m.rulerFontSize, ppi)),
          rulerPen(Pen::Geometric(2, kBlack)),
          exonPen(Pen::Solid(settings.m_clrExon)),
          exonBrush(Brush::Solid(settings.m_clrExon)),
          phaseColors{settings.m_clrPhase0, settings.m_clrPhase1, settings.m_clrPhase2},
          digitAlign(DigitAlign(settings.m_nPhaseAlign)) {}

    static unsigned DigitAlign(int phaseAlign) {
        if (phaseAlign == 1) {
            return drawing::TA_BOTTOM | drawing::TA_CENTER;
        }
        if (phaseAlign == 2) {
            return drawing::TA_BOTTOM | drawing::TA_RIGHT;
        }
        return drawing::TA_BOTTOM | drawing::TA_LEFT;
    }
};

// How far the text of a partial render can reach: measured with the phase and ruler fonts,
// which it leaves the ruler font selected after. A whole render needs none of it.
TextReach MeasureReach(Surface& surface, const RenderTools& tools, const RenderMeasures& m,
                       int unit) {
    TextReach reach;
    surface.SelectFont(tools.phaseFont);
    for (const char* digit : {"0", "1", "2"}) {
        const Size cell = surface.GetTextExtent(digit);
        reach.digit.cx = std::max(reach.digit.cx, cell.cx);
        reach.digit.cy = std::max(reach.digit.cy, cell.cy);
    }
    surface.SelectFont(tools.rulerFont);
    const Size label = surface.GetTextExtent(RulerLabel(m.rulerUnits, unit));
    reach.rulerHeight = std::max(label.cy, surface.GetTextMetrics().height);
    reach.labelHalfWidth = label.cx / 2 + 1;
    return reach;
}

// Draws the gene rows: the name in its clip box, the exon boxes, the intron bars in their
// phase's colour and the phase digits above them. Expects the name font selected and leaves
// it selected after each row it draws.
class RowPainter {
public:
    RowPainter(Surface& surface, ObjectTracker& objects, const RenderTools& tools,
               const RenderMeasures& m, const DiagramSettings& settings,
               const RenderOptions& options, const DrawFilter& filter, const TextReach& reach,
               const DiagramLayout& layout)
        : m_surface(surface),
          m_objects(objects),
          m_tools(tools),
          m_m(m),
          m_settings(settings),
          m_options(options),
          m_filter(filter),
          m_layout(layout),
          m_treeRows(TreeRows(options)),
          m_clip(ClipSize(surface, options, layout.m_nNameWidth - options.nameLeft)),
          m_reachUp(reach.digit.cy + 2),
          m_reachSide(reach.digit.cx + 2),
          m_digitHeight(reach.digit.cy) {}

    // One gene's row with its top at y; every element's box is stored (in boxes, when given),
    // drawn or not.
    void Draw(const GeneStruct& gene, const RowAxis& axis, std::size_t index, ElementBoxes* boxes,
              std::int64_t y, const DiagramLayout& layout) {
        // A row's calls reach from a digit cell above its top to below its name.
        m_drawRow =
            m_filter.TouchesRows(y - m_reachUp, y + std::max(layout.m_nLineHeight, m_clip.cy) + 1);
        m_y = y;
        m_lastDigitRight = std::numeric_limits<std::int64_t>::min();
        m_lastDigitLeft = std::numeric_limits<std::int64_t>::min();
        m_gene = &gene;
        m_placed = axis.placed;
        m_rowColor = m_settings.m_pGeneColors != nullptr
                         ? m_settings.m_pGeneColors->Find(gene.m_strName)
                         : std::nullopt;
        if (m_drawRow) {
            m_surface.BeginPart(Surface::Part::Gene, gene.m_strName);
            if (index >= m_treeRows) {  // a tree row's name is its leaf label, in the tree
                DrawName(axis.grouped ? RowName(gene.m_strName, axis) : gene.m_strName);
            }
            m_surface.SelectFont(m_tools.phaseFont);
            if (m_settings.m_bShowPhase) {
                m_surface.SetTextAlign(m_tools.digitAlign);
            }
        }
        m_axis = &axis;
        if (m_drawRow && axis.grouped && index >= m_bracketEnd) {
            DrawGroupBracket(gene, axis, index);
        }
        m_rowExonBoxes.clear();
        WalkRow(gene, axis, index, boxes, y, layout, m_settings.m_fScale, m_m, *this);
        m_axis = nullptr;
        if (m_drawRow && m_options.family != nullptr && index < m_options.family->features.size()) {
            DrawRowFeatures(m_surface, m_options.family->features[index], *m_options.family, gene,
                            m_rowExonBoxes, m_m);
        }
        if (m_drawRow) {
            m_surface.SetTextAlign(drawing::TA_TOP | drawing::TA_LEFT);
            m_surface.SelectFont(m_tools.nameFont);
            if (m_options.strandMarks) {
                m_objects.UsePen(Pen::Solid(kBlack));
                DrawStrandMark(m_surface, gene, m_lastExonBox, y, m_m, m_tools.rulerFont);
            }
            m_surface.EndPart();
        }
    }

    // The rows [first, last) of `count`, their tops at y1 + g * pitch, that a walk needs:
    // those whose calls can reach the filter's rows (Draw's own test), a row to spare on
    // either side; all of them for a whole render.
    std::pair<std::size_t, std::size_t> RowsToWalk(std::size_t count, std::int64_t y1,
                                                   std::int64_t pitch,
                                                   const DiagramLayout& layout) const {
        if (!m_filter.Partial() || pitch <= 0) {
            return {0, count};
        }
        const std::int64_t below = std::max(layout.m_nLineHeight, m_clip.cy) + 1;
        const std::int64_t from = FloorDiv(m_filter.Exposed().top - below - y1, pitch);
        const std::int64_t to = FloorDiv(m_filter.Exposed().bottom + m_reachUp - y1, pitch) + 2;
        const auto clamp = [count](std::int64_t g) {
            return static_cast<std::size_t>(
                std::clamp<std::int64_t>(g, 0, static_cast<std::int64_t>(count)));
        };
        return {clamp(from), std::max(clamp(from), clamp(to))};
    }

    // The walk's visits.
    void operator()(const Exon& exon, const Rect& box, std::int64_t x, int w) {
        m_lastExonBox = box;  // where the strand mark starts
        if (m_options.family != nullptr) {
            m_rowExonBoxes.push_back(box);  // where the features go
        }
        if (m_drawRow && m_filter.Touches(x, m_y + m_m.exonOffset, x + w,
                                          m_y + m_m.exonOffset + m_m.exonHeight)) {
            if (m_rowColor) {
                m_objects.UsePen(Pen::Solid(*m_rowColor));
                m_objects.UseBrush(Brush::Solid(*m_rowColor));
            } else {
                m_objects.UsePen(m_tools.exonPen);
                m_objects.UseBrush(m_tools.exonBrush);
            }
            if (m_placed) {
                const auto number = &exon - m_gene->m_ExonList.data() + 1;
                NoteElement("exon", exon.m_nStart, exon.m_nEnd, "data-exon",
                            static_cast<std::int64_t>(number));
            }
            m_surface.Rectangle(box);
        }
    }
    void operator()(const Intron& intron, const Rect& box, std::int64_t x, int w) {
        if (!m_drawRow) {
            return;
        }
        if (m_filter.Touches(x, m_y + m_m.intronOffset, x + w,
                             m_y + m_m.intronOffset + m_m.intronHeight)) {
            const Color color = m_tools.phaseColors[PhaseIndex(intron.m_nPhase)];
            m_objects.UsePen(Pen::Solid(color));
            m_objects.UseBrush(Brush::Solid(color));
            if (m_placed) {
                NoteElement("intron", intron.m_nStart, intron.m_nEnd, "data-phase",
                            intron.m_nPhase);
            }
            m_surface.Rectangle(box);
        }
        if (m_placed ? ShortensBetween(intron.m_nStart, intron.m_nEnd)
                     : m_layout.DrawnIntronLength(intron.m_nLength) != intron.m_nLength) {
            DrawBreakMark(x, w);
        }
        if (m_settings.m_bShowPhase) {
            DrawPhase(intron.m_nPhase, x, w);
        }
    }
    // The exon's number above its box, where asked for.
    void operator()(const ExonLabel& label, const Rect& box, std::int64_t x, int w) {
        const int number = m_settings.m_nExonNumbers == 2   ? label.number
                           : m_settings.m_nExonNumbers == 1 ? label.codingNumber
                                                            : 0;
        if (!m_drawRow || number == 0) {
            return;
        }
        const std::int64_t bottom = box.top - 1;
        if (!m_filter.Touches(x - m_reachSide * 3, bottom - m_digitHeight - 1,
                              x + w + m_reachSide * 3, bottom + 1)) {
            return;
        }
        const unsigned old = m_surface.SetTextAlign(drawing::TA_BOTTOM | drawing::TA_CENTER);
        m_surface.TextOut(Point{ClampToInt(x + w / 2), ClampToInt(bottom)}, std::to_string(number));
        m_surface.SetTextAlign(old);
    }
    // An untranslated part: a lower box, or an intron bar of its own colour with no phase.
    void operator()(const UtrPart& part, const Rect& box, std::int64_t, int) {
        if (part.kind != UtrPart::Kind::Intron) {
            m_lastExonBox = box;
        }
        if (!m_drawRow || !m_filter.Touches(box.left, box.top, box.right, box.bottom)) {
            return;
        }
        const Color color = part.kind == UtrPart::Kind::Intron ? m_settings.m_clrUtrIntron
                            : m_rowColor                       ? Lighter(*m_rowColor)
                                                               : m_settings.m_clrUtr;
        m_objects.UsePen(Pen::Solid(color));
        m_objects.UseBrush(Brush::Solid(color));
        NoteElement(part.kind == UtrPart::Kind::Intron      ? "utr-intron"
                    : part.kind == UtrPart::Kind::NonCoding ? "noncoding"
                                                            : "utr",
                    part.start, part.end,
                    part.kind == UtrPart::Kind::FivePrime || part.kind == UtrPart::Kind::ThreePrime
                        ? "data-utr"
                        : nullptr,
                    part.kind == UtrPart::Kind::FivePrime ? 5 : 3);
        m_surface.Rectangle(box);
        if (part.kind == UtrPart::Kind::Intron && ShortensBetween(part.start, part.end)) {
            DrawBreakMark(box.left, box.right - box.left);
        }
    }

private:
    // True when the row's axis draws the stretch between two record positions shorter.
    bool ShortensBetween(int start, int end) const {
        if (m_axis == nullptr || !m_axis->HasGaps()) {
            return false;
        }
        // A genomic axis's gaps are in coordinates, any other's along the row.
        const auto along = [this](int c) {
            return m_axis->complement && !m_axis->genomic ? -std::int64_t{c} : std::int64_t{c};
        };
        return m_axis->ShortensBetween(std::min(along(start), along(end)),
                                       std::max(along(start), along(end)) + 1);
    }

    // A light bracket left of a group's rows, from the first row's exon tops to the last
    // row's exon bottoms, in the gap between the names and the structures.
    void DrawGroupBracket(const GeneStruct& gene, const RowAxis& axis, std::size_t index) {
        const std::size_t first = index - axis.groupIndex;
        const std::int64_t firstTop = m_y - static_cast<std::int64_t>(axis.groupIndex) * m_m.pitch;
        const std::int64_t top = firstTop + m_m.exonOffset;
        const std::int64_t bottom = firstTop +
                                    static_cast<std::int64_t>(axis.groupRows - 1) * m_m.pitch +
                                    m_m.exonOffset + m_m.exonHeight;
        m_bracketEnd = first + axis.groupRows;
        const int gap = std::max(2, m_layout.m_nNameWidth - m_options.nameLeft - m_clip.cx);
        const int thick = std::max(1, m_m.intronHeight);
        const std::int64_t left = std::int64_t{m_layout.m_nNameWidth} - gap / 2;
        const std::int64_t tick = std::max(1, gap / 4);
        if (!m_filter.Touches(left, top, left + thick + tick, bottom)) {
            return;
        }
        const std::string_view name =
            std::string_view(gene.m_strName).substr(0, axis.groupNameLength);
        const Surface::Attribute attributes[] = {{"class", "group"}, {"data-gene", name}};
        m_surface.SetShapeAttributes(attributes);
        m_objects.UsePen(Pen::Solid(kGroupBracket));
        m_objects.UseBrush(Brush::Solid(kGroupBracket));
        m_surface.Rectangle(ClampedRect(left, top, left + thick, bottom));
        m_surface.Rectangle(ClampedRect(left, top, left + thick + tick, top + thick));
        m_surface.Rectangle(ClampedRect(left, bottom - thick, left + thick + tick, bottom));
        m_surface.SetShapeAttributes({});
    }

    // The name's clip box: 14 capital A, or with fitted names the column less two.
    static Size ClipSize(Surface& surface, const RenderOptions& options, int nameWidth) {
        Size clip = surface.GetTextExtent(kClipSample);
        if (options.ellipsizeNames) {
            // The column is the figure's: the clip box is all of it but the gap of two A.
            clip.cx = std::max(1, nameWidth - surface.GetTextExtent("AA").cx);
        } else if (options.fitNames) {
            clip.cx = std::max(clip.cx, nameWidth - surface.GetTextExtent("AA").cx);
        }
        return clip;
    }

    static std::size_t TreeRows(const RenderOptions& options) {
        return options.family != nullptr && options.family->HasTree()
                   ? options.family->treeLayout.leaves.size()
                   : 0;
    }

    // What the next box is, for a vector file that keeps it: its kind and its ends in the
    // record's coordinates.
    // The attributes are put together in one kept buffer: a transcript figure notes every
    // element it draws.
    void NoteElement(const char* kind, int start, int end, const char* extraName = nullptr,
                     std::int64_t extraValue = 0) {
        std::string& data = m_elementData;
        data.assign("class=\"");
        data += kind;
        data += "\" data-start=\"";
        AppendNumber(data, start);
        data += "\" data-end=\"";
        AppendNumber(data, end);
        data += '"';
        if (extraName != nullptr) {
            data += ' ';
            data += extraName;
            data += "=\"";
            AppendNumber(data, extraValue);
            data += '"';
        }
        m_surface.SetElementData(data);
    }
    static void AppendNumber(std::string& out, std::int64_t value) {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }

    void DrawName(const std::string& name) {
        const int left = m_options.nameLeft;
        const std::int64_t top = m_y + m_options.nameDrop;
        if (m_filter.Touches(left, top, std::int64_t{left} + m_clip.cx, top + m_clip.cy)) {
            const Rect clipBox =
                ClampedRect(left, top, std::int64_t{left} + m_clip.cx, top + m_clip.cy);
            m_surface.ExtTextOutClipped(Point{left, clipBox.top}, clipBox, ShownName(name));
        }
    }

public:
    Size NameClip() const { return m_clip; }
    // The name as its clip box shows it: ending in "..." when the options ask for that and it
    // is too long. Measures in the surface's font, the name font where names are drawn.
    std::string ShownName(const std::string& name) {
        if (m_options.ellipsizeNames && m_surface.GetTextExtent(name).cx > m_clip.cx) {
            return Ellipsized(name);
        }
        return name;
    }

private:
    // The longest start of the name that fits the clip box with "..." after it.
    std::string Ellipsized(const std::string& name) {
        std::size_t low = 0;
        std::size_t high = name.size();
        while (low < high) {
            const std::size_t mid = (low + high + 1) / 2;
            if (m_surface.GetTextExtent(name.substr(0, mid) + "...").cx <= m_clip.cx) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        return name.substr(0, low) + "...";
    }

    // Two slashes across the middle of a shortened intron's bar.
    void DrawBreakMark(std::int64_t x, int w) {
        const std::int64_t top = m_y + m_m.exonOffset;
        const std::int64_t bottom = top + m_m.exonHeight;
        int slant = std::max(1, m_m.exonHeight / 4);
        int apart = std::max(2, m_m.exonHeight / 4);
        // On a narrow bar the strokes stand steeper and closer, a column clear of each exon.
        const int room = w - 2;
        if (apart + 2 * slant > room) {
            slant = std::max(0, (room - apart) / 2);
            apart = std::clamp(room, 0, apart);
        }
        if (!m_filter.Touches(x, top, x + w, bottom + 1)) {
            return;
        }
        m_objects.UsePen(Pen::Solid(kBlack));
        const std::int64_t middle = x + w / 2;
        for (const std::int64_t at : {middle - apart / 2, middle - apart / 2 + apart}) {
            m_surface.MoveTo(Point{ClampToInt(at - slant), ClampToInt(bottom)});
            m_surface.LineTo(Point{ClampToInt(at + slant), ClampToInt(top)});
        }
    }
    // The phase digit above the bar that starts at x and is w wide.
    void DrawPhase(int phase, std::int64_t x, int w) {
        const std::int64_t digitBottom = m_y + m_m.intronOffset - 1;
        if (!m_filter.Touches(x - m_reachSide, digitBottom - m_digitHeight - 1, x + w + m_reachSide,
                              digitBottom + 1)) {
            return;
        }
        std::int64_t textX = x + 1;
        if (m_settings.m_nPhaseAlign == 1) {
            textX = x + w / 2;
        } else if (m_settings.m_nPhaseAlign == 2) {
            textX = x + w - 1;
        }
        if (m_options.sparseDigits) {
            // A digit that would run into the one before it in the row is left out.
            if (m_digitWidth == 0) {
                m_digitWidth = std::max(1, m_surface.GetTextExtent("0").cx);
            }
            const std::int64_t left = m_settings.m_nPhaseAlign == 1   ? textX - m_digitWidth / 2
                                      : m_settings.m_nPhaseAlign == 2 ? textX - m_digitWidth
                                                                      : textX;
            // (A row on the genome's complement strand is walked right to left.)
            if (left <= m_lastDigitRight && left + m_digitWidth >= m_lastDigitLeft) {
                return;
            }
            m_lastDigitLeft = left;
            m_lastDigitRight = left + m_digitWidth;
        }
        // The phase as "%d" writes it, without the formatting machinery per intron.
        char digit[16];
        const auto written = std::to_chars(digit, digit + sizeof digit, phase).ptr;
        m_surface.TextOut(Point{ClampToInt(textX), ClampToInt(digitBottom)},
                          std::string_view(digit, static_cast<std::size_t>(written - digit)));
    }

    Surface& m_surface;
    ObjectTracker& m_objects;
    const RenderTools& m_tools;
    const RenderMeasures& m_m;
    const DiagramSettings& m_settings;
    const RenderOptions& m_options;
    const DrawFilter& m_filter;
    const DiagramLayout& m_layout;
    const std::size_t m_treeRows;
    const Size m_clip;
    const std::int64_t m_reachUp;
    const std::int64_t m_reachSide;
    const int m_digitHeight;
    bool m_drawRow = false;
    bool m_placed = false;            // the row's elements say what they are (see RowAxis)
    std::string m_elementData;        // NoteElement's buffer
    const RowAxis* m_axis = nullptr;  // of the row being walked
    std::size_t m_bracketEnd = 0;     // the rows up to here have their group's bracket
    std::optional<Color> m_rowColor;  // the gene's own exon colour
    const GeneStruct* m_gene = nullptr;
    std::int64_t m_y = 0;
    int m_digitWidth = 0;  // measured when sparse digits need it
    // The last phase digit drawn in the row being walked.
    std::int64_t m_lastDigitLeft = std::numeric_limits<std::int64_t>::min();
    std::int64_t m_lastDigitRight = std::numeric_limits<std::int64_t>::min();
    Rect m_lastExonBox{};              // of the row being walked
    std::vector<Rect> m_rowExonBoxes;  // of the row being walked, with features to draw
};

// The white picture, or the part of it the filter exposes.
void FillPicture(Surface& surface, const Rect& whole, const DrawFilter& filter) {
    const Rect fill = filter.Partial() ? Intersect(whole, filter.Exposed()) : whole;
    if (!fill.IsEmpty()) {
        surface.FillSolidRect(fill, kWhite);
    }
}

}  // namespace

std::int64_t WidestRow(const GeneArray& genes, const DiagramLayout& layout, float scale) {
    std::int64_t widest = 0;
    const std::vector<RowAxis> axes =
        layout.m_nIntronCap > 0 ? AxesOf(genes, layout) : std::vector<RowAxis>();
    for (std::size_t g = 0; g < genes.size(); ++g) {
        const GeneStruct& gene = genes[g];
        if (!axes.empty()) {
            // A placed row reaches as far as its axis puts its last base; without shortened
            // introns the ruler's length covers it.
            const RowAxis& axis = axes[g];
            if (axis.placed) {
                widest =
                    std::max(widest, PlacedColumn(DrawnSpan(gene, axis), scale, layout.m_nUnit));
                continue;
            }
        }
        std::int64_t row = 0;
        const std::size_t exonCount = gene.m_ExonList.size();
        for (std::size_t j = 0; j < exonCount; ++j) {
            row += ElementWidth(gene.m_ExonList[j].m_nLength, scale, layout.m_nUnit);
            if (j + 1 < exonCount && j < gene.m_IntronList.size()) {
                row += ElementWidth(layout.DrawnIntronLength(gene.m_IntronList[j].m_nLength), scale,
                                    layout.m_nUnit);
            }
        }
        widest = std::max(widest, row);
    }
    return widest;
}

std::int64_t DiagramWidth(const GeneArray& genes, const DiagramLayout& layout, float scale) {
    const std::int64_t rows = std::int64_t{layout.m_nNameWidth} + WidestRow(genes, layout, scale) +
                              DiagramLayout::UnitPixels(scale);
    // Shortened introns draw no ruler of the longest gene's length.
    return layout.m_nIntronCap > 0 ? rows : std::max(layout.Width(scale), rows);
}

void StoreElementBoxes(const GeneArray& genes, ElementBoxes& boxes, const DiagramLayout& layout,
                       float scale) {
    boxes.Reset(genes);
    const RenderMeasures m = RenderMeasures::Of(layout, scale, Font{}, 0);
    std::int64_t y = m.firstRowY;
    for (std::size_t g = 0; g < genes.size(); ++g) {
        WalkRow(genes[g], AxisOf(genes, g, layout), g, &boxes, y, layout, scale, m,
                [](const auto&, const Rect&, std::int64_t, int) {});
        y += m.pitch;
    }
}

void StoreRowBoxes(const GeneArray& genes, std::size_t row, const DiagramLayout& layout,
                   float scale, std::vector<Rect>& exons, std::vector<Rect>& introns,
                   std::vector<UtrBox>* utrs) {
    const GeneStruct& gene = genes[row];
    exons.clear();
    introns.clear();
    if (utrs != nullptr) {
        utrs->clear();
    }
    const RenderMeasures m = RenderMeasures::Of(layout, scale, Font{}, 0);
    const std::int64_t y = m.firstRowY + static_cast<std::int64_t>(row) * m.pitch;
    // The walk visits the exons in order and each intron it shows in order, from the first.
    WalkRow(gene, AxisOf(genes, row, layout), row, nullptr, y, layout, scale, m,
            [&](const auto& element, const Rect& box, std::int64_t, int) {
                using Element = std::decay_t<decltype(element)>;
                if constexpr (std::is_same_v<Element, Exon>) {
                    exons.push_back(box);
                } else if constexpr (std::is_same_v<Element, ExonLabel>) {
                    // a number, not a box
                } else if constexpr (std::is_same_v<Element, UtrPart>) {
                    if (utrs != nullptr) {
                        utrs->push_back({element, box});
                    }
                } else {
                    introns.push_back(box);
                }
            });
    introns.resize(gene.m_IntronList.size());
}

bool RenderDiagram(Surface& surface, const GeneArray& genes, const DiagramLayout& layout,
                   const DiagramSettings& settings, const Font& nameFont,
                   std::optional<Rect> exposed, RenderProgress* progress, ElementBoxes* boxes) {
    return RenderDiagram(surface, genes, layout, settings, nameFont, RenderOptions{}, exposed,
                         progress, boxes);
}

bool RenderDiagram(Surface& surface, const GeneArray& genes, const DiagramLayout& layout,
                   const DiagramSettings& settings, const Font& nameFont,
                   const RenderOptions& options, std::optional<Rect> exposed,
                   RenderProgress* progress, ElementBoxes* boxes) {
    if (boxes != nullptr) {
        boxes->Reset(genes);
    }
    if (!layout.HasDrawing() || genes.empty()) {
        return true;
    }
    const float scale = settings.m_fScale;
    const int ppi = options.pixelsPerInch > 0 ? options.pixelsPerInch : surface.PixelsPerInchY();
    const RenderMeasures m = RenderMeasures::Of(layout, scale, nameFont, ppi, options);
    const DrawFilter filter(exposed);
    const RenderTools tools(m, settings, nameFont, ppi);
    std::uint64_t total = 2 * (std::uint64_t{static_cast<unsigned>(m.rulerUnits)} + 1);
    if (progress != nullptr) {
        for (const GeneStruct& gene : genes) {
            total += gene.m_ExonList.size();
        }
    }
    StepCounter steps(progress, total);

    // A part is asked for inside the picture: its width needs no walk over every row.
    const std::int64_t width =
        filter.Partial() ? std::max<std::int64_t>(layout.Width(scale), filter.Exposed().right)
                         : DiagramWidth(genes, layout, scale);
    Rect whole = ClampedRect(0, 0, width, layout.Height(genes.size()));
    if (options.Any()) {
        const Size size = FigureSize(layout, genes, settings, nameFont, options, surface);
        whole = Rect{0, 0, size.cx, size.cy};
    }
    FillPicture(surface, whole, filter);
    const TextReach reach =
        filter.Partial() ? MeasureReach(surface, tools, m, layout.m_nUnit) : TextReach{};

    // Top ruler.
    surface.SelectFont(tools.rulerFont);
    const Pen oldPen = surface.SelectPen(tools.rulerPen);
    const unsigned oldAlign = surface.SetTextAlign(drawing::TA_TOP | drawing::TA_CENTER);
    const bool scaleBar = options.scaleBar || layout.m_nIntronCap > 0;
    if (!scaleBar) {
        surface.BeginPart(Surface::Part::Ruler, "top-ruler");
        if (options.readableRuler) {
            DrawReadableRuler(surface, m, layout, m.topRulerY, filter);
        } else if (!DrawRuler(surface, m, layout.m_nNameWidth, layout.m_nUnit, m.topRulerY, true,
                              filter, reach, steps)) {
            return false;
        }
        surface.EndPart();
    }
    surface.SelectPen(oldPen);
    surface.SetTextAlign(oldAlign);
    surface.SelectFont(nameFont);

    ObjectTracker objects(surface, oldPen);
    RowPainter rows(surface, objects, tools, m, settings, options, filter, reach, layout);
    if (options.family != nullptr && options.family->HasTree()) {
        // The tree in the room left of the names; its leaf labels are those rows' names.
        DrawTree(
            surface, *options.family, genes, m, options.nameLeft, rows.NameClip(),
            m.firstRowY + static_cast<std::int64_t>(genes.size()) * m.pitch + layout.m_nLineHeight,
            [&rows](const std::string& name) { return rows.ShownName(name); }, options.nameDrop);
        surface.SelectFont(nameFont);
    }
    // A part with no boxes to store and no progress to tell walks only the rows that reach it,
    // so painting what shows does not grow with the document.
    const auto [first, last] = boxes == nullptr && progress == nullptr
                                   ? rows.RowsToWalk(genes.size(), m.firstRowY, m.pitch, layout)
                                   : std::pair<std::size_t, std::size_t>{0, genes.size()};
    std::int64_t y = m.firstRowY + static_cast<std::int64_t>(first) * m.pitch;
    // With shortened introns a group's rows share their gaps, found once.
    const std::vector<RowAxis> axes = layout.m_nIntronCap > 0 && !filter.Partial()
                                          ? AxesOf(genes, layout)
                                          : std::vector<RowAxis>();
    for (std::size_t g = first; g < last; ++g) {
        rows.Draw(genes[g], axes.empty() ? AxisOf(genes, g, layout) : axes[g], g, boxes, y, layout);
        y += m.pitch;
        if (!steps.Step(genes[g].m_ExonList.size())) {
            return false;
        }
    }
    y = m.firstRowY + static_cast<std::int64_t>(genes.size()) * m.pitch;

    // Bottom ruler, one line below where a next row would have started.
    surface.SelectFont(tools.rulerFont);
    objects.UsePen(tools.rulerPen);
    surface.SetTextAlign(drawing::TA_TOP | drawing::TA_CENTER);
    surface.BeginPart(Surface::Part::Ruler, scaleBar ? "scale-bar" : "bottom-ruler");
    const int bottomY = ClampToInt(y + layout.m_nLineHeight);
    if (scaleBar) {
        DrawScaleBar(surface, m, layout, WidestRow(genes, layout, scale), bottomY, filter);
    } else if (options.readableRuler) {
        DrawReadableRuler(surface, m, layout, bottomY, filter);
    } else if (!DrawRuler(surface, m, layout.m_nNameWidth, layout.m_nUnit, bottomY, false, filter,
                          reach, steps)) {
        return false;
    }
    surface.EndPart();

    if (options.legend) {
        const LegendLayout legend =
            LayOutLegend(surface, layout, genes.size(), m, LegendNotesFor(settings, options),
                         options.canvasWidth);
        if (filter.Touches(0, legend.top, legend.right, legend.top + legend.height)) {
            objects.UsePen(Pen::Solid(kBlack));
            DrawLegend(surface, legend, m, settings.m_clrExon, tools.phaseColors, settings.m_clrUtr,
                       settings.m_clrUtrIntron);
        }
    }
    if (options.family != nullptr && options.family->HasFeatures()) {
        const FeatureLegendLayout key =
            LayOutFeatureLegendOf(surface, layout, genes.size(), settings, m, options);
        if (filter.Touches(0, key.top, key.right, key.top + key.height)) {
            DrawFeatureLegend(surface, key, *options.family, m);
        }
    }

    // Leave nothing of this render selected.
    objects.UsePen(oldPen);
    objects.RestoreBrush();
    surface.SetTextAlign(oldAlign);
    surface.SelectFont(nameFont);
    return true;
}

}  // namespace qv
