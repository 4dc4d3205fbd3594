#include "qtdrawing/canvasimage.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace qv::drawing {

namespace {

// Images from this size on get their own huge-page aligned block.
constexpr std::int64_t kLargeImageBytes = std::int64_t{4} << 20;
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

void FreeBlock(void* block) {
    std::free(block);
}

}  // namespace

QImage NewCanvasImage(Size pixels) {
    if (pixels.cx <= 0 || pixels.cy <= 0) {
        return QImage();
    }
    const std::int64_t bytesPerLine = std::int64_t{pixels.cx} * 4;
    const std::int64_t bytes = bytesPerLine * pixels.cy;
#if defined(__linux__)
    if (bytes >= kLargeImageBytes) {
        // Whole huge pages, so that the tail can be one too.
        const std::size_t size = (static_cast<std::size_t>(bytes) + kHugePageBytes - 1) /
                                 kHugePageBytes * kHugePageBytes;
        void* block = nullptr;
        if (posix_memalign(&block, kHugePageBytes, size) == 0) {
            madvise(block, size, MADV_HUGEPAGE);  // a hint: without it the image still works
            QImage image(static_cast<uchar*>(block), pixels.cx, pixels.cy,
                         static_cast<qsizetype>(bytesPerLine), QImage::Format_RGB32, &FreeBlock,
                         block);
            if (image.isNull()) {
                std::free(block);
            }
            return image;
        }
        return QImage();
    }
#endif
    return QImage(pixels.cx, pixels.cy, QImage::Format_RGB32);
}

}  // namespace qv::drawing
