#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qv::test {

// Folders and programs the test run passes in through the environment.
inline std::filesystem::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}
inline std::filesystem::path DataDir() {
    return EnvPath("QUORVEL_TEST_DATA");
}
inline std::filesystem::path ExamplesDir() {
    return EnvPath("QUORVEL_EXAMPLES");
}
inline std::filesystem::path QuorvelExe() {
    return EnvPath("QUORVEL_EXE");
}

}  // namespace qv::test
