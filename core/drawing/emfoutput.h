#pragma once

#include <cstdint>
#include <span>

namespace qv::drawing {

// Where a metafile recorder hands its bytes while it records, so that a large recording
// never sits in memory whole: the records in order as they fill a buffer, then, when the
// recording is closed, the finished header to be written over the first bytes handed out
// (which held its place).
class EmfOutput {
public:
    virtual ~EmfOutput() = default;
    // False when the bytes could not be taken; the recorder then stops handing out more.
    virtual bool Append(std::span<const std::uint8_t> bytes) = 0;
    virtual bool WriteHeader(std::span<const std::uint8_t> header) = 0;
};

}  // namespace qv::drawing
