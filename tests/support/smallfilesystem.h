#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/tempdir.h"

namespace qv::test {

// A small file system of its own (a tmpfs mounted on a fresh temporary folder), so that a
// test can fill it and see what a full disk does to a write. Mounting needs the right to
// mount; where the test runs without it, IsMounted() is false and Why() says why, for the
// test's skip message.
class SmallFilesystem {
public:
    explicit SmallFilesystem(std::size_t bytes);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool IsMounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    const std::filesystem::path& Path() const { return m_folder.Path(); }
    std::filesystem::path operator/(const std::string& name) const { return m_folder / name; }

    // Fills the free space with a file named `filler`, so that nothing more can be written.
    // False when the space did not run out.
    bool Fill();
    // The names in the folder, for checking that a failed write left nothing behind.
    std::set<std::string> Names() const;

private:
    TempDir m_folder;
    bool m_mounted = false;
    std::string m_why;
};

}  // namespace qv::test
