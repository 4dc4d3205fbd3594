#include "cli/inputfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qv {

#ifdef _WIN32

// Plain stdio here: the file is read into memory.
bool InputFile::Read(const std::string& path, std::string& error) {
    if (path == "-") {
        return ReadOpened(_fileno(stdin), error);
    }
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
        m_bytes.append(chunk, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "read error";
        return false;
    }
    return true;
}

bool InputFile::ReadOpened(int fd, std::string& error) {
    char chunk[1 << 16];
    int got = 0;
    while ((got = _read(fd, chunk, sizeof chunk)) > 0) {
        m_bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (got < 0) {
        error = "read error";
        return false;
    }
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

bool InputFile::Read(const std::string& path, std::string& error) {
    if (path == "-") {
        // Standard input stays open for the process; it is only read here.
        return ReadOpened(STDIN_FILENO, error);
    }
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        error = std::strerror(errno);
        return false;
    }
    return ReadOpened(fd.Get(), error);
}

bool InputFile::ReadOpened(int fd, std::string& error) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder";
        return false;
    }
    // Room for the whole of a regular file (and one byte more, to see its end in the same
    // read); a file that grows meanwhile, a pipe or a device makes the buffer grow.
    std::size_t capacity = std::size_t{1} << 16;
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        capacity = static_cast<std::size_t>(info.st_size) + 1;
    }
    std::size_t used = 0;
    m_bytes.resize(capacity);
    while (true) {
        if (used == m_bytes.size()) {
            m_bytes.resize(m_bytes.size() * 2);
        }
        const ssize_t got = ::read(fd, m_bytes.data() + used, m_bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = "read error";
            m_bytes.clear();
            return false;
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    m_bytes.resize(used);
    return true;
}

#endif

std::optional<ParseOutcome> ParseInputFile(const std::string& inputPath, CQuorvelDoc& doc,
                                           MessageSink& messages, const SummaryOutput& summary) {
    InputFile input;
    std::string error;
    if (!input.Read(inputPath, error)) {
        messages.Show(error);
        return std::nullopt;
    }
    if (inputPath != "-") {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(inputPath, ec);
        doc.SetPathName(ec ? inputPath : absolute.string());
    }
    return RunParseText(doc, input.Bytes(), messages, summary);
}

}  // namespace qv
