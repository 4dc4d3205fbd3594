/*
 * Keeps recent paths as a list without duplicates, newest first, and mirrors it in numbered
 * settings values. The constructor reads those values once; Add and Remove change the list in
 * memory and then rewrite the slots through Save.
 */
#include "app/recentfilelist.h"

#include <QFileInfo>
#include <QSettings>

namespace qv {

namespace {

const char* const kGroup = "Recent File List";

QString Key(int number) {
    return QStringLiteral("File%1").arg(number);
}

// Paths compare by their absolute form, so "a.txt" and "./a.txt" are one entry.
QString Normalised(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

RecentFileList::RecentFileList() {
    QSettings settings("Quorvel", "Quorvel");
    settings.beginGroup(kGroup);
    for (int number = 1; number <= kSize; ++number) {
        const QString path = settings.value(Key(number)).toString();
        if (!path.isEmpty() && !m_files.contains(path)) {
            m_files.append(path);
        }
    }
}

void RecentFileList::Add(const QString& path) {
    const QString entry = Normalised(path);
    m_files.removeAll(entry);
    // Putting a new path before four others makes five, so the loop below drops the oldest.
    m_files.prepend(entry);
    while (m_files.size() > kSize) {
        m_files.removeLast();
    }
    Save();
}

void RecentFileList::Remove(const QString& path) {
    if (m_files.removeAll(Normalised(path)) > 0) {
        Save();
    }
}

void RecentFileList::Save() const {
    QSettings settings("Quorvel", "Quorvel");
    settings.beginGroup(kGroup);
    for (int number = 1; number <= kSize; ++number) {
        if (number <= m_files.size()) {
            settings.setValue(Key(number), m_files[number - 1]);
        } else {
            // Slots past the end are cleared, or dropped paths would return at the next start:
            // with two files left, File3 and File4 go.
            settings.remove(Key(number));
        }
    }
}

}  // namespace qv
