#pragma once

#include <QImage>

namespace qvtest {

// The image without its white (near-white) border; a null image when it is all white.
QImage TrimWhiteBorder(const QImage& image);

// How far two pictures of the same drawing disagree on their dark pixels (luminance below
// 128): the share of dark pixels of either image that have no dark pixel within one pixel in
// the other. The second image is scaled to the first's size first. 0 for no dark pixels.
double DarkPixelMismatch(const QImage& first, const QImage& second);

}  // namespace qvtest
