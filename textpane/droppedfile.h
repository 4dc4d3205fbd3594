#pragma once

#include <QString>

class QMimeData;

namespace qv {

// The first local file that a drag carries, or an empty string: a dropped file opens as the
// document, wherever in the window it lands.
QString DroppedFile(const QMimeData* mime);

}  // namespace qv
