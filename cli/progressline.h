#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "common/renderprogress.h"

namespace qv {

// The progress of a long step of the command line as one line on standard error, written
// over itself ("quorvel: drawing 42%"): only when standard error is a terminal, so that
// pipes and logs get the messages alone, and only once the step has taken half a second.
class ProgressLine final : public RenderProgress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    ProgressLine(std::FILE* out, bool shown, std::string what,
                 Clock clock = &std::chrono::steady_clock::now);
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Standard error is a terminal.
    static bool StderrIsTerminal();

    bool Advance(std::uint64_t done, std::uint64_t total) override;
    // Takes the line away again, if it was written.
    void Clear();

private:
    std::FILE* m_out;
    bool m_shown;
    std::string m_what;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_start;
    int m_percent = -1;  // last written; -1 while nothing is on the line
};

}  // namespace qv
