#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "textpane/filebytes.h"

namespace qv {

// Whole-file reads and writes of a document's bytes. A write goes to a temporary file
// that replaces the old one only once it is complete, so a failed save never destroys
// the file. On failure, error says why in words for the user.
namespace textfile {

bool Read(const QString& path, FileBytes& bytes, QString& error);
bool Write(const QString& path, std::string_view bytes, QString& error);

}  // namespace textfile

}  // namespace qv
