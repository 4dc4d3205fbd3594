/*
 * Turns messages about one input file into prefixed lines on standard error, or holds them back
 * when quiet. Show, ShowAt and ShowFor shorten the text, build the line with Format and pass it to
 * Emit, which writes it or keeps it in m_lastHeld. A quiet caller has to call ReportFailure to get
 * the kept line out; otherwise it is lost with the object.
 */
#include "cli/filemessagesink.h"

#include <cstdio>
#include <utility>

#include "common/messagetext.h"

namespace qv {

FileMessageSink::FileMessageSink(std::string fileName, bool quiet, ProgressLine& progress)
    : m_fileName(std::move(fileName)), m_quiet(quiet), m_progress(progress) {}

std::string FileMessageSink::Format(std::string_view fileName, std::size_t line,
                                    std::string_view text) {
    std::string formatted = "quorvel: ";
    formatted += EscapedLine(fileName);
    if (line > 0) {
        formatted += ':';
        formatted += std::to_string(line);
    }
    formatted += ": ";
    formatted += text;
    return formatted;
}

void FileMessageSink::Show(std::string_view text) {
    ShowAt(0, text);
}

void FileMessageSink::ShowAt(std::size_t line, std::string_view text) {
    // The echo of the record's text cut to the first 1,000 characters.
    Emit(Format(m_fileName, line, ShortenedMessage(text, kMessageLineLimits)));
}

void FileMessageSink::ShowFor(std::string_view otherFile, std::string_view text) {
    Emit(Format(otherFile, 0, ShortenedMessage(text, kMessageLineLimits)));
}

void FileMessageSink::Emit(std::string formatted) {
    if (m_quiet) {
        m_lastHeld = std::move(formatted);
        return;
    }
    Write(formatted);
}

void FileMessageSink::ReportFailure() {
    if (m_quiet && !m_lastHeld.empty()) {
        Write(m_lastHeld);
        // Emptied so that a second call does not write the same message again.
        m_lastHeld.clear();
    }
}

void FileMessageSink::Write(const std::string& line) {
    // The progress line ends without a newline, so the message would be joined to it if it were
    // not erased first.
    m_progress.Clear();
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace qv
