#pragma once

#include "toolkit/Menu.h"

namespace quenlark {

// Stand-in for the builder of the context menus. Each item's objectName is its action ("markAll",
// "copyWithTitle"...); the items have no target, the outline that shows the menu handles them.
// The caller owns the menu.
class MenuBuilder {
public:
    static Menu* mixedMenu();
    static Menu* folderMenu();
    static Menu* channelMenu();
};

} // namespace quenlark
