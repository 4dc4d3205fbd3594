#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The summary file being written: created, or emptied when it exists, then written in
// chunks. An existing file's pages are written over in place and the file is cut to the
// new length at the end, which spares the system freeing the old pages and finding new
// ones; the file ends up holding exactly what was written either way.
class SummaryFile {
public:
    SummaryFile() = default;
    SummaryFile(const SummaryFile&) = delete;
    SummaryFile& operator=(const SummaryFile&) = delete;
    ~SummaryFile();

    // False when the file cannot be opened for writing (missing folder, a folder of that
    // name, no right to write).
    bool Open(const std::string& path);
    // Appends bytes; false once any write has failed (a full disk).
    bool Append(std::string_view bytes);
    // Cuts the file to what was written and closes it; false when that or any write
    // failed.
    bool Close();

private:
    int m_fd = -1;  // open while not -1
#ifdef _WIN32
    void* m_file = nullptr;
#endif
    bool m_bRewrite = false;  // a regular file: cut to length at the end
    bool m_bFailed = false;
    std::size_t m_written = 0;
};

}  // namespace qv
