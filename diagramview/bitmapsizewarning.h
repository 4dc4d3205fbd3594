#pragma once

#include <cstdint>
#include <optional>

#include <QString>

namespace qv {

// Common image programs refuse pictures past these by default: ImageMagick's policy allows
// 16,384 pixels a side, Pillow stops at twice its 89,478,485-pixel bomb guard.
constexpr std::int64_t kImageMagickSidePixels = 16384;
constexpr std::int64_t kPillowPixels = 178956970;

// The question to ask before writing a bitmap of width x height pixels that such programs
// would refuse; nothing for one they open.
std::optional<QString> LargeBitmapWarning(std::int64_t width, std::int64_t height);

}  // namespace qv
