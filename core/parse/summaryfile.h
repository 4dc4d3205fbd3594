#pragma once

#include <string>
#include <string_view>

namespace qv {

// The summary file being written, in chunks with no per-line system calls, under a
// temporary name in its own folder; it takes the place of the old summary only once it is
// whole: a run that fails or dies part way leaves the
// old file as it was (a kill may leave the temporary file behind, never a short file
// under the real name). A path naming something other than a regular file (a device, a
// pipe) is written straight into.
class SummaryFile {
public:
    SummaryFile() = default;
    SummaryFile(const SummaryFile&) = delete;
    SummaryFile& operator=(const SummaryFile&) = delete;
    // Not committed: the temporary file goes.
    ~SummaryFile();

    // False when the file cannot be created (missing folder, a folder of that name, no
    // right to write there).
    bool Open(const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }
    // Appends bytes; false once any write has failed (a full disk).
    bool Append(std::string_view bytes);
    // Closes the file and puts it in place; false, with the temporary file gone and the
    // old file untouched, when that or any write failed.
    bool Commit();
    // Closes and removes the temporary file; the old file stays.
    void Discard();

private:
    int m_fd = -1;  // open while not -1
    bool m_bFailed = false;
    bool m_bDirect = false;  // written straight into m_strPath
    std::string m_strPath;   // the file to replace
    std::string m_strTemp;   // the temporary file beside it
};

}  // namespace qv
