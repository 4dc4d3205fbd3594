/*
 * Shortens each message and writes it by its length, so a '%' in it has no special meaning.
 */
#include "cli/stderrmessagesink.h"

#include <cstdio>
#include <string>

#include "common/messagetext.h"

namespace qv {

void StderrMessageSink::Show(std::string_view text) {
    const std::string line = ShortenedMessage(text, kMessageLineLimits);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace qv
