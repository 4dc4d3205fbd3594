#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/messagesink.h"
#include "model/quorveldoc.h"
#include "parse/parsecommand.h"

namespace qv {

// The bytes of the command line's input file, read whole into memory: a regular file in
// one read of its size, anything else (a pipe, a device) until its end. Read, not mapped,
// so that another program shortening the file meanwhile cannot bring this one down.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False, with error saying why ("is a folder", the system's reason), when path
    // cannot be read. "-" reads standard input.
    bool Read(const std::string& path, std::string& error);

    std::string_view Bytes() const { return m_bytes; }

private:
    bool ReadOpened(int fd, std::string& error);

    std::string m_bytes;
};

// The commands' common first step: reads inputPath ("-": standard input) and parses it
// into doc as the Parse command does, the summary going where summary puts it. doc's path
// is the file's absolute path, or empty (untitled) for standard input. Empty when the
// input cannot be read; messages has then been told why.
std::optional<ParseOutcome> ParseInputFile(const std::string& inputPath, CQuorvelDoc& doc,
                                           MessageSink& messages, const SummaryOutput& summary);

}  // namespace qv
