#pragma once

#include <QIODevice>
#include <QString>

#include "fileio/savefile.h"

namespace qv {

// A SaveFile for Qt's writers (the image writers, the PDF writer): the same guarantee,
// through a QIODevice. Open it, hand it to the writer, then Commit.
class SaveFileDevice final : public QIODevice {
public:
    explicit SaveFileDevice(const QString& path) : m_path(path) {}
    ~SaveFileDevice() override;

    // Opens for writing; false, with ErrorText() saying why, when the file cannot be made.
    bool OpenForWriting();
    // Puts the file in place once everything is written; false (nothing changed under
    // the name) when a write or that failed.
    bool Commit();
    void Discard();
    // The system's reason for the failure, or empty.
    QString ErrorText() const { return QString::fromLocal8Bit(m_file.Error().c_str()); }

    bool isSequential() const override { return m_file.InPlace(); }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QString m_path;
    SaveFile m_file;
    qint64 m_size = 0;
};

}  // namespace qv
