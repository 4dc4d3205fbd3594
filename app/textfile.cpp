#include "app/textfile.h"

#include <algorithm>
#include <cstdint>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "export/savefilecommit.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace qv {

namespace textfile {

namespace {

// Asks for huge pages over the part of a fresh, untouched buffer that holds whole ones: a
// 100 MB file then takes some 50 page faults to read into instead of 25,000. A hint only.
void AdviseHugePages([[maybe_unused]] char* buffer, [[maybe_unused]] std::size_t size) {
#ifdef __linux__
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t last = (start + size) / kHugePage * kHugePage;
    if (last > first) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
}

}  // namespace

bool Read(const QString& path, std::string& bytes, QString& error) {
    QFile file(path);
    if (QFileInfo(path).isDir()) {
        error = QStringLiteral("It is a folder, not a file.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    // Straight into bytes: no second copy of a file of hundreds of megabytes.
    bytes.clear();
    if (const qint64 size = file.size(); size > 0) {
        bytes.reserve(static_cast<std::size_t>(size));
        AdviseHugePages(bytes.data(), bytes.capacity());
        bytes.resize(static_cast<std::size_t>(size));
        const qint64 read = file.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(std::max<qint64>(read, 0)));
    }
    // And whatever a file that grew, or a device of no known size, gives after that.
    const QByteArray rest = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    bytes.append(rest.constData(), static_cast<std::size_t>(rest.size()));
    return true;
}

bool Write(const QString& path, std::string_view bytes, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return FlushAndCommit(file, &error);
}

}  // namespace textfile

}  // namespace qv
