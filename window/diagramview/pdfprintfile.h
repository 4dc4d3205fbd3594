#pragma once

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace qv {

// The printer is set to write a PDF file (Print to File, or no printer at all) rather than
// to print or to show a preview.
bool PrintsToPdfFile(const QPrinter& printer);

// A printer writes such a file straight over the old one from its first page. This gives
// paint a PDF writer with the printer's page layout, resolution and page ranges instead, whose
// bytes go beside the file and take its name once complete, as every save does: when paint
// answers false (stopped) or anything fails, the old file stays as it was and nothing is left
// beside it. False then.
bool PrintToPdfFile(const QPrinter& printer, const std::function<bool(QPagedPaintDevice&)>& paint);

}  // namespace qv
