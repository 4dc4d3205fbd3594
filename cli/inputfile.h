#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/messagesink.h"
#include "model/quorveldoc.h"
#include "parse/chunkedparse.h"
#include "parse/parsecommand.h"

namespace qv {

// The bytes of the command line's input file, read whole into memory: a regular file in
// reads of its size (spread over threads for a large file), anything else (a pipe, a
// device) until its end. Read, not mapped, so that another program shortening the file
// meanwhile cannot bring this one down. The buffer is not cleared before the read fills
// it.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False, with error saying why ("is a folder", the system's reason), when path
    // cannot be read; false with TooLarge() when it holds more than limit bytes.
    bool Read(const std::string& path, std::uint64_t limit, std::string& error);
    bool Read(const std::string& path, std::string& error) { return Read(path, UINT64_MAX, error); }

    std::string_view Bytes() const { return {m_bytes.get(), m_size}; }
    bool TooLarge() const { return m_bTooLarge; }
    // The file's size, or what was read of it before it went over the limit.
    std::uint64_t SizeSeen() const { return m_sizeSeen; }

private:
    bool Grow(std::size_t capacity);

    struct Release {
        void operator()(char* bytes) const;
    };
    std::unique_ptr<char, Release> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::uint64_t m_sizeSeen = 0;
    bool m_bTooLarge = false;
};

// The commands' common first step: reads inputPath ("-": standard input) and parses it
// into doc as the Parse command does, the summary going where summary puts it; with
// streaming set, in pieces on threads as it says (the summary to its file) instead. doc's
// path is the file's absolute path, or empty (untitled) for standard input. Empty when the
// input cannot be read or is larger than the memory available takes at bytesPerInputByte
// ("too large to read (N MB); ..."), or memory ran out on the way; messages has then been
// told why.
std::optional<ParseOutcome> ParseInputFile(const std::string& inputPath, CQuorvelDoc& doc,
                                           MessageSink& messages, const SummaryOutput& summary,
                                           double bytesPerInputByte,
                                           const ParseOptions* streaming = nullptr);

}  // namespace qv
