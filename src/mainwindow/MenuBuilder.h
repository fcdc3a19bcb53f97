#pragma once

#include "toolkit/Menu.h"

namespace quenlark {

class MenuDelegate;

// Builds the context menus of the main window, a new one on every call; the caller owns it.
// Items name their action and have no target: the owner of the view that shows the menu
// answers them. Only the tab menu's items carry identifiers, which the tab validates.
class MenuBuilder {
public:
    // Shared by every menu but the tab menu; lives for the whole process.
    static MenuDelegate* menuDelegate();

    static Menu* tabMenu();
    static Menu* videoMenu();
    static Menu* channelMenu();
    static Menu* mixedMenu();
    static Menu* folderMenu();
};

} // namespace quenlark
