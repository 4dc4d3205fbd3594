#pragma once

#include <span>

namespace qv {

// One row of the program's command table: the menu text (with its shortcut after a
// tab), the keys, the status bar prompt and the tooltip, and the toolbar picture.
struct CommandInfo {
    int id;
    const char* menuText;  // empty for commands with no menu item
    const char* keys;      // key sequences separated by "; " in portable form, or empty
    const char* prompt;    // status bar prompt; empty for none
    const char* tip;       // tooltip; empty for none
    const char* icon;      // resource path of the toolbar picture, or empty
};

// Every command with a menu item, a toolbar button or keys of its own.
std::span<const CommandInfo> CommandTable();
// The row of a command, or null.
const CommandInfo* FindCommand(int id);

}  // namespace qv
