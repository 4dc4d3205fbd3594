#include "app/textfile.h"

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
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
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
