#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {

struct ProcessResult {
    int exitCode;  // -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

// Runs the program in folder with the arguments (each quoted for the shell), with no
// display and no platform set, as a headless machine would; standard input from the file
// input (empty: none), both output streams captured.
ProcessResult RunQuorvel(const std::vector<std::string>& args, const std::filesystem::path& folder,
                         const std::filesystem::path& input = {});

// `quorvel --export ARGS...` the same way.
ProcessResult RunExport(const std::vector<std::string>& args, const std::filesystem::path& folder);

}  // namespace qv::test
