#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "textpane/filebytes.h"

namespace qv {

class RenderProgress;

// Whole-file reads and writes of a document's bytes. A write goes to a temporary file
// that replaces the old one only once it is complete, so a failed save never destroys
// the file. On failure, error says why in words for the user.
namespace textfile {

bool Read(const QString& path, FileBytes& bytes, QString& error);
bool Write(const QString& path, std::string_view bytes, QString& error);
// The same a few megabytes at a time, telling progress how far it has come; when it answers
// false the write stops with nothing put in place and error empty.
bool Write(const QString& path, std::string_view bytes, QString& error, RenderProgress* progress);

}  // namespace textfile

}  // namespace qv
