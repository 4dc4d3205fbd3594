#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include <QImage>

namespace qv::test {

// A metafile converted to PNG by a reader we did not write: LibreOffice Draw, headless.
struct ForeignConversion {
    QImage image;         // null when the conversion failed
    std::string failure;  // why, when it failed
};

// Converts `emf` with soffice into `work`/out, with its own profile and home in `work`, so that
// runs never share LibreOffice's state; waits at most 180 s.
ForeignConversion ConvertWithLibreOffice(const std::filesystem::path& emf,
                                         const std::filesystem::path& work);

// Copies each (file, name) into the folder QUORVEL_KEEP_EMF_IMAGES names, when it is set, for
// looking at the pictures of a run; missing files are skipped.
void KeepForInspection(std::initializer_list<std::pair<std::filesystem::path, const char*>> files);

}  // namespace qv::test
