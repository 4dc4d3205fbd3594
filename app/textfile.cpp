#include "app/textfile.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "export/savefilecommit.h"

namespace qv {

namespace textfile {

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
