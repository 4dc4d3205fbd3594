#pragma once

#include "common/messagesink.h"

namespace qv {

// The command line's message box: each message is one line on standard error, its echo
// of the record text cut to the first 1,000 characters.
class StderrMessageSink final : public MessageSink {
public:
    void Show(std::string_view text) override;
};

}  // namespace qv
