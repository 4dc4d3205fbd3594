#include "parse/introns.h"

#include <cstdint>
#include <string>

namespace qv {

namespace {

// The ends of the intron after exon prev, in the gene's direction, wide enough that an
// exon at the edge of the int range cannot wrap around.
struct IntronEnds {
    std::int64_t start;
    std::int64_t end;
    std::int64_t length;  // below 1 when the exons touch, overlap or are out of order
};

IntronEnds IntronBetween(const Exon& prev, const Exon& next, bool complement) {
    if (complement) {
        const std::int64_t start = std::int64_t{prev.m_nEnd} - 1;
        const std::int64_t end = std::int64_t{next.m_nStart} + 1;
        return {start, end, start - end + 1};
    }
    const std::int64_t start = std::int64_t{prev.m_nEnd} + 1;
    const std::int64_t end = std::int64_t{next.m_nStart} - 1;
    return {start, end, end - start + 1};
}

std::string BetweenMessage(const std::string& name, const char* what, int lower, int upper) {
    std::string text = name;
    text += what;
    text += " between (";
    text += std::to_string(lower);
    text += ", ";
    text += std::to_string(upper);
    text += ')';
    return text;
}

}  // namespace

bool DeriveIntrons(GeneStruct& gene, bool complement, MessageSink& messages) {
    const std::vector<Exon>& exons = gene.m_ExonList;
    const Exon& first = exons.front();
    const Exon& last = exons.back();
    const std::int64_t fullLength = complement ? std::int64_t{first.m_nStart} - last.m_nEnd + 1
                                               : std::int64_t{last.m_nEnd} - first.m_nStart + 1;

    gene.m_IntronList.clear();
    gene.m_IntronList.reserve(exons.size() - 1);
    std::int64_t codingSoFar = 0;
    bool allFit = true;
    for (std::size_t i = 0; i + 1 < exons.size(); ++i) {
        const Exon& prev = exons[i];
        const Exon& next = exons[i + 1];
        const IntronEnds intron = IntronBetween(prev, next, complement);
        if (intron.length < 1) {
            // The facing ends, the lower coordinate first when listed in the usual order.
            const int lower = complement ? next.m_nStart : prev.m_nEnd;
            const int upper = complement ? prev.m_nEnd : next.m_nStart;
            messages.Show(
                BetweenMessage(gene.m_strName, ": Null or negative intron length", lower, upper));
            return false;
        }
        codingSoFar += prev.m_nLength;
        const Intron& made = gene.m_IntronList.emplace_back(
            static_cast<int>(intron.start), static_cast<int>(intron.end),
            static_cast<int>(intron.length), static_cast<int>(codingSoFar % 3));
        // What is written must be what was computed: checked on the narrowed values.
        allFit = allFit && made.m_nStart == intron.start && made.m_nEnd == intron.end &&
                 made.m_nLength == intron.length;
    }
    // Order first: exons out of order are the likelier fault than an oversized span.
    if (static_cast<int>(fullLength) != fullLength || !allFit) {
        messages.Show(BetweenMessage(gene.m_strName, ": Full length out of range",
                                     complement ? last.m_nEnd : first.m_nStart,
                                     complement ? first.m_nStart : last.m_nEnd));
        return false;
    }
    gene.m_nFullLength = static_cast<int>(fullLength);
    return true;
}

}  // namespace qv
