#pragma once
// The commands of the main menu and toolbar: each id with its menu text (the text after a tab
// names the key), its toolbar tip and the menu it sits in. The frame builds its QActions and
// menus from this table, so the table is the one list of what the main window offers.
#include <vector>

struct CommandSpec {
    int id;
    const char* text;  // menu text; "" for toolbar-only commands
    const char* tip;   // tool tip of a toolbar button; "" when the command has no button
};

// Every command, in no particular order; each id once.
const std::vector<CommandSpec>& commandTable();
const CommandSpec* findCommand(int id);

// One entry of a menu: a command, a separator (id 0, no submenu) or a popup.
struct MenuEntry {
    int id = 0;
    const char* popupText = nullptr;  // set for a popup
    std::vector<MenuEntry> popup;
};

struct MenuSpec {
    const char* title;
    std::vector<MenuEntry> entries;
};

// The menu bar, menu by menu. The recent files are placed where the File menu has id
// FileMruFirst.
const std::vector<MenuSpec>& menuBarLayout();

// The key of a menu text ("&Open...\tCtrl+O" gives "Ctrl+O"); empty when there is none.
const char* menuTextKey(const char* text);
