#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

class RenderProgress;

// The one way the program saves a file. A regular file (or a path that does not exist yet)
// is written to a temporary file in the target's folder, unnamed where the system has them,
// and only once every byte is written and the file closed does it take the target's name:
// a failure or a kill at any instant leaves under that name the old file or the complete
// new one, never a short one. Anything else (a character device, a FIFO, the terminal,
// /dev/stdout) is written in place, and a symbolic link is followed: the link stays and its
// target gets the bytes. Nothing is ever created in /dev.
//
// Where the system has no unnamed temporary files the temporary is hidden beside the
// target, named after it and this process (".NAME.~PID.XXXXXX"); a later save into that
// folder removes what a killed process left.
class SaveFile {
public:
    SaveFile() = default;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;
    // Not committed: the temporary file goes, the old file stays.
    ~SaveFile();

    // False, with Error() saying why (the system's reason, "is a folder"), when the file
    // cannot be written there.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }
    // True when the bytes go straight into the target (a device, a FIFO).
    bool InPlace() const { return m_bInPlace; }

    // Appends bytes; false once any write has failed (a full disk).
    bool Append(std::string_view bytes);
    // Writes bytes at offset (a header written last); false when written in place, as a
    // device or a stream takes its bytes in order only.
    bool WriteAt(std::uint64_t offset, std::string_view bytes);
    // The descriptor, for a library that writes through one of its own (dup it first: it
    // stays this object's; and only when not InPlace(), as such a library seeks).
    int Descriptor() const { return m_fd; }
    // Marks the file failed (a library's write through Descriptor() failed).
    void Fail(int error);

    // Closes the file and puts it in place; false, with the temporary gone and the old
    // file untouched, when that or any write failed.
    bool Commit();
    // Closes and removes the temporary file; the old file stays.
    void Discard();

    // The system's reason for the first failure ("No space left on device"), or empty.
    const std::string& Error() const { return m_strError; }
    // The file that gets the bytes: the target of a link, else the path given.
    const std::string& Target() const { return m_strTarget; }

private:
    bool OpenTemporary(bool exists, unsigned mode);
    bool PutInPlace();
    void SetError(int error);

    int m_fd = -1;  // open while not -1
    bool m_bFailed = false;
    bool m_bInPlace = false;
    bool m_bUnnamed = false;  // an O_TMPFILE file with no name yet
    std::uint64_t m_end = 0;  // where Append writes next
    std::string m_strTarget;  // the file to replace
    std::string m_strTemp;    // a named temporary beside it, while there is one
    std::string m_strError;
};

// The system's reason for the last save on this thread that failed ("No space left on
// device"), for the second line of a message; empty once a save is opened, and after
// ClearLastSaveError. For callers whose writers report only true or false.
const std::string& LastSaveError();
void ClearLastSaveError();

// Writes bytes as path in one go, as SaveFile does; false with error set on failure.
bool SaveBytes(const std::string& path, std::string_view bytes, std::string& error);
// The same a few megabytes at a time, telling progress how far it has come before each;
// when it answers false the write stops and nothing is put in place (the old file stays,
// nothing is left beside it), with error empty.
bool SaveBytes(const std::string& path, std::string_view bytes, std::string& error,
               RenderProgress* progress);

}  // namespace qv
