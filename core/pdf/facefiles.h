#pragma once

#include <memory>

#include "drawing/fonttable.h"
#include "pdf/truetypefont.h"

namespace qv::pdf {

// The installed font file of a face the text is measured with: looked for in the fonts
// folders of the freedesktop base directories (the user's, then XDG_DATA_DIRS'), a file
// whose name starts like the family's first, and taken when its family and style are the
// face's, preferring one whose advances are the table's. Found once per process; null when
// no such TrueType file is installed.
std::shared_ptr<const TrueTypeFont> FaceFile(const drawing::FaceTable& face);

}  // namespace qv::pdf
