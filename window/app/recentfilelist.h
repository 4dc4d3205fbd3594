#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The recent-file list of the File menu: up to four paths, the latest first, kept in the
// program's settings ("Recent File List", values "File1" to "File4").
class RecentFileList {
public:
    static constexpr int kSize = 4;

    // Reads the list from the settings of organisation and application "Quorvel".
    RecentFileList();

    const QStringList& Files() const { return m_files; }
    // Puts path first (moving it up if it is listed) and saves the list.
    void Add(const QString& path);
    // Drops path (a file that could not be opened) and saves the list.
    void Remove(const QString& path);

private:
    void Save() const;

    QStringList m_files;
};

}  // namespace qv
