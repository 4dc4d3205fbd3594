#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "common/renderprogress.h"

namespace qv {

// How far the command line has come, as one line on standard error written over itself:
// the step ("quorvel: [3/120] genes.txt", "quorvel: genes.txt: drawing") and, in a render,
// its share done ("... drawing 42%"). Only when standard error is a terminal, so that pipes
// and logs get the messages alone, and only once the run has taken half a second.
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

    // The next step: written at once if the line is due, while the line shows at most ten
    // times a second (a run of many small files would flood the terminal).
    void Update(std::string_view what);
    // The render's share done, written when the percentage changes.
    bool Advance(std::uint64_t done, std::uint64_t total) override;
    // Takes the line away again, if it was written (before a message, and at the end).
    void Clear();

private:
    bool Due() const;
    void Write(int percent);

    std::FILE* m_out;
    bool m_shown;
    std::string m_what;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastWritten;
    bool m_onScreen = false;
    int m_percent = -1;  // last written for this step; -1 when none
};

}  // namespace qv
