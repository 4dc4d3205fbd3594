/*
 * Lets a writer that knows only QIODevice put its bytes into a SaveFile. OpenForWriting opens the
 * file before the device, writeData passes bytes on at the device's position, or appends them when
 * the file is in place, and Commit closes the device before it commits the file. The destructor
 * calls Discard, so the owner must call Commit.
 */
#include "export/savefiledevice.h"

#include <string_view>

#include <QFile>

#include <unistd.h>

namespace qv {

SaveFileDevice::~SaveFileDevice() {
    Discard();
}

bool SaveFileDevice::OpenForWriting() {
    if (!m_file.Open(QFile::encodeName(m_path).toStdString())) {
        setErrorString(ErrorText());
        return false;
    }
    // Unbuffered keeps Qt from reading ahead, so a read back goes through readData to the
    // descriptor.
    return QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

bool SaveFileDevice::Commit() {
    if (!isOpen()) {
        return false;
    }
    QIODevice::close();
    if (!m_file.Commit()) {
        setErrorString(ErrorText());
        return false;
    }
    return true;
}

void SaveFileDevice::Discard() {
    if (isOpen()) {
        QIODevice::close();
    }
    m_file.Discard();
}

qint64 SaveFileDevice::readData(char* data, qint64 maxSize) {
    // Some writers read back what they wrote (a TIFF's directory).
    if (m_file.InPlace() || maxSize <= 0) {
        return -1;
    }
    const ssize_t got = ::pread(m_file.Descriptor(), data, static_cast<std::size_t>(maxSize),
                                static_cast<off_t>(pos()));
    return got < 0 ? -1 : got;
}

qint64 SaveFileDevice::writeData(const char* data, qint64 size) {
    const std::string_view bytes(data, static_cast<std::size_t>(size));
    const bool written = m_file.InPlace()
                             ? m_file.Append(bytes)
                             : m_file.WriteAt(static_cast<std::uint64_t>(pos()), bytes);
    if (!written) {
        setErrorString(ErrorText());
        return -1;
    }
    // Rewriting earlier bytes must not shrink the size: 10 bytes at position 0 after 500 written
    // leave 500.
    m_size = std::max(m_size, pos() + size);
    return size;
}

}  // namespace qv
