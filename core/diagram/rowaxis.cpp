/*
 * Turns each gene's exon coordinates into a horizontal axis for its row, so that rows can share a
 * left end, line up on a codon or sit on genome coordinates, with long introns drawn shorter. Two
 * values must be in the layout before AxisOf reads them: the lead, which AlignmentLead computes,
 * and on the genome the gaps that ShortenGenomeAxis stores. AxisOf then picks the row's origin and
 * its gaps, which come from the row alone, its group or all rows. RowAxis::Shortened maps a
 * position through those gaps, and DrawnSpan uses it to measure how far a row reaches.
 */
#include "diagram/rowaxis.h"

#include <algorithm>
#include <string_view>
#include <memory>
#include <utility>
#include <vector>

namespace qv {

namespace {

// Negating complement coordinates makes positions grow in the reading direction on both strands,
// so later code can subtract and sort without asking for the strand. Widening comes before the
// minus sign, so even the lowest int negates without overflow.
std::int64_t Along(int coordinate, bool complement) {
    return complement ? -std::int64_t{coordinate} : std::int64_t{coordinate};
}

// The transcript's exons win over the coding ones when there are any. The result refers into the
// gene and may be empty, so callers check that before taking front() or back().
const std::vector<Exon>& DrawnExons(const GeneStruct& gene) {
    return gene.m_TranscriptExons.empty() ? gene.m_ExonList : gene.m_TranscriptExons;
}

// The group a name belongs to: what comes before its first '|', or nothing.
std::string_view GroupOf(const std::string& name) {
    // A name starting with '|' counts as having no group. The view points into the name and is
    // valid only as long as that string.
    const std::size_t bar = name.find('|');
    return bar == std::string::npos || bar == 0 ? std::string_view()
                                                : std::string_view(name).substr(0, bar);
}

// A row with nothing to draw matches no group, so it also ends the run of rows on either side of
// it.
bool SameGroup(const GeneStruct& gene, std::string_view group, bool complement) {
    return !DrawnExons(gene).empty() && GroupOf(gene.m_strName) == group &&
           IsComplementGene(gene) == complement;
}

}  // namespace

bool IsComplementGene(const GeneStruct& gene) {
    const std::vector<Exon>& exons = DrawnExons(gene);
    if (exons.empty()) {
        return false;
    }
    // With several exons their order tells the strand; a lone exon has only its own two ends to
    // compare, and one of a single base counts as forward.
    return exons.size() > 1 ? exons.front().m_nStart > exons.back().m_nStart
                            : exons.front().m_nStart > exons.front().m_nEnd;
}

namespace {

// The lowest coordinate a gene draws.
std::int64_t LowestOf(const GeneStruct& gene) {
    // Looking at the two outer exons is enough only while the list is in order along the gene,
    // rising or falling. The list must not be empty.
    const std::vector<Exon>& exons = DrawnExons(gene);
    return std::min(
        {exons.front().m_nStart, exons.front().m_nEnd, exons.back().m_nStart, exons.back().m_nEnd});
}

std::int64_t HighestOf(const GeneStruct& gene) {
    const std::vector<Exon>& exons = DrawnExons(gene);
    return std::max(
        {exons.front().m_nStart, exons.front().m_nEnd, exons.back().m_nStart, exons.back().m_nEnd});
}

// Bases before the first (stop: the last) coding base, from the transcription start; for a
// non-coding transcript, before its first (last) base.
std::int64_t LeadOf(const GeneStruct& gene, bool stop) {
    // On the complement strand, a transcript starting at 1000 with its first coding base at 900
    // gives -900 - (-1000) = 100.
    const bool complement = IsComplementGene(gene);
    const std::int64_t start = Along(DrawnExons(gene).front().m_nStart, complement);
    const std::vector<Exon>& coding = gene.m_ExonList.empty() ? DrawnExons(gene) : gene.m_ExonList;
    const Exon& codon = stop ? coding.back() : coding.front();
    return Along(stop ? codon.m_nEnd : codon.m_nStart, complement) - start;
}

// The gaps between the exons of rows [from, to), all on one strand, that are longer than
// `cap`: each to be drawn `cap` long.
std::vector<ShortenedGap> GapsOver(const GeneArray& genes, std::size_t from, std::size_t to,
                                   bool complement, int cap) {
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (std::size_t i = from; i < to; ++i) {
        for (const Exon& exon : DrawnExons(genes[i])) {
            const std::int64_t a = Along(exon.m_nStart, complement);
            const std::int64_t b = Along(exon.m_nEnd, complement);
            spans.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    // Exons from several rows come interleaved and may overlap, so they are sorted before one
    // sweep can find the stretches that none of them covers.
    std::sort(spans.begin(), spans.end());
    std::vector<ShortenedGap> gaps;
    std::int64_t removed = 0;
    std::int64_t reach = spans.empty() ? 0 : spans.front().second;
    for (std::size_t k = 1; k < spans.size(); ++k) {
        // Both ends of an exon belong to it, hence the -1: exons 1-100 and 1101-1200 leave 1000
        // bases, from 101. Overlapping exons give a negative length and no gap.
        const std::int64_t length = spans[k].first - reach - 1;
        if (length > cap) {
            gaps.push_back({reach + 1, length, cap, removed});
            removed += length - cap;
        }
        // A long exon can contain later ones, so the furthest end so far is kept rather than the
        // latest.
        reach = std::max(reach, spans[k].second);
    }
    return gaps;
}

std::shared_ptr<const std::vector<ShortenedGap>> SharedGaps(std::vector<ShortenedGap> gaps) {
    return gaps.empty() ? nullptr
                        : std::make_shared<const std::vector<ShortenedGap>>(std::move(gaps));
}

}  // namespace

std::int64_t RowAxis::Shortened(std::int64_t along) const {
    if (!HasGaps() || along <= gaps->front().start) {
        return along;
    }
    // The early return leaves only positions past the first gap's start, so the search never
    // yields begin() and the element before it exists.
    const auto after =
        std::upper_bound(gaps->begin(), gaps->end(), along,
                         [](std::int64_t at, const ShortenedGap& gap) { return at < gap.start; });
    const ShortenedGap& gap = *(after - 1);
    const std::int64_t into = std::min(along - gap.start, gap.length);
    // With a gap at 101 of 1000 bases drawn as 100, position 601 is 500 into it and becomes 601 -
    // (500 - 50) = 151; position 1101, just past it, becomes 201.
    return along - gap.removedBefore - (into - into * gap.drawn / gap.length);
}

namespace {

// Row g's lead (see LeadOf) with the gaps between its exons over `cap` drawn `cap` long; the
// start or stop codon's place along the row, which is drawn from its own start.
std::int64_t ShortenedLeadOf(const GeneArray& genes, std::size_t g, bool stop, int cap) {
    const GeneStruct& gene = genes[g];
    RowAxis axis;
    axis.complement = IsComplementGene(gene);
    axis.gaps = SharedGaps(GapsOver(genes, g, g + 1, axis.complement, cap));
    const std::int64_t start = Along(DrawnExons(gene).front().m_nStart, axis.complement);
    // The start needs no shortening of its own, since it lies before the row's first gap.
    return axis.Shortened(start + LeadOf(gene, stop)) - start;
}

}  // namespace

std::int64_t AlignmentLead(const GeneArray& genes, RowAlignment align, int intronCap) {
    std::int64_t lead = 0;
    // The first drawable row sets the lead outright; starting from 0 would keep a genome minimum
    // stuck at 0. Without any such row the lead stays 0.
    bool first = true;
    for (std::size_t g = 0; g < genes.size(); ++g) {
        const GeneStruct& gene = genes[g];
        if (DrawnExons(gene).empty()) {
            continue;
        }
        std::int64_t value = 0;
        const bool stop = align == RowAlignment::StopCodon;
        switch (align) {
            case RowAlignment::Row:
                return 0;
            case RowAlignment::StartCodon:
            case RowAlignment::StopCodon:
                value =
                    intronCap > 0 ? ShortenedLeadOf(genes, g, stop, intronCap) : LeadOf(gene, stop);
                lead = first ? value : std::max(lead, value);
                break;
            case RowAlignment::Genome:
                value = LowestOf(gene);
                lead = first ? value : std::min(lead, value);
                break;
        }
        first = false;
    }
    return lead;
}

void ShortenGenomeAxis(DiagramLayout& layout, const GeneArray& genes) {
    layout.m_pGenomeGaps.reset();
    layout.m_nGenomeGapsCap = 0;
    if (layout.m_align != RowAlignment::Genome || layout.m_nIntronCap <= 0) {
        return;
    }
    // On the genome the coordinates themselves, whatever the strand.
    layout.m_pGenomeGaps = SharedGaps(GapsOver(genes, 0, genes.size(), false, layout.m_nIntronCap));
    // Recording the cap lets AxisOf ignore these gaps once the layout's cap has changed.
    layout.m_nGenomeGapsCap = layout.m_nIntronCap;
}

RowAxis AxisOf(const GeneArray& genes, std::size_t g, const DiagramLayout& layout) {
    const GeneStruct& gene = genes[g];
    RowAxis axis;
    if (DrawnExons(gene).empty()) {
        return axis;
    }
    axis.complement = IsComplementGene(gene);
    axis.origin = Along(DrawnExons(gene).front().m_nStart, axis.complement);
    if (layout.m_align == RowAlignment::Genome) {
        axis.placed = true;
        axis.genomic = true;
        axis.origin = layout.m_nAlignLead;
        if (layout.m_nIntronCap > 0 && layout.m_nGenomeGapsCap == layout.m_nIntronCap) {
            axis.gaps = layout.m_pGenomeGaps;
        }
        return axis;
    }
    if (layout.m_align != RowAlignment::Row) {
        axis.placed = true;
        // A row whose codon is 100 bases in, under a lead of 300, gets an origin 200 before its
        // own start, which puts the codon 300 from the left end like the others.
        const std::int64_t codon =
            axis.origin + LeadOf(gene, layout.m_align == RowAlignment::StopCodon);
        if (layout.m_nIntronCap > 0) {
            // The row's own gaps shortened, its codon still in the column of the lead (a lead
            // taken without shortening is longer than any shortened one: the rows then start
            // further right, still lined up).
            axis.gaps = SharedGaps(GapsOver(genes, g, g + 1, axis.complement, layout.m_nIntronCap));
            axis.origin = axis.Shortened(codon) - layout.m_nAlignLead;
            return axis;
        }
        axis.origin = codon - layout.m_nAlignLead;
        return axis;
    }
    axis.placed = !gene.m_TranscriptExons.empty();
    const std::string_view group = GroupOf(gene.m_strName);
    if (group.empty()) {
        if (axis.placed && layout.m_nIntronCap > 0) {
            axis.gaps = SharedGaps(GapsOver(genes, g, g + 1, axis.complement, layout.m_nIntronCap));
        }
        return axis;
    }
    // Joining a group moves the origin to the earliest start among its rows, and makes even a row
    // with coding exons alone placed by coordinate.
    const auto take = [&](const GeneStruct& other) {
        axis.origin =
            std::min(axis.origin, Along(DrawnExons(other).front().m_nStart, axis.complement));
        axis.placed = true;
    };
    std::size_t before = 0;
    std::size_t after = 0;
    for (std::size_t i = g; i > 0 && SameGroup(genes[i - 1], group, axis.complement); --i) {
        take(genes[i - 1]);
        ++before;
    }
    for (std::size_t i = g + 1; i < genes.size() && SameGroup(genes[i], group, axis.complement);
         ++i) {
        take(genes[i]);
        ++after;
    }
    axis.grouped = before + after > 0;
    axis.groupFirst = before == 0;
    axis.groupNameLength = group.size();
    axis.groupIndex = before;
    axis.groupRows = before + after + 1;
    if (axis.placed && layout.m_nIntronCap > 0) {
        // The range covers the whole group whichever row g is, so each of its rows arrives at the
        // same gaps.
        axis.gaps = SharedGaps(
            GapsOver(genes, g - before, g + after + 1, axis.complement, layout.m_nIntronCap));
    }
    return axis;
}

std::vector<RowAxis> AxesOf(const GeneArray& genes, const DiagramLayout& layout) {
    std::vector<RowAxis> axes;
    axes.reserve(genes.size());
    while (axes.size() < genes.size()) {
        const std::size_t g = axes.size();
        axes.push_back(AxisOf(genes, g, layout));
        // Groups are consumed whole, so g is always a group's first row here; copying its axis
        // saves scanning the group again for each row and shares one gap list.
        const RowAxis first = axes.back();
        for (std::size_t k = 1; first.grouped && k < first.groupRows; ++k) {
            RowAxis& next = axes.emplace_back(first);
            next.groupFirst = false;
            next.groupIndex = k;
        }
    }
    return axes;
}

std::string RowName(const std::string& name, const RowAxis& axis) {
    if (!axis.grouped || axis.groupNameLength >= name.size()) {
        return name;
    }
    // For "ABC|T1" the first row shows "ABC T1" and later ones four blanks and "T1". The check
    // above keeps the append position within the name.
    std::string shown = axis.groupFirst ? name.substr(0, axis.groupNameLength)
                                        : std::string(axis.groupNameLength, ' ');
    shown += ' ';
    shown.append(name, axis.groupNameLength + 1);
    return shown;
}

std::int64_t DrawnSpan(const GeneArray& genes, std::size_t g, const DiagramLayout& layout) {
    return DrawnSpan(genes[g], AxisOf(genes, g, layout));
}

std::int64_t DrawnSpan(const GeneStruct& gene, const RowAxis& axis) {
    if (!axis.placed) {
        return gene.m_nFullLength;
    }
    if (axis.genomic) {
        return axis.Shortened(HighestOf(gene) + 1) - axis.origin;
    }
    // The +1 counts the last base itself. Exons 1-100 and 1101-1200 with a cap of 100 and origin 1
    // span 301 - 1 = 300. In a group the distance runs from the shared origin, not the row's own
    // start.
    return axis.Shortened(Along(DrawnExons(gene).back().m_nEnd, axis.complement) + 1) - axis.origin;
}

}  // namespace qv
