#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Where the program's user-facing messages go. The window shows each one in a modal
// warning box captioned "Quorvel"; the command line and the tests collect them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(std::string_view text) = 0;
    // A message about one line of the user's text, counted from 1. Sinks that keep no
    // lines show it as any other message.
    virtual void ShowAt(std::size_t line, std::string_view text) {
        static_cast<void>(line);
        Show(text);
    }
};

// Keeps every message, in order.
class CollectingMessageSink final : public MessageSink {
public:
    void Show(std::string_view text) override { m_messages.emplace_back(text); }
    const std::vector<std::string>& Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

private:
    std::vector<std::string> m_messages;
};

}  // namespace qv
