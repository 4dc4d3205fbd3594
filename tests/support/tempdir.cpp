/*
 * Provides a uniquely named folder that lives as long as its object, and helpers that read and
 * write whole files without translating bytes.
 */
#include "tests/support/tempdir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace qv::test {

TempDir::TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            std::filesystem::temp_directory_path() / ("quorvel-test-" + std::to_string(random()));
        // create_directory returns false when the folder already exists, so a name in use leads to
        // another try; other errors throw.
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    // Taking an error code keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qv::test
