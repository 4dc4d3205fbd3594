#pragma once

#include <functional>

#include <QString>

class QImage;

namespace qv {

namespace drawing {
class EmfPicture;
class Surface;
}  // namespace drawing

// Writing the pictures of the last render to the user's files. Every write goes to a file
// beside the target and is renamed over it at the end, so a failure never leaves a
// half-written file under the user's name and never destroys an existing file.

// Writes the recording byte for byte. False when the file cannot be written.
bool SaveEmf(const drawing::EmfPicture& picture, const QString& path);

// Writes a metafile as it is recorded: draw makes its drawing calls on a recorder whose
// records go to the file a buffer at a time, so that the recording is never held whole; the
// header is written last, over the room kept for it. False when the file cannot be written
// or when draw answers false (stopped): the file under the user's name is then untouched.
bool SaveEmfRecorded(const QString& path, const std::function<bool(drawing::Surface&)>& draw);

// Writes the bitmap in the format that the final path's extension names, case-insensitively,
// among the image writer's formats (PNG, JPEG, BMP and whatever else it lists). False when
// no encoder matches the extension (or there is none) or the write fails.
bool SaveRaster(const QImage& image, const QString& path);

// Whether the image writer has a format whose name equals the path's extension, ignoring
// case.
bool HasRasterWriter(const QString& path);

// The text after the last dot of the path's file name, without the dot; empty without a dot.
QString FileExtension(const QString& path);

// The name a raster export writes to: the path as chosen when its extension is exactly (with
// case) "png", "PNG", "jpeg", "JPEG", "jpg", "JPG", "bmp" or "BMP"; otherwise the path with
// ".png", ".jpeg" or ".bmp" appended for the file dialog's filter index 1, 2 or 3, and
// unchanged for any other index.
QString RasterExportPath(const QString& path, int filterIndex);

}  // namespace qv
