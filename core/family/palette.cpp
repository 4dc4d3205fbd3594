#include "family/palette.h"

#include <array>

namespace qv::family {

namespace {

constexpr Rgb MakeRgb(int r, int g, int b) {
    return static_cast<Rgb>(r) | (static_cast<Rgb>(g) << 8) | (static_cast<Rgb>(b) << 16);
}

// Okabe and Ito's vermillion, sky blue and yellow first, then Tol's muted set: none of them
// the colour of an exon or of an intron phase in a legend (Okabe and Ito's blue, orange and
// reddish purple), which come last.
constexpr std::array<Rgb, 14> kColours = {
    MakeRgb(213, 94, 0),    MakeRgb(86, 180, 233),  MakeRgb(240, 228, 66),  MakeRgb(51, 34, 136),
    MakeRgb(204, 102, 119), MakeRgb(221, 204, 119), MakeRgb(136, 204, 238), MakeRgb(136, 34, 85),
    MakeRgb(68, 170, 153),  MakeRgb(153, 153, 51),  MakeRgb(170, 68, 153),  MakeRgb(230, 159, 0),
    MakeRgb(0, 114, 178),   MakeRgb(204, 121, 167),
};

}  // namespace

Rgb FeatureColour(std::size_t index) {
    return kColours[index % kColours.size()];
}

}  // namespace qv::family
