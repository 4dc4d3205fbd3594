#include "parse/summaryfile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qv {

namespace {

#ifdef _WIN32
int CloseFd(int fd) {
    return ::_close(fd);
}
long long WriteFd(int fd, const char* bytes, std::size_t size) {
    const unsigned int part = size > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(size);
    return ::_write(fd, bytes, part);
}
#else
int CloseFd(int fd) {
    return ::close(fd);
}
long long WriteFd(int fd, const char* bytes, std::size_t size) {
    return ::write(fd, bytes, size);
}
#endif

// The file a write to path lands in: a link is followed to its target.
std::string ResolvedPath(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
        if (!ec) {
            return target.string();
        }
    }
    return path;
}

}  // namespace

SummaryFile::~SummaryFile() {
    if (m_fd >= 0) {
        Discard();
    }
}

bool SummaryFile::Open(const std::string& path) {
    m_strPath = ResolvedPath(path);
    m_bFailed = false;
    std::error_code ec;
    const std::filesystem::file_status old = std::filesystem::status(m_strPath, ec);
    const bool exists = std::filesystem::exists(old);
    if (exists && !std::filesystem::is_regular_file(old)) {
        if (std::filesystem::is_directory(old)) {
            return false;
        }
        // A device or a pipe cannot be replaced; it takes the bytes as they come.
        m_bDirect = true;
#ifdef _WIN32
        m_fd = ::_open(m_strPath.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
#else
        m_fd = ::open(m_strPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
#endif
        return m_fd >= 0;
    }
    m_bDirect = false;

    const std::filesystem::path target(m_strPath);
    const std::string base = target.filename().string();
#ifdef _WIN32
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_strTemp =
            (target.parent_path() / ("~" + base + "." + std::to_string(attempt) + ".tmp")).string();
        m_fd = ::_open(m_strTemp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                       _S_IREAD | _S_IWRITE);
    }
    return m_fd >= 0;
#else
    // Hidden, named after the file, so a leftover of a killed run is easy to place.
    std::string pattern = (target.parent_path() / ("." + base + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0) {
        return false;
    }
    m_strTemp.assign(name.data());
    // The old file's permissions, or a new file's as the process would create it.
    mode_t mode = 0;
    if (exists) {
        mode = static_cast<mode_t>(old.permissions() & std::filesystem::perms::mask);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(m_fd, mode);
    return true;
#endif
}

bool SummaryFile::Append(std::string_view bytes) {
    while (!m_bFailed && !bytes.empty()) {
        const long long done = WriteFd(m_fd, bytes.data(), bytes.size());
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

bool SummaryFile::Commit() {
    if (CloseFd(m_fd) != 0) {
        m_bFailed = true;
    }
    m_fd = -1;
    if (m_bDirect) {
        return !m_bFailed;
    }
    if (!m_bFailed) {
        // The old file goes first: renaming over it costs as much again, as the file
        // system then starts writing the new file out at once (0.2 to 0.4 s for a
        // summary of 400 MB). A run killed in between leaves no summary, never a short
        // one.
        std::remove(m_strPath.c_str());
        std::error_code ec;
        std::filesystem::rename(m_strTemp, m_strPath, ec);
        m_bFailed = static_cast<bool>(ec);
    }
    if (m_bFailed) {
        std::remove(m_strTemp.c_str());
    }
    return !m_bFailed;
}

void SummaryFile::Discard() {
    if (m_fd >= 0) {
        CloseFd(m_fd);
        m_fd = -1;
    }
    if (!m_bDirect && !m_strTemp.empty()) {
        std::remove(m_strTemp.c_str());
    }
    m_strTemp.clear();
}

}  // namespace qv
