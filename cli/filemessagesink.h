#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/progressline.h"
#include "common/messagesink.h"

namespace qv {

// The messages about one input file, each a line on standard error in the form scripts
// read: "quorvel: FILE:LINE: text" when the message names a line of FILE, else
// "quorvel: FILE: text". FILE is the name as given ("-" for standard input).
// Quiet, the messages are held back and only the last (the one that says why the file
// failed) is written, by ReportFailure.
class FileMessageSink final : public MessageSink {
public:
    FileMessageSink(std::string fileName, bool quiet, ProgressLine& progress);

    void Show(std::string_view text) override;
    void ShowAt(std::size_t line, std::string_view text) override;

    // A message about another file the input gave rise to (a picture not saved).
    void ShowFor(std::string_view otherFile, std::string_view text);

    // Quiet: writes the last message held back, if any. Otherwise nothing: every message
    // is out already.
    void ReportFailure();

    // The line as written, without its newline.
    static std::string Format(std::string_view fileName, std::size_t line, std::string_view text);

private:
    void Emit(std::string formatted);
    void Write(const std::string& line);

    std::string m_fileName;
    bool m_quiet;
    ProgressLine& m_progress;
    std::string m_lastHeld;
};

}  // namespace qv
