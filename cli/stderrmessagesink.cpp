#include "cli/stderrmessagesink.h"

#include <cstdio>

namespace qv {

void StderrMessageSink::Show(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace qv
