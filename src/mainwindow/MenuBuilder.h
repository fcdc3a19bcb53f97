#pragma once

#include "toolkit/Menu.h"

namespace quenlark {

// Builds the context menus. Items name their action and have no target: the outline that shows
// the menu handles them. The caller owns the menu.
class MenuBuilder {
public:
    static Menu* mixedMenu();
    static Menu* folderMenu();
    static Menu* channelMenu();
};

} // namespace quenlark
