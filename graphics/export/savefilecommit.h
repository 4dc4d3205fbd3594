#pragma once

#include <QSaveFile>
#include <QString>

// Finishes a QSaveFile: its buffered bytes are written out first and checked, and only then
// is it renamed over the target. commit() alone can rename a file whose last buffered bytes
// did not fit on the disk (the flush error is lost), putting an empty or cut file in place
// of the old one. False, with the temporary file removed and the reason in error (when
// given), when any write failed.
inline bool FlushAndCommit(QSaveFile& file, QString* error = nullptr) {
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}
