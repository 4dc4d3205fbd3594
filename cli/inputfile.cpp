#include "cli/inputfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <thread>
#include <vector>

#include "cli/cliarguments.h"
#include "import/annotationformat.h"
#include "import/bytesource.h"
#include "parse/inputlimit.h"
#include "parse/parallelism.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qv {

void InputFile::Release::operator()(char* bytes) const {
    std::free(bytes);
}

bool InputFile::Grow(std::size_t capacity) {
    // A large buffer in 2 MB blocks marked for huge pages: a 100 MB file then takes 50 page
    // faults to read into instead of 25,000.
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    char* block = nullptr;
#ifdef __linux__
    if (capacity >= 2 * kHugePage) {
        const std::size_t rounded = (capacity + kHugePage - 1) / kHugePage * kHugePage;
        block = static_cast<char*>(std::aligned_alloc(kHugePage, rounded));
        if (block != nullptr) {
            ::madvise(block, rounded, MADV_HUGEPAGE);  // a hint: without it reading still works
        }
    }
#endif
    if (block == nullptr) {
        block = static_cast<char*>(std::malloc(capacity == 0 ? 1 : capacity));
    }
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    std::unique_ptr<char, Release> bytes(block);
    if (m_size > 0) {
        std::memcpy(bytes.get(), m_bytes.get(), m_size);
    }
    m_bytes = std::move(bytes);
    m_capacity = capacity;
    return true;
}

#ifdef _WIN32

// Plain stdio here: the file is read into memory.
bool InputFile::Read(const std::string& path, std::uint64_t limit, std::string& error) {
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
        if (m_size + got > limit) {
            m_sizeSeen = m_size + got;
            m_bTooLarge = true;
            std::fclose(file);
            return false;
        }
        if (m_size + got > m_capacity) {
            Grow(std::max(m_capacity * 2, m_size + got));
        }
        std::memcpy(m_bytes.get() + m_size, chunk, got);
        m_size += got;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "read error";
        return false;
    }
    m_sizeSeen = m_size;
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

// Reads up to size bytes at offset into out; the count read (short at the end of the
// file), or -1.
long long ReadAt(int fd, char* out, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}

// A file this large is read by several threads at once: the copy and the page faults of
// the buffer are shared out.
constexpr std::size_t kBytesPerReader = std::size_t{16} << 20;

}  // namespace

bool InputFile::Read(const std::string& path, std::uint64_t limit, std::string& error) {
    // "-": standard input, which stays open for the process and is only read here.
    const bool standardInput = path == "-";
    const FileDescriptor opened(standardInput ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    const int fd = standardInput ? STDIN_FILENO : opened.Get();
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder";
        return false;
    }
    std::size_t capacity = std::size_t{1} << 16;
    const bool regular = S_ISREG(info.st_mode);
    if (regular && info.st_size > 0) {
        const auto size = static_cast<std::uint64_t>(info.st_size);
        if (size > limit) {
            m_sizeSeen = size;
            m_bTooLarge = true;
            return false;
        }
        m_sizeSeen = size;
        // Room for the whole file and one byte more, to see its end in the same read.
        capacity = static_cast<std::size_t>(size) + 1;
        Grow(capacity);
        const std::size_t readers = std::clamp<std::size_t>(
            static_cast<std::size_t>(size) / kBytesPerReader, 1, AvailableCores());
        const std::size_t part = (static_cast<std::size_t>(size) + readers - 1) / readers;
        std::vector<long long> got(readers, 0);
        {
            std::vector<std::jthread> threads;
            for (std::size_t r = 1; r < readers; ++r) {
                threads.emplace_back([&, r] {
                    const std::size_t from = r * part;
                    const std::size_t n = std::min(part, static_cast<std::size_t>(size) - from);
                    got[r] = ReadAt(fd, m_bytes.get() + from, n, from);
                });
            }
            got[0] = ReadAt(fd, m_bytes.get(), std::min(part, static_cast<std::size_t>(size)), 0);
        }
        // Whole parts, in order, up to the first short one (a file shortened meanwhile).
        for (std::size_t r = 0; r < readers; ++r) {
            if (got[r] < 0) {
                error = "read error";
                return false;
            }
            m_size += static_cast<std::size_t>(got[r]);
            if (static_cast<std::size_t>(got[r]) <
                std::min(part, static_cast<std::size_t>(size) - r * part)) {
                break;
            }
        }
        if (m_size < size) {
            m_sizeSeen = m_size;
            return true;
        }
    }
    // The rest: a file that grew meanwhile, a pipe or a device, until its end.
    while (true) {
        if (m_size == m_capacity) {
            if (m_size >= limit) {
                m_sizeSeen = m_size;
                m_bTooLarge = true;
                return false;
            }
            const std::uint64_t wanted =
                std::max<std::uint64_t>(capacity, std::uint64_t{m_capacity} * 2);
            // One byte over the limit tells a text over it from one just at it.
            const std::uint64_t most = limit == UINT64_MAX ? limit : limit + 1;
            Grow(static_cast<std::size_t>(std::min(wanted, most)));
        }
        // The parts above were read at their offsets; the file's own position is still 0.
        const ssize_t got = regular ? ::pread(fd, m_bytes.get() + m_size, m_capacity - m_size,
                                              static_cast<off_t>(m_size))
                                    : ::read(fd, m_bytes.get() + m_size, m_capacity - m_size);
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
        m_size += static_cast<std::size_t>(got);
        if (m_size > limit) {
            m_sizeSeen = m_size;
            m_bTooLarge = true;
            return false;
        }
    }
    m_sizeSeen = m_size;
    return true;
}

#endif

namespace {

std::string_view DisplayName(import::AnnotationFormat format) {
    switch (format) {
        case import::AnnotationFormat::Gff3:
            return "GFF3";
        case import::AnnotationFormat::Gtf:
            return "GTF";
        case import::AnnotationFormat::JgiGff2:
            return "GFF2";
        case import::AnnotationFormat::GenBank:
            return "GenBank";
        case import::AnnotationFormat::Embl:
            return "EMBL";
        case import::AnnotationFormat::Bed:
            return "BED";
    }
    return "";
}

// Why text holds no gene records, or empty when it may: its first line is a '>' header,
// or some line is. An annotation file the import reads is named as such, with the
// command that reads it.
std::optional<std::string> NoRecordsReason(std::string_view text, const std::string& inputPath) {
    std::string_view rest = text;
    if (rest.starts_with("\xEF\xBB\xBF")) {
        rest.remove_prefix(3);
    }
    const std::size_t first = rest.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || rest[first] == '>') {
        return std::nullopt;  // empty (the parser says so), or records
    }
    std::string reason = "no gene records (a '>' header line, then a CDS location)";
    constexpr std::size_t kHead = std::size_t{1} << 16;
    if (const auto format = import::DetectFormat(text.substr(0, kHead))) {
        reason += "; it looks like ";
        reason += DisplayName(*format);
        reason += ": quorvel --import ";
        reason += inputPath;
        return reason;
    }
    if (rest.find("\n>") != std::string_view::npos) {
        return std::nullopt;
    }
    return reason;
}

// The records of a gzipped file, inflated; false with error set when they cannot be.
bool Inflate(std::string_view packed, std::uint64_t limit, std::string& text, bool& tooLarge,
             std::string& error) {
    import::ByteSource source;
    source.OpenBuffer(std::string(packed));
    char chunk[1 << 16];
    while (true) {
        const std::ptrdiff_t got = source.Read(chunk, sizeof chunk);
        if (got < 0) {
            error = source.Error();
            return false;
        }
        if (got == 0) {
            return true;
        }
        text.append(chunk, static_cast<std::size_t>(got));
        if (text.size() > limit) {
            tooLarge = true;
            return false;
        }
    }
}

bool IsGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

}  // namespace

std::optional<ParseOutcome> ParseInputFile(const std::string& inputPath, CQuorvelDoc& doc,
                                           MessageSink& messages, const SummaryOutput& summary,
                                           double bytesPerInputByte,
                                           const ParseOptions* streaming) {
    const std::uint64_t limit = InputLimit(bytesPerInputByte);
    InputFile input;
    try {
        std::string error;
        if (!input.Read(inputPath, limit, error)) {
            messages.Show(input.TooLarge() ? TooLargeReason(input.SizeSeen(), limit) : error);
            return std::nullopt;
        }
        // A gzipped record file is read as the records it holds.
        std::string inflated;
        std::string_view text = input.Bytes();
        if (IsGzip(text)) {
            bool tooLarge = false;
            if (!Inflate(text, limit, inflated, tooLarge, error)) {
                messages.Show(tooLarge ? TooLargeReason(inflated.size(), limit) : error);
                return std::nullopt;
            }
            text = inflated;
        }
        if (const std::optional<std::string> reason = NoRecordsReason(text, inputPath)) {
            messages.Show(*reason);
            return ParseOutcome::Stopped;
        }
        if (!IsStreamInput(inputPath)) {
            std::error_code ec;
            // A gzipped record file's document is the records it holds: genes.txt.gz
            // has its summary beside it as genes_sum.txt.
            const std::string named = WithoutGzipSuffix(inputPath);
            const std::filesystem::path absolute = std::filesystem::absolute(named, ec);
            doc.SetPathName(ec ? named : absolute.string());
        }
        if (streaming != nullptr) {
            return RunParseChunks(doc, text, messages, *streaming);
        }
        return RunParseText(doc, text, messages, summary);
    } catch (const std::bad_alloc&) {
        // The limit is an estimate; memory can still run out (other programs took it).
        const std::uint64_t seen = std::max<std::uint64_t>(input.SizeSeen(), input.Bytes().size());
        messages.Show(TooLargeReason(seen, limit));
        return std::nullopt;
    }
}

}  // namespace qv
