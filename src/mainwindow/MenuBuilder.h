#pragma once

class QMenu;

namespace quenlark {

// Stand-in for the builder of the context menus. Each item's objectName is its action ("markAll",
// "copyWithTitle"...); the items have no target, the outline that shows the menu handles them.
// The caller owns the menu.
class MenuBuilder {
public:
    static QMenu* mixedMenu();
    static QMenu* folderMenu();
    static QMenu* channelMenu();
};

} // namespace quenlark
