#include "cli/progressline.h"

#include <unistd.h>

#include <utility>

namespace qv {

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

bool ProgressLine::Advance(std::uint64_t done, std::uint64_t total) {
    if (!m_shown || total == 0) {
        return true;
    }
    const int percent = static_cast<int>(std::min<std::uint64_t>(done, total) * 100 / total);
    if (percent == m_percent || m_clock() - m_start < std::chrono::milliseconds(500)) {
        return true;
    }
    m_percent = percent;
    std::fprintf(m_out, "\rquorvel: %s %d%%", m_what.c_str(), percent);
    std::fflush(m_out);
    return true;
}

void ProgressLine::Clear() {
    if (m_percent >= 0) {
        std::fputs("\r\033[K", m_out);
        std::fflush(m_out);
        m_percent = -1;
    }
}

}  // namespace qv
