/*
 * Measures how far two pictures differ by their dark pixels, tolerating shifts of one pixel. Each
 * image becomes a mask of dark pixels, Count looks up every dark pixel of one mask around the same
 * place in the other, and Share turns the tally into a fraction. The whole-picture and per-tile
 * measures differ only in the boxes they count. TrimWhiteBorder stands apart and uses its own,
 * much lighter threshold.
 */
#include "tests/support/imagecompare.h"

#include <algorithm>
#include <vector>

namespace qv::test {

namespace {

// The weights add up to 1000, so white stays 255. Pure red gives 76 and counts as dark below 128,
// while pure green gives 149 and does not.
int Luminance(QRgb rgb) {
    return (qRed(rgb) * 299 + qGreen(rgb) * 587 + qBlue(rgb) * 114) / 1000;
}

std::vector<bool> DarkMask(const QImage& image) {
    std::vector<bool> mask(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            mask[static_cast<std::size_t>(y) * image.width() + x] =
                Luminance(image.pixel(x, y)) < 128;
        }
    }
    return mask;
}

// Looks at the pixel and its eight neighbours; those outside the image are skipped, so edge pixels
// have fewer chances to match.
bool DarkNear(const std::vector<bool>& mask, int width, int height, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                mask[static_cast<std::size_t>(ny) * width + nx]) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

QImage TrimWhiteBorder(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The box starts inside out so that the first non-white pixel sets all four sides; right stays
    // -1 if there is none.
    int left = rgb.width(), top = rgb.height(), right = -1, bottom = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            if (qRed(p) < 245 || qGreen(p) < 245 || qBlue(p) < 245) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return QImage();
    }
    // Both ends are inclusive, hence the + 1: columns 3 to 10 make a width of 8.
    return rgb.copy(left, top, right - left + 1, bottom - top + 1);
}

namespace {

QImage SameSize(const QImage& first, const QImage& second) {
    return second.size() == first.size()
               ? second.convertToFormat(QImage::Format_RGB32)
               : second.scaled(first.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
}

struct Tally {
    long long dark = 0;
    long long unmatched = 0;
};

// Dark pixels and unmatched dark pixels of both images within one box.
Tally Count(const std::vector<bool>& darkA, const std::vector<bool>& darkB, int w, int h, int x0,
            int y0, int x1, int y1) {
    // A pixel dark in both images is counted twice, once from each side. Neighbours are sought in
    // the whole mask, not just the box, so a line that shifts by one pixel across a tile border
    // still matches.
    Tally tally;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (darkA[i]) {
                ++tally.dark;
                tally.unmatched += DarkNear(darkB, w, h, x, y) ? 0 : 1;
            }
            if (darkB[i]) {
                ++tally.dark;
                tally.unmatched += DarkNear(darkA, w, h, x, y) ? 0 : 1;
            }
        }
    }
    return tally;
}

// Two blank boxes agree, and this avoids dividing by zero.
double Share(const Tally& tally) {
    return tally.dark == 0 ? 0.0
                           : static_cast<double>(tally.unmatched) / static_cast<double>(tally.dark);
}

}  // namespace

double DarkPixelMismatch(const QImage& first, const QImage& second) {
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = SameSize(a, second);
    return Share(
        Count(DarkMask(a), DarkMask(b), a.width(), a.height(), 0, 0, a.width(), a.height()));
}

double WorstTileDarkPixelMismatch(const QImage& first, const QImage& second, int tile,
                                  int minDark) {
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = SameSize(a, second);
    const std::vector<bool> darkA = DarkMask(a);
    const std::vector<bool> darkB = DarkMask(b);
    double worst = 0.0;
    // Tiles at the right and bottom edges may be smaller: a width of 50 with tile 24 gives columns
    // 0-23, 24-47 and 48-49. The tile size must be positive or the loops would not advance.
    for (int y = 0; y < a.height(); y += tile) {
        for (int x = 0; x < a.width(); x += tile) {
            const Tally tally =
                Count(darkA, darkB, a.width(), a.height(), x, y, std::min(x + tile, a.width()),
                      std::min(y + tile, a.height()));
            // Nearly empty tiles are left out, as a few stray pixels would give them a large
            // share. The count covers both images, so ten pixels dark in both already make 20.
            if (tally.dark >= minDark) {
                worst = std::max(worst, Share(tally));
            }
        }
    }
    return worst;
}

}  // namespace qv::test
