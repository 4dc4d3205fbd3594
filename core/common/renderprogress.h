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

// One phase of a longer job (the drawing, then the writing of a file): its own steps are
// told to the whole job's progress as the share [from, to) of it, so that one bar runs
// through every phase once. Without a whole progress it lets everything run.
class ProgressShare final : public RenderProgress {
public:
    ProgressShare(RenderProgress* whole, double from, double to)
        : m_whole(whole), m_from(from), m_to(to) {}

    bool Advance(std::uint64_t done, std::uint64_t total) override {
        if (m_whole == nullptr) {
            return true;
        }
        const double part = total == 0 ? 0.0
                                       : static_cast<double>(done < total ? done : total) /
                                             static_cast<double>(total);
        const double at = m_from + (m_to - m_from) * part;
        return m_whole->Advance(static_cast<std::uint64_t>(at * kSteps), kSteps);
    }

private:
    static constexpr std::uint64_t kSteps = 1000000;
    RenderProgress* m_whole;
    double m_from;
    double m_to;
};

}  // namespace qv
