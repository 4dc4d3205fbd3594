#include "diagram/paperfit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/geometry.h"
#include "diagram/diagramrenderer.h"
#include "diagram/familydrawing.h"
#include "diagram/figurelayout.h"
#include "diagram/rowaxis.h"
#include "diagram/strandmarks.h"

namespace qv {

namespace {

// A figure's width when only its height or nothing else is asked for: a journal page's.
constexpr double kDefaultWidthMm = 180.0;
// The name column takes at most this share of the width; longer names are ellipsised.
constexpr double kMostNameShare = 0.3;
// A family figure's tree takes at most this share.
constexpr double kMostTreeShare = 0.25;

std::int64_t GridPixels(double inches, int ppi) {
    return std::llround(inches * ppi);
}

// The widest row in bp as drawn: exons and (shortened) introns end to end.
std::int64_t LongestDrawnBp(const GeneArray& genes, const DiagramLayout& layout) {
    if (layout.m_nIntronCap <= 0) {
        return layout.m_nMaxLength;
    }
    std::int64_t longest = 0;
    const std::vector<RowAxis> axes = AxesOf(genes, layout);
    for (std::size_t g = 0; g < genes.size(); ++g) {
        const GeneStruct& gene = genes[g];
        const RowAxis& axis = axes[g];
        if (axis.placed) {
            // On an axis of its own or its group's, with the axis's shortened stretches.
            longest = std::max(longest, DrawnSpan(gene, axis));
            continue;
        }
        std::int64_t row = 0;
        for (const Exon& exon : gene.m_ExonList) {
            row += exon.m_nLength;
        }
        const std::size_t shown = gene.m_ExonList.empty() ? 0 : gene.m_ExonList.size() - 1;
        for (std::size_t j = 0; j < std::min(shown, gene.m_IntronList.size()); ++j) {
            row += layout.DrawnIntronLength(gene.m_IntronList[j].m_nLength);
        }
        longest = std::max(longest, row);
    }
    return std::max<std::int64_t>(1, longest);
}

// How far the rows reach right of the name column at the figure's scale: the widest row, and
// without shortened introns also the ruler, which runs to the longest gene's length.
std::int64_t DrawnReach(const GeneArray& genes, const DiagramLayout& layout, float scale) {
    const std::int64_t rows = WidestRow(genes, layout, scale);
    if (layout.m_nIntronCap > 0) {
        return rows;
    }
    const double perBp = static_cast<double>(scale) * DiagramLayout::kUnitPixelsAtScale1 /
                         std::max(1, layout.m_nUnit);
    return std::max<std::int64_t>(rows,
                                  std::llround(static_cast<double>(layout.m_nMaxLength) * perBp));
}

}  // namespace

PaperFigure FitPaperFigure(const GeneArray& genes, const DiagramSettings& settings,
                           const RenderOptions& additions, const PaperRequest& request, int ppi,
                           std::int64_t widthPx, std::int64_t heightPx, drawing::Surface& measure) {
    PaperFigure figure;
    figure.ppi = ppi;
    figure.settings = settings;
    const int tenths = std::max(1, static_cast<int>(std::lround(request.fontPoints * 10)));
    figure.nameFont = drawing::Font::FromPointSize("Arial", tenths, ppi);
    figure.layout.m_align = request.align;
    if (UpdateLayout(figure.layout, genes, true, figure.nameFont, measure) !=
        LayoutOutcome::LaidOut) {
        return figure;
    }
    DiagramLayout& layout = figure.layout;
    layout.m_nIntronCap = std::max(0, request.intronCap);
    if (layout.m_nIntronCap > 0) {
        // Rows lined up at a codon lead by what they draw before it, shortened.
        layout.m_nAlignLead = AlignmentLead(genes, layout.m_align, layout.m_nIntronCap);
    }
    ShortenGenomeAxis(layout, genes);

    RenderOptions& options = figure.options;
    options = additions;
    options.fitNames = false;
    options.pixelsPerInch = ppi;
    options.labelTenths = std::max(10, static_cast<int>(std::lround(tenths * 0.875)));
    options.phaseTenths = std::max(10, static_cast<int>(std::lround(tenths * 0.75)));
    options.scaleBar = request.scaleBar || layout.m_nIntronCap > 0;
    options.readableRuler = !options.scaleBar;
    options.ellipsizeNames = true;
    options.sparseDigits = true;

    // A family figure's tree takes room left of the names: its own width for the name size, up
    // to a share of the figure's width.
    if (options.family != nullptr && options.family->HasTree()) {
        options.nameLeft =
            std::min(TreeColumnWidth(layout.m_nLineHeight),
                     static_cast<int>(static_cast<double>(widthPx) * kMostTreeShare));
    }
    // The name column: the longest name and a gap of two A, up to a share of the width.
    measure.SelectFont(figure.nameFont);
    int longest = 0;
    for (const GeneStruct& gene : genes) {
        longest = std::max(longest, measure.GetTextExtent(gene.m_strName).cx);
    }
    const int gap = measure.GetTextExtent("AA").cx;
    const int most = static_cast<int>(static_cast<double>(widthPx) * kMostNameShare);
    if (request.fitLongNames && longest + gap > most && longest > 0) {
        // A smaller name font in which the longest name fits; the rows keep the line height of
        // the size asked for, so the names stay apart, each centred on its row.
        const int height = measure.GetTextMetrics().height;
        for (int fitted = tenths * std::max(1, most - gap) / longest + 1; fitted >= 1; --fitted) {
            const drawing::Font font = drawing::Font::FromPointSize("Arial", fitted, ppi);
            measure.SelectFont(font);
            int widest = 0;
            for (const GeneStruct& gene : genes) {
                widest = std::max(widest, measure.GetTextExtent(gene.m_strName).cx);
            }
            if (widest + gap <= most || fitted == 1) {
                figure.nameFont = font;
                longest = widest;
                options.nameDrop = std::max(0, (height - measure.GetTextMetrics().height) / 2);
                break;
            }
        }
        measure.SelectFont(figure.nameFont);
    }
    layout.m_nNameWidth =
        std::max(std::min(longest + gap, most), gap + measure.GetTextExtent("A...").cx) +
        options.nameLeft;

    // Room on the right for the last ruler label, centred on its tick, or a strand arrow.
    measure.SelectFont(drawing::Font::FromPointSize("Arial", options.labelTenths, ppi));
    int margin = measure.GetTextExtent("000.5 kb").cx / 2 + 2;
    if (options.strandMarks) {
        const RenderMeasures m = RenderMeasures::Of(layout, 1.0f, figure.nameFont, ppi, options);
        margin = std::max(margin, StrandMarkReach(measure, m) + 2);
    }
    const double room = static_cast<double>(widthPx - layout.m_nNameWidth - margin);
    const std::int64_t longestBp = LongestDrawnBp(genes, layout);
    float scale = static_cast<float>(std::max(room, 1.0) / static_cast<double>(longestBp) *
                                     layout.m_nUnit / DiagramLayout::kUnitPixelsAtScale1);
    // Each element is rounded to whole pixels on its own (and is at least one wide): shrink
    // until the rows as drawn fit.
    for (int round = 0; round < 200; ++round) {
        const std::int64_t reach = DrawnReach(genes, layout, scale);
        if (static_cast<double>(reach) <= room || scale <= 1e-6f) {
            break;
        }
        scale *= static_cast<float>(std::min(0.999, room / static_cast<double>(reach)));
    }
    figure.settings.m_fScale = scale;
    options.canvasWidth = static_cast<int>(std::clamp<std::int64_t>(widthPx, 1, 1 << 30));

    // The height: rows share it, up to twice their own line each; never less than a line.
    if (heightPx > 0) {
        const int line = layout.m_nLineHeight;
        figure.heightFits = false;
        for (int L = 2 * line; L >= line; --L) {
            layout.m_nLineHeight = L;
            if (FigureSize(layout, genes, figure.settings, figure.nameFont, options, measure).cy <=
                heightPx) {
                figure.heightFits = true;
                break;
            }
        }
        if (!figure.heightFits) {
            layout.m_nLineHeight = line;
        } else {
            options.canvasHeight = static_cast<int>(std::clamp<std::int64_t>(heightPx, 1, 1 << 30));
        }
    }
    figure.size = FigureSize(layout, genes, figure.settings, figure.nameFont, options, measure);
    return figure;
}

PaperFigure FitPaperFigureOnGrid(const GeneArray& genes, const DiagramSettings& settings,
                                 const RenderOptions& additions, const PaperRequest& request,
                                 int ppi, bool forPdf, drawing::Surface& measure) {
    double widthInches = kDefaultWidthMm / 25.4;
    std::int64_t heightPx = 0;
    if (request.page && (forPdf || !request.width)) {
        widthInches = (request.page->widthMm - 2 * request.marginMm) / 25.4;
    } else if (request.width) {
        widthInches = request.width->Inches(request.dpi);
    }
    if (request.height && !(request.page && forPdf)) {
        heightPx = GridPixels(request.height->Inches(request.dpi), ppi);
    }
    PaperFigure figure = FitPaperFigure(genes, settings, additions, request, ppi,
                                        GridPixels(widthInches, ppi), heightPx, measure);
    if (figure.size.cx == GridPixels(widthInches, ppi)) {
        figure.widthMm = widthInches * 25.4;
    }
    if (heightPx > 0 && figure.size.cy == heightPx) {
        figure.heightMm = request.height->Millimetres(request.dpi);
    }
    return figure;
}

int RowsPerPage(const PaperFigure& figure, std::size_t geneCount, const PaperRequest& request) {
    if (!request.page || geneCount == 0) {
        return static_cast<int>(std::max<std::size_t>(1, geneCount));
    }
    const double contentHeight =
        (request.page->heightMm - 2 * request.marginMm) / 25.4 * figure.ppi;
    const std::int64_t pitch = (3 * std::int64_t{figure.layout.m_nLineHeight}) / 2;
    const std::int64_t frame =
        std::int64_t{figure.size.cy} - pitch * static_cast<std::int64_t>(geneCount);
    if (pitch <= 0) {
        return 1;
    }
    const double rows = (contentHeight - static_cast<double>(frame)) / static_cast<double>(pitch);
    return std::max(1, static_cast<int>(std::min(rows, 1e9)));
}

}  // namespace qv
