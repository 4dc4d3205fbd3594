#include "textpane/textfile.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <QFile>
#include <QFileInfo>

#include "fileio/savefile.h"
#include "parse/parallelism.h"

namespace qv {

namespace textfile {

namespace {

// A large file is read by several threads at once, each into its own part of the buffer:
// the copies and the page faults of a fresh buffer are shared out.
constexpr qint64 kBytesPerReader = qint64{16} << 20;

// Reads size bytes from the start of file into out; the count read, short when the file
// was shortened meanwhile, or -1.
qint64 ReadStart(QFile& file, char* out, qint64 size) {
#ifndef _WIN32
    const int fd = file.handle();
    const auto readers = static_cast<qint64>(
        std::clamp<qint64>(size / kBytesPerReader, 1, static_cast<qint64>(AvailableCores())));
    if (fd >= 0 && readers > 1) {
        const qint64 part = (size + readers - 1) / readers;
        std::vector<qint64> got(static_cast<std::size_t>(readers), 0);
        {
            std::vector<std::jthread> threads;
            for (qint64 r = 0; r < readers; ++r) {
                threads.emplace_back([&, r] {
                    const qint64 from = r * part;
                    const qint64 wanted = std::min(part, size - from);
                    qint64 done = 0;
                    while (done < wanted) {
                        const ssize_t n =
                            ::pread(fd, out + from + done, static_cast<std::size_t>(wanted - done),
                                    static_cast<off_t>(from + done));
                        if (n < 0 && errno == EINTR) {
                            continue;
                        }
                        if (n <= 0) {
                            done = n < 0 ? -1 : done;
                            break;
                        }
                        done += n;
                    }
                    got[static_cast<std::size_t>(r)] = done;
                });
            }
        }
        // Whole parts, in order, up to the first short one.
        qint64 total = 0;
        for (qint64 r = 0; r < readers; ++r) {
            const qint64 n = got[static_cast<std::size_t>(r)];
            if (n < 0) {
                return -1;
            }
            total += n;
            if (n < std::min(part, size - r * part)) {
                break;
            }
        }
        // The reads went by offset: the file's own position is still at its start.
        return file.seek(total) ? total : -1;
    }
#endif
    return file.read(out, size);
}

}  // namespace

bool Read(const QString& path, FileBytes& bytes, QString& error) {
    QFile file(path);
    if (QFileInfo(path).isDir()) {
        error = QStringLiteral("It is a folder, not a file.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = file.errorString();
        return false;
    }
    // Straight into the buffer: no second copy of a file of hundreds of megabytes.
    bytes = FileBytes();
    if (const qint64 size = file.size(); size > 0) {
        bytes = FileBytes::Uninitialised(static_cast<std::size_t>(size));
        const qint64 read = ReadStart(file, bytes.Data(), size);
        if (read < 0) {
            error = file.errorString();
            return false;
        }
        bytes.Shrink(static_cast<std::size_t>(read));
    }
    // And whatever a file that grew, or a device of no known size, gives after that.
    const QByteArray rest = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    if (!rest.isEmpty()) {
        std::string all(bytes.View());
        all.append(rest.constData(), static_cast<std::size_t>(rest.size()));
        bytes = FileBytes(all);
    }
    return true;
}

bool Write(const QString& path, std::string_view bytes, QString& error) {
    return Write(path, bytes, error, nullptr);
}

bool Write(const QString& path, std::string_view bytes, QString& error, RenderProgress* progress) {
    std::string reason;
    if (!SaveBytes(QFile::encodeName(path).toStdString(), bytes, reason, progress)) {
        error = QString::fromLocal8Bit(reason.c_str());
        return false;
    }
    return true;
}

}  // namespace textfile

}  // namespace qv
