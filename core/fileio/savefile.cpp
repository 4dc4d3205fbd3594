#include "fileio/savefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/renderprogress.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporaryMark = ".~";  // ".NAME.~PID.XXXXXX"

bool InSystemFolder(const fs::path& path) {
    const std::string text = path.lexically_normal().string();
    return text.starts_with("/dev/") || text.starts_with("/proc/");
}

// The file a write to path lands in: each link in turn followed to its target (a link to
// a link, a relative link), the last one whether or not its target exists yet.
fs::path FollowLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) {
            break;
        }
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            break;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool ProcessIsGone(const std::string& digits) {
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const pid_t pid = static_cast<pid_t>(std::stoi(digits));
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the named temporaries that killed processes left in folder, once per folder in
// this process: ".NAME.~PID.XXXXXX" whose PID no longer runs.
void RemoveLeftovers(const fs::path& folder) {
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!cleaned.insert(folder.string()).second) {
            return;
        }
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t mark = name.rfind(kTemporaryMark);
        if (!name.starts_with('.') || mark == std::string::npos || mark == 0 ||
            name.size() < mark + 2 + 8) {
            continue;
        }
        const std::size_t dot = name.size() - 7;
        if (name[dot] != '.' || !ProcessIsGone(name.substr(mark + 2, dot - mark - 2))) {
            continue;
        }
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

std::string TemporaryName(const fs::path& target, std::mt19937& random) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name =
        "." + target.filename().string() + kTemporaryMark + std::to_string(::getpid()) + ".";
    for (int i = 0; i < 6; ++i) {
        name += kLetters[random() % (sizeof kLetters - 1)];
    }
    return (target.parent_path() / name).string();
}

bool WriteAll(int fd, std::string_view bytes, std::uint64_t offset, bool positioned, int& error) {
    while (!bytes.empty()) {
        const ssize_t done =
            positioned ? ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset))
                       : ::write(fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
        offset += static_cast<std::uint64_t>(done);
    }
    return true;
}

thread_local std::string lastSaveError;

}  // namespace

const std::string& LastSaveError() {
    return lastSaveError;
}

void ClearLastSaveError() {
    lastSaveError.clear();
}

SaveFile::~SaveFile() {
    if (m_fd >= 0 || !m_strTemp.empty()) {
        Discard();
    }
}

void SaveFile::SetError(int error) {
    if (!m_bFailed) {
        m_strError = std::strerror(error);
        lastSaveError = m_strError;
    }
    m_bFailed = true;
}

void SaveFile::Fail(int error) {
    SetError(error);
}

bool SaveFile::Open(const std::string& path) {
    lastSaveError.clear();
    m_bFailed = false;
    m_bInPlace = false;
    m_bUnnamed = false;
    m_end = 0;
    m_strError.clear();
    m_strTemp.clear();
    m_strTarget = path;
    if (path.empty()) {
        SetError(ENOENT);
        return false;
    }
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        m_strError = "is a folder";
        lastSaveError = m_strError;
        m_bFailed = true;
        return false;
    }
    // Devices, FIFOs and the process's own streams (/dev/stdout, /dev/fd/N) take the bytes
    // as they come; a name in /dev that does not exist is not made.
    if ((exists && !S_ISREG(info.st_mode)) || InSystemFolder(fs::absolute(path))) {
        m_bInPlace = true;
        // A regular file behind /dev/stdout is the shell's redirection: appended to, so
        // that ">>" and what the process wrote there before are kept.
        const int append = exists && S_ISREG(info.st_mode) ? O_APPEND : 0;
        const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | append;
        m_fd = ::open(path.c_str(), flags);
        if (m_fd < 0) {
            SetError(errno);
            return false;
        }
        return true;
    }
    const fs::path target = FollowLinks(path);
    m_strTarget = target.string();
    if (InSystemFolder(fs::absolute(target))) {
        SetError(EPERM);
        return false;
    }
    RemoveLeftovers(target.parent_path());
    // The old file's permissions, or a new file's as the process would create it.
    unsigned mode = 0;
    if (exists) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    return OpenTemporary(exists, mode);
}

bool SaveFile::OpenTemporary(bool, unsigned mode) {
    const fs::path target(m_strTarget);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
#ifdef O_TMPFILE
    // An unnamed file is linked in through /proc/self/fd: without /proc, a named one.
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    m_fd = procMounted ? ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
    if (m_fd >= 0) {
        m_bUnnamed = true;
        ::fchmod(m_fd, static_cast<mode_t>(mode));
        return true;
    }
    // Only a file system (or a kernel) without unnamed files falls back to a named one.
    if (procMounted && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        SetError(errno);
        return false;
    }
#endif
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryName(target, random);
        m_fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_strTemp = name;
            ::fchmod(m_fd, static_cast<mode_t>(mode));
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    SetError(errno);
    return false;
}

bool SaveFile::Append(std::string_view bytes) {
    if (m_fd < 0 || m_bFailed) {
        return false;
    }
    int error = 0;
    // In place, the target may be a FIFO: plain writes. Otherwise at the end, so that a
    // WriteAt before does not move where the next bytes go.
    if (!WriteAll(m_fd, bytes, m_end, !m_bInPlace, error)) {
        SetError(error);
        return false;
    }
    m_end += bytes.size();
    return true;
}

bool SaveFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (m_fd < 0 || m_bFailed) {
        return false;
    }
    if (m_bInPlace) {
        // A device or a stream takes bytes in order only.
        SetError(ESPIPE);
        return false;
    }
    int error = 0;
    if (!WriteAll(m_fd, bytes, offset, true, error)) {
        SetError(error);
        return false;
    }
    return true;
}

bool SaveFile::PutInPlace() {
    std::mt19937 random(std::random_device{}());
    if (m_bUnnamed) {
        // A new name first; where the target exists, a hidden one to swap with it.
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_strTarget.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            return true;
        }
        if (errno != EEXIST) {
            SetError(errno);
            return false;
        }
        for (int attempt = 0; attempt < 100 && m_strTemp.empty(); ++attempt) {
            const std::string name = TemporaryName(m_strTarget, random);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_strTemp = name;
            } else if (errno != EEXIST) {
                SetError(errno);
                return false;
            }
        }
        if (m_strTemp.empty()) {
            SetError(EEXIST);
            return false;
        }
    }
#ifdef RENAME_EXCHANGE
    // Swapped with the old file in one step, and the old one removed after: renaming over
    // an existing file makes some file systems write the new one out at once (0.2 to 0.4 s
    // for 400 MB), a swap does not.
    if (::renameat2(AT_FDCWD, m_strTemp.c_str(), AT_FDCWD, m_strTarget.c_str(), RENAME_EXCHANGE) ==
        0) {
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
        return true;
    }
#endif
    if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
        SetError(errno);
        return false;
    }
    m_strTemp.clear();
    return true;
}

bool SaveFile::Commit() {
    if (m_fd < 0 || m_bFailed) {
        Discard();
        return false;
    }
    // An unnamed file is linked in through its descriptor, so it closes after; a named
    // one closes first, as some file systems report a failed write only then.
    const bool unnamed = m_bUnnamed;
    if (unnamed && !PutInPlace()) {
        Discard();
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        SetError(errno);
        if (!unnamed) {
            Discard();
            return false;
        }
    }
    if (!unnamed && !m_bInPlace && !PutInPlace()) {
        Discard();
        return false;
    }
    return !m_bFailed;
}

void SaveFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_strTemp.empty()) {
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }
}

bool SaveBytes(const std::string& path, std::string_view bytes, std::string& error) {
    return SaveBytes(path, bytes, error, nullptr);
}

bool SaveBytes(const std::string& path, std::string_view bytes, std::string& error,
               RenderProgress* progress) {
    // Small enough that Cancel answers at once on a slow disk, large enough that the
    // progress costs nothing.
    constexpr std::size_t kPiece = std::size_t{4} << 20;
    SaveFile file;
    if (!file.Open(path)) {
        error = file.Error();
        return false;
    }
    for (std::size_t done = 0; done < bytes.size(); done += kPiece) {
        if (progress != nullptr && !progress->Advance(done, bytes.size())) {
            file.Discard();
            error.clear();
            return false;
        }
        if (!file.Append(bytes.substr(done, kPiece))) {
            break;
        }
    }
    if (!file.Commit()) {
        error = file.Error();
        return false;
    }
    return true;
}

}  // namespace qv
