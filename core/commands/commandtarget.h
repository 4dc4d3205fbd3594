#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qv {

// The state a command's update rule sets: enabled, and a check mark where it has one.
struct CommandUI {
    std::optional<bool> enabled;  // unset: enabled exactly when a handler is on the route
    std::optional<bool> checked;  // unset: the rule left the check mark as it was

    void Enable(bool on = true) { enabled = on; }
    void SetCheck(bool on = true) { checked = on; }
    bool IsEnabled() const { return enabled.value_or(false); }
};

// Something on the command route (a pane, the document, the frame, the application)
// with its own handlers and update rules, registered per command id.
class CommandTarget {
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(CommandUI&)>;

    virtual ~CommandTarget() = default;

    void OnCommand(int id, Handler handler) { m_handlers[id] = std::move(handler); }
    void OnUpdate(int id, UpdateRule rule) { m_rules[id] = std::move(rule); }

    bool HasHandler(int id) const { return m_handlers.contains(id); }
    const Handler* FindHandler(int id) const;
    const UpdateRule* FindUpdateRule(int id) const;

private:
    std::unordered_map<int, Handler> m_handlers;
    std::unordered_map<int, UpdateRule> m_rules;
};

// Offers a command to each target of a route in order, as the framework does: the
// first target with a handler runs it. The first target with an update rule for a
// command sets its state; where no rule sets the enabled state, the command is enabled
// exactly when some target on the route has a handler for it. Update always returns
// a CommandUI whose enabled state is set.
class CommandRouter {
public:
    // Returns true when a handler ran.
    static bool Execute(const std::vector<const CommandTarget*>& route, int id);
    static CommandUI Update(const std::vector<const CommandTarget*>& route, int id);
};

}  // namespace qv
