// A feature file in, placed on a forward and a complement gene: the first byte picks the
// reader (or detection) and the coordinates. Every piece a reader's hit becomes lies inside
// its exon, in transcription order, with its record positions inside the exon's span.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "family/familypanel.h"
#include "family/featuretable.h"

namespace {

using namespace qv;
using namespace qv::family;

// Aborts rather than using assert, which a build with NDEBUG would drop; the fuzzer takes the
// abort as a crash and keeps the input.
void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Lengths count both ends, and complement exons have their start above their end: 400 to 300 is
// 101 bases. The first forward exon's 10 bases are three codons and one base over, so the fourth
// codon is split between two exons.
GeneArray Genes() {
    GeneStruct forward;
    forward.m_strName = "fwd";
    forward.m_ExonList = {Exon(1, 10, 10), Exon(21, 40, 20), Exon(100, 399, 300)};
    GeneStruct reverse;
    reverse.m_strName = "g|rev";
    reverse.m_ExonList = {Exon(400, 300, 101), Exon(150, 100, 51)};
    return {forward, reverse};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t selector = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    FeatureTable table;
    switch (selector % 5) {
        case 0:
            table = ReadHmmerDomains(text);
            break;
        case 1:
            table = ReadInterProScan(text);
            break;
        case 2:
            table = ReadMemeXml(text);
            break;
        case 3:
            table = ReadPlainFeatures(text);
            break;
        default:
            table = ReadFeatures(text);
    }
    for (const FeatureHit& hit : table.hits) {
        Check(hit.start >= 1 && hit.start <= hit.end);
    }
    FamilyOptions options;
    // The quotient by 5 varies apart from the reader choice: selector 131 gives reader case 1,
    // coordinate value 26 % 3 = 2 and, with its high bit set, the E-value limit.
    options.coords = static_cast<FeatureCoords>((selector / 5) % 3);
    if ((selector & 0x80) != 0) {
        options.maxEvalue = 1e-5;
    }
    GeneArray genes = Genes();
    std::vector<FamilyMessage> messages;
    const FamilyPanel panel = BuildFamilyPanel(genes, std::nullopt, "", {{"f", table}},
                                               "fwd_alias fwd\n", "m", options, messages);
    // The loop below indexes features by gene row, so the two sizes must agree first.
    Check(panel.features.size() == genes.size());
    for (std::size_t row = 0; row < genes.size(); ++row) {
        const GeneStruct& gene = genes[row];
        for (const DrawnFeature& feature : panel.features[row]) {
            Check(feature.legendEntry < panel.legend.size());
            Check(!feature.placement.pieces.empty());
            Check(feature.placement.aaStart <= feature.placement.aaEnd);
            // The lowest exon index the next piece may have. After a piece in exon 0 it is 1, so a
            // second piece in the same exon fails as surely as one out of order.
            std::size_t previous = 0;
            for (const FeaturePiece& piece : feature.placement.pieces) {
                Check(piece.exon < gene.m_ExonList.size() && piece.exon >= previous);
                previous = piece.exon + 1;
                const Exon& exon = gene.m_ExonList[piece.exon];
                // toOffset is inclusive: an exon of 10 bases takes offsets 0 to 9.
                Check(piece.fromOffset >= 0 && piece.fromOffset <= piece.toOffset &&
                      piece.toOffset < exon.m_nLength);
                // Record positions ascend on both strands, so the complement exon 400 to 300 is
                // compared as 300 to 400.
                const std::int64_t low = std::min(exon.m_nStart, exon.m_nEnd);
                const std::int64_t high = std::max(exon.m_nStart, exon.m_nEnd);
                Check(piece.recordStart >= low && piece.recordEnd <= high &&
                      piece.recordStart <= piece.recordEnd);
            }
        }
    }
    return 0;
}
