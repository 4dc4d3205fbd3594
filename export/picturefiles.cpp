#include "export/picturefiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include "drawing/emfoutput.h"
#include "drawing/emfpicture.h"
#include "drawing/emfrecorder.h"
#include "export/savefiledevice.h"

namespace qv {

namespace {

// The image writer's format whose name equals the extension, ignoring case: "jpg" and
// "jpeg" both name the JPEG writer.
QByteArray WriterFormatFor(const QString& extension) {
    if (extension.isEmpty()) {
        return {};
    }
    const QByteArray wanted = extension.toLower().toLatin1();
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (format.toLower() == wanted) {
            return format;
        }
    }
    return {};
}

// The records go to the file as they come; the header over the first bytes at the end.
class SaveFileEmfOutput final : public drawing::EmfOutput {
public:
    explicit SaveFileEmfOutput(SaveFileDevice& file) : m_file(file) {}
    bool Append(std::span<const std::uint8_t> bytes) override { return Write(bytes); }
    bool WriteHeader(std::span<const std::uint8_t> header) override {
        return m_file.seek(0) && Write(header);
    }

private:
    bool Write(std::span<const std::uint8_t> bytes) {
        const auto size = static_cast<qint64>(bytes.size());
        return m_file.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
    }
    SaveFileDevice& m_file;
};

}  // namespace

bool SaveEmfRecorded(const QString& path, const std::function<bool(drawing::Surface&)>& draw) {
    ClearLastSaveError();
    if (path.isEmpty()) {
        return false;
    }
    SaveFileDevice file(path);
    if (!file.OpenForWriting()) {
        return false;
    }
    SaveFileEmfOutput output(file);
    drawing::EmfRecorder recorder(output);
    const bool drawn = draw(recorder);
    if (drawn) {
        recorder.Close();
    }
    if (!drawn || recorder.Failed()) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

QString FileExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool HasRasterWriter(const QString& path) {
    return !WriterFormatFor(FileExtension(path)).isEmpty();
}

QString RasterExportPath(const QString& path, int filterIndex) {
    static const char* const kKept[] = {"png", "PNG", "jpeg", "JPEG", "jpg", "JPG", "bmp", "BMP"};
    const QString extension = FileExtension(path);
    for (const char* kept : kKept) {
        if (extension == QLatin1String(kept)) {
            return path;
        }
    }
    switch (filterIndex) {
        case 1:
            return path + QStringLiteral(".png");
        case 2:
            return path + QStringLiteral(".jpeg");
        case 3:
            return path + QStringLiteral(".bmp");
        default:
            return path;
    }
}

bool SaveEmf(const drawing::EmfPicture& picture, const QString& path) {
    if (path.isEmpty() || picture.IsEmpty()) {
        return false;
    }
    SaveFileDevice file(path);
    if (!file.OpenForWriting()) {
        return false;
    }
    const auto& bytes = picture.Bytes();
    const qint64 size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

bool SaveRaster(const QImage& image, const QString& path) {
    const QByteArray format = WriterFormatFor(FileExtension(path));
    if (format.isEmpty()) {
        return false;
    }
    SaveFileDevice file(path);
    if (!file.OpenForWriting()) {
        return false;
    }
    // The PNG encoder reports a failed write on standard error by itself, so it encodes
    // into memory (it compresses well) and the file gets the bytes after. The writer refuses
    // a null image; the file under the user's name is then untouched.
    if (format.toLower() == "png") {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, format).write(image) || file.write(encoded) != encoded.size()) {
            file.Discard();
            return false;
        }
        return file.Commit();
    }
    QImageWriter writer(&file, format);
    if (!writer.write(image)) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

}  // namespace qv
