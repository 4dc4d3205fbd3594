/*
 * Resolves a command id against a route of targets, front to back. Each target looks the id up in
 * its own maps and returns a pointer to the stored function, or null when none is registered. The
 * router uses the first one it finds.
 */
#include "commands/commandtarget.h"

namespace qv {

const CommandTarget::Handler* CommandTarget::FindHandler(int id) const {
    auto it = m_handlers.find(id);
    return it == m_handlers.end() ? nullptr : &it->second;
}

const CommandTarget::UpdateRule* CommandTarget::FindUpdateRule(int id) const {
    auto it = m_rules.find(id);
    return it == m_rules.end() ? nullptr : &it->second;
}

bool CommandRouter::Execute(const std::vector<const CommandTarget*>& route, int id) {
    for (const CommandTarget* target : route) {
        if (target == nullptr) {
            continue;
        }
        if (const auto* handler = target->FindHandler(id)) {
            // A copy: the handler may change the route (switch panes) while it runs.
            const CommandTarget::Handler run = *handler;
            run();
            return true;
        }
    }
    return false;
}

CommandUI CommandRouter::Update(const std::vector<const CommandTarget*>& route, int id) {
    CommandUI ui;
    for (const CommandTarget* target : route) {
        if (target != nullptr) {
            if (const auto* rule = target->FindUpdateRule(id)) {
                (*rule)(ui);
                break;
            }
        }
    }
    // A rule that calls only SetCheck leaves enabled unset, so this fallback still applies. It
    // searches the whole route, targets ahead of the one whose rule ran included.
    if (!ui.enabled.has_value()) {
        bool handled = false;
        for (const CommandTarget* target : route) {
            handled = handled || (target != nullptr && target->HasHandler(id));
        }
        ui.Enable(handled);
    }
    return ui;
}

}  // namespace qv
