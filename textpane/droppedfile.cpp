/*
 * Reads only the drag's URLs, so plain dragged text gives an empty string, and later files are
 * ignored.
 */
#include "textpane/droppedfile.h"

#include <QMimeData>
#include <QUrl>

namespace qv {

QString DroppedFile(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) {
        return {};
    }
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

}  // namespace qv
