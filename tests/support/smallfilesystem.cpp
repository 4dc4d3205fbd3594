/*
 * Mounts a size-limited tmpfs over a temporary folder and can fill it until writes fail. Callers
 * check IsMounted first, because without a mount Path is an ordinary folder on the real disk and
 * Fill would write there.
 */
#include "tests/support/smallfilesystem.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qv::test {

SmallFilesystem::SmallFilesystem(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        m_why = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) +
                "); run as root or with CAP_SYS_ADMIN to test a full disk";
        return;
    }
    m_mounted = true;
}

// This body runs before m_folder is destroyed, so the folder is unmounted before it is removed.
// MNT_DETACH lets that work even while files on it are open.
SmallFilesystem::~SmallFilesystem() {
    if (m_mounted) {
        ::umount2(Path().c_str(), MNT_DETACH);
    }
}

bool SmallFilesystem::Fill() {
    const int fd = ::open((Path() / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) {
        return false;
    }
    const std::vector<char> block(4096, 'f');
    bool full = false;
    // Whole blocks, then single bytes for the last part page.
    for (std::size_t size : {block.size(), std::size_t{1}}) {
        // A short write is not an error; only a failing write ends the loop. The single-byte pass
        // runs last and decides the result, and errors other than ENOSPC give false.
        while (true) {
            const ssize_t written = ::write(fd, block.data(), size);
            if (written < 0) {
                full = errno == ENOSPC;
                break;
            }
        }
    }
    ::close(fd);
    return full;
}

std::set<std::string> SmallFilesystem::Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace qv::test
