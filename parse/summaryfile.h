#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The summary file being written: created, or emptied when it exists, then written in
// chunks with no per-line system calls.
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
    // Closes the file; false when that or any write failed.
    bool Close();

private:
    int m_fd = -1;  // open while not -1
#ifdef _WIN32
    void* m_file = nullptr;
#endif
    bool m_bFailed = false;
};

}  // namespace qv
