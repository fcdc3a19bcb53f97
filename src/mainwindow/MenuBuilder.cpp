#include "mainwindow/MenuBuilder.h"

#include "toolkit/Menu.h"

namespace quenlark {

namespace {
void item(QMenu* menu, const char* title, const char* action)
{
    QAction* added = menu->addAction(QString::fromUtf8(title));
    Menu::setAction(added, QString::fromUtf8(action));
    added->setObjectName(QString::fromUtf8(action));
}

void submenu(QMenu* menu, const char* title, std::initializer_list<std::pair<const char*, const char*>> items)
{
    QMenu* sub = menu->addMenu(QString::fromUtf8(title));
    for (const auto& [itemTitle, action] : items)
        item(sub, itemTitle, action);
}

Menu* editMenu(bool createAndRename)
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
    return menu;
}
} // namespace

Menu* MenuBuilder::mixedMenu()
{
    Menu* menu = editMenu(true);
    submenu(menu, "Sort Subscriptions", {{"By Title", "sortByTitle"}, {"By Subscribed", "sortByDate"}});
    submenu(menu, "Copy Subscriptions", {{"With Title", "copyWithTitle"}, {"Without Title", "copyWithoutTitle"}});
    submenu(menu, "Share Subscriptions", {{"With Title", "shareWithTitle"}, {"Without Title", "shareWithoutTitle"}});
    return menu;
}

Menu* MenuBuilder::folderMenu()
{
    Menu* menu = editMenu(true);
    submenu(menu, "Copy Subscriptions", {{"With Title", "copyWithTitle"}, {"Without Title", "copyWithoutTitle"}});
    submenu(menu, "Share Subscriptions", {{"With Title", "shareWithTitle"}, {"Without Title", "shareWithoutTitle"}});
    return menu;
}

Menu* MenuBuilder::channelMenu()
{
    Menu* menu = editMenu(false);
    submenu(menu, "Copy Subscriptions", {{"Without Title", "copyWithoutTitle"}, {"With Title", "copyWithTitle"}});
    submenu(menu, "Share Subscriptions", {{"Without Title", "shareWithoutTitle"}, {"With Title", "shareWithTitle"}});
    submenu(menu, "Sort Subscriptions", {{"By Title", "sortByTitle"}, {"By Subscribed", "sortByDate"}});
    return menu;
}

} // namespace quenlark
