#pragma once

#include <QImage>

namespace qv::test {

// The image without its white (near-white) border; a null image when it is all white.
QImage TrimWhiteBorder(const QImage& image);

// How far two pictures of the same drawing disagree on their dark pixels (luminance below
// 128): the share of dark pixels of either image that have no dark pixel within one pixel in
// the other. The second image is scaled to the first's size first. 0 for no dark pixels.
double DarkPixelMismatch(const QImage& first, const QImage& second);

// The same measure per tile of `tile` x `tile` pixels: the worst tile's share, among the tiles
// with at least `minDark` dark pixels. Catches a local fault (a missing clip, a misplaced
// label) that the whole picture's share would hide.
double WorstTileDarkPixelMismatch(const QImage& first, const QImage& second, int tile,
                                  int minDark = 20);

}  // namespace qv::test
