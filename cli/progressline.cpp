/*
 * Draws one status line on a terminal and erases it again. Update sets the step and Advance its
 * percentage; both ask Due, so nothing appears before kDelay has passed. Write redraws the whole
 * line and records the time and percentage that later calls compare against.
 */
#include "cli/progressline.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "common/messagetext.h"

namespace qv {

namespace {

constexpr auto kDelay = std::chrono::milliseconds(500);
constexpr auto kRewriteInterval = std::chrono::milliseconds(100);
// Back to the line's start, and the rest of the line erased.
constexpr const char* kEraseLine = "\r\033[K";

}  // namespace

// m_clock is declared before m_start, so it is already set when it is called for the start time.
ProgressLine::ProgressLine(std::FILE* out, bool shown, std::string what, Clock clock)
    : m_out(out),
      m_shown(shown),
      m_what(std::move(what)),
      m_clock(std::move(clock)),
      m_start(m_clock()) {}

ProgressLine::~ProgressLine() {
    Clear();
}

bool ProgressLine::StderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

bool ProgressLine::Due() const {
    return m_shown && m_clock() - m_start >= kDelay;
}

void ProgressLine::Write(int percent) {
    std::fputs(kEraseLine, m_out);
    std::fprintf(m_out, "quorvel: %s", EscapedLine(m_what).c_str());
    if (percent >= 0) {
        std::fprintf(m_out, " %d%%", percent);
    }
    // Without a newline the text could stay in the buffer, so it is flushed.
    std::fflush(m_out);
    m_onScreen = true;
    m_percent = percent;
    m_lastWritten = m_clock();
}

void ProgressLine::Update(std::string_view what) {
    m_what.assign(what);
    // Forgets the old step's percentage, so the next Advance that is due writes even an equal
    // number, and with it a step the interval kept back here.
    m_percent = -1;
    if (Due() && (!m_onScreen || m_clock() - m_lastWritten >= kRewriteInterval)) {
        Write(-1);
    }
}

bool ProgressLine::Advance(std::uint64_t done, std::uint64_t total) {
    if (total == 0 || !Due()) {
        return true;
    }
    // Capped and rounded down: 42 of 120 gives 35, 130 of 120 gives 100.
    const int percent = static_cast<int>(std::min(done, total) * 100 / total);
    if (percent != m_percent) {
        Write(percent);
    }
    return true;
}

void ProgressLine::Clear() {
    if (m_onScreen) {
        std::fputs(kEraseLine, m_out);
        std::fflush(m_out);
        m_onScreen = false;
        m_percent = -1;
    }
}

}  // namespace qv
