#pragma once

#include <cstdint>

namespace qv {

// Told how far a render has come, now and then (every few thousand drawing calls), so that
// a long render can show its progress and be stopped.
class RenderProgress {
public:
    virtual ~RenderProgress() = default;
    // done of total steps (ruler ticks and gene elements); false stops the render.
    virtual bool Advance(std::uint64_t done, std::uint64_t total) = 0;
};

}  // namespace qv
