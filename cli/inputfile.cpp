#include "cli/inputfile.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <cstdio>
#include <filesystem>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qv {

#ifdef _WIN32

InputFile::~InputFile() = default;

// Plain stdio here: the file is read into memory.
bool InputFile::Read(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder";
        return false;
    }
    std::FILE* file = nullptr;
    if (fopen_s(&file, path.c_str(), "rb") != 0 || file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        m_readBytes.append(chunk, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "read error";
        return false;
    }
    m_bytes = m_readBytes;
    return true;
}

#else

namespace {

// Closes the descriptor when reading ends, however it ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

InputFile::~InputFile() {
    if (m_pMapped != nullptr) {
        ::munmap(m_pMapped, m_mappedSize);
    }
}

bool InputFile::Read(const std::string& path, std::string& error) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder";
        return false;
    }
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
        // The whole file is read straight away: map it all now rather than page by page.
        flags |= MAP_POPULATE;
#endif
        void* mapped = ::mmap(nullptr, size, PROT_READ, flags, fd.Get(), 0);
        if (mapped != MAP_FAILED) {
            m_pMapped = mapped;
            m_mappedSize = size;
            m_bytes = std::string_view(static_cast<const char*>(mapped), size);
            return true;
        }
        // Some file systems cannot map: read the file instead.
    }
    char chunk[1 << 16];
    while (true) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = "read error";
            return false;
        }
        if (got == 0) {
            break;
        }
        m_readBytes.append(chunk, static_cast<std::size_t>(got));
    }
    m_bytes = m_readBytes;
    return true;
}

#endif

}  // namespace qv
