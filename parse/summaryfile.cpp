#include "parse/summaryfile.h"

#ifdef _WIN32
#include <cstdio>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qv {

SummaryFile::~SummaryFile() {
    if (m_fd >= 0) {
        Close();
    }
}

#ifdef _WIN32

// Plain stdio here: the file is emptied on opening.
bool SummaryFile::Open(const std::string& path) {
    std::FILE* file = nullptr;
    if (fopen_s(&file, path.c_str(), "wb") != 0 || file == nullptr) {
        return false;
    }
    m_file = file;
    m_fd = 0;
    return true;
}

bool SummaryFile::Append(std::string_view bytes) {
    if (!m_bFailed && std::fwrite(bytes.data(), 1, bytes.size(), static_cast<std::FILE*>(m_file)) !=
                          bytes.size()) {
        m_bFailed = true;
    }
    return !m_bFailed;
}

bool SummaryFile::Close() {
    if (std::fclose(static_cast<std::FILE*>(m_file)) != 0) {
        m_bFailed = true;
    }
    m_file = nullptr;
    m_fd = -1;
    return !m_bFailed;
}

#else

bool SummaryFile::Open(const std::string& path) {
    // Emptied at once: a run that dies part way leaves a short file, never the new
    // start of the summary followed by the old one's tail.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return m_fd >= 0;
}

bool SummaryFile::Append(std::string_view bytes) {
    while (!m_bFailed && !bytes.empty()) {
        const ssize_t done = ::write(m_fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno != EINTR) {
                m_bFailed = true;
            }
        } else {
            bytes.remove_prefix(static_cast<std::size_t>(done));
        }
    }
    return !m_bFailed;
}

bool SummaryFile::Close() {
    if (::close(m_fd) != 0) {
        m_bFailed = true;
    }
    m_fd = -1;
    return !m_bFailed;
}

#endif

}  // namespace qv
