#include "mainwindow/MenuBuilder.h"

#include "toolkit/Menu.h"

namespace quenlark {

namespace {
void item(QMenu* menu, const char* title, const char* action)
{
    QAction* added = menu->addAction(QString::fromUtf8(title));
    Menu::setAction(added, QString::fromUtf8(action));
}

void submenu(QMenu* menu, const char* title, std::initializer_list<std::pair<const char*, const char*>> items)
{
    QMenu* sub = menu->addMenu(QString::fromUtf8(title));
    for (const auto& [itemTitle, action] : items)
        item(sub, itemTitle, action);
}

// The outline menus share one plan; the channel list neither creates nor renames, the category
// tree does not sort.
Menu* outlineMenu(bool createAndRename, bool sort)
{
    auto* menu = new Menu;
    item(menu, "Mark All", "markAll");
    item(menu, "Mark Selected", "markSelected");
    menu->addSeparator();
    if (createAndRename) {
        item(menu, "Create", "create");
        item(menu, "Rename", "rename");
    }
    item(menu, "Remove", "remove");
    menu->addSeparator();
    item(menu, "Cut", "cut");
    item(menu, "Paste", "paste");
    menu->addSeparator();
    item(menu, "Undo", "undo");
    item(menu, "Redo", "redo");
    menu->addSeparator();
    if (sort)
        submenu(menu, "Sort Subscriptions", {{"By Title", "sortByTitle"}, {"By Subscribed", "sortByDate"}});
    submenu(menu, "Copy Subscriptions", {{"With Title", "copyWithTitle"}, {"Without Title", "copyWithoutTitle"}});
    submenu(menu, "Share Subscriptions", {{"With Title", "shareWithTitle"}, {"Without Title", "shareWithoutTitle"}});
    return menu;
}
} // namespace

Menu* MenuBuilder::mixedMenu()
{
    return outlineMenu(true, true);
}

Menu* MenuBuilder::folderMenu()
{
    return outlineMenu(true, false);
}

Menu* MenuBuilder::channelMenu()
{
    return outlineMenu(false, true);
}

} // namespace quenlark
