#pragma once

#include "common/messagesink.h"

namespace qv {

// The command line's message box: each message is one line on standard error.
class StderrMessageSink final : public MessageSink {
public:
    void Show(std::string_view text) override;
};

}  // namespace qv
