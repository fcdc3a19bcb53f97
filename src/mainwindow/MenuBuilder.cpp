/*
 * Composes the context menus from short tables of title, action name and optional identifier. The
 * channel, mixed and category menus come from one plan, outlineMenu(), varied by two flags. They
 * and the video menu start from sharedMenu(), which attaches the common delegate, while the tab
 * menu starts from a bare Menu.
 */
#include "mainwindow/MenuBuilder.h"

#include "mainwindow/MenuDelegate.h"

#include <initializer_list>

namespace quenlark {

namespace {
// Only borrows its texts, which are string literals here; add() turns them into QStrings. An entry
// without a third text gets an empty identifier.
struct Item {
    const char* title;
    const char* action;
    const char* identifier = "";
};

void add(Menu* menu, std::initializer_list<Item> items)
{
    for (const Item& item : items)
        menu->addItem(QString::fromUtf8(item.title), QString::fromUtf8(item.action), QString::fromUtf8(item.identifier));
}

// A plain item of the same title carries the submenu; submenus have no delegate.
void submenu(Menu* menu, const char* title, std::initializer_list<Item> items)
{
    auto* sub = new Menu(menu);
    sub->setTitle(QString::fromUtf8(title));
    add(sub, items);
    menu->addMenu(sub);
}

Menu* sharedMenu()
{
    auto* menu = new Menu;
    menu->setDelegate(MenuBuilder::menuDelegate());
    return menu;
}

// The outline menus share one plan; the channel list neither creates nor renames, the category
// tree does not sort.
Menu* outlineMenu(bool createAndRename, bool sort)
{
    Menu* menu = sharedMenu();
    add(menu, {{"Mark All", "markAll"}, {"Mark Selected", "markSelected"}});
    menu->addSeparator();
    // Remove is added outside this condition, so the group between the two separators is never
    // empty. channelMenu() passes false and gets Remove alone, while folderMenu() gets Create,
    // Rename and Remove.
    if (createAndRename)
        add(menu, {{"Create", "create"}, {"Rename", "rename"}});
    add(menu, {{"Remove", "remove"}});
    menu->addSeparator();
    add(menu, {{"Cut", "cut"}, {"Paste", "paste"}});
    menu->addSeparator();
    add(menu, {{"Undo", "undo"}, {"Redo", "redo"}});
    menu->addSeparator();
    // The copy and share submenus follow in any case, so the separator above always has something
    // below it.
    if (sort)
        submenu(menu, "Sort Subscriptions", {{"By Title", "sortByTitle"}, {"By Subscribed", "sortByDate"}});
    submenu(menu, "Copy Subscriptions", {{"With Title", "copyWithTitle"}, {"Without Title", "copyWithoutTitle"}});
    submenu(menu, "Share Subscriptions", {{"With Title", "shareWithTitle"}, {"Without Title", "shareWithoutTitle"}});
    return menu;
}
} // namespace

// The delegate is a function-local static, made on the first call. Menus only point to it and must
// not delete it.
MenuDelegate* MenuBuilder::menuDelegate()
{
    static MenuDelegate shared;
    return &shared;
}

// Having no delegate, this menu neither takes the shared minimum width nor narrows it when it
// opens.
Menu* MenuBuilder::tabMenu()
{
    auto* menu = new Menu;
    // The identifiers in this menu are a set of their own: closeAllTab and openBrowser, for
    // instance, are not texts that menuCommand() knows.
    add(menu, {{"Close Tab", "close_command", "closeTab"}});
    submenu(menu, "Close Multiple Tabs",
            {{"Close All Tabs", "close_all_command", "closeAllTab"},
             {"Close Tabs to Left", "close_left_command", "closeTabsLeft"},
             {"Close Tabs to Right", "close_right_command", "closeTabsRight"},
             {"Close Other Tabs", "close_other_command", "closeOtherTabs"}});
    menu->addSeparator();
    add(menu, {{"Back", "backward_command", "back"}, {"Forward", "forward_command", "forward"}});
    menu->addSeparator();
    add(menu, {{"Open In Browser", "open_in_browser_command", "openBrowser"},
               {"Find Subscriptions", "find_channel_command", "findChannel"},
               {"Generate QR Code", "generate_qr_code_command", "qrCode"},
               {"Copy Url", "copy_video_url_command", "copyURL"}});
    return menu;
}

// Some action names, such as copyWithTitle, also occur in the outline menus. Which code runs
// depends on the owner of the view that shows the menu.
Menu* MenuBuilder::videoMenu()
{
    Menu* menu = sharedMenu();
    add(menu, {{"Open In New Tab ", "openNew"}, {"Open in Default Browser", "openBrowser"}});
    menu->addSeparator();
    add(menu, {{"Mark as Watched", "markWatched"}, {"Mark as Unwatched", "markUnwatched"}});
    menu->addSeparator();
    add(menu, {{"Copy Video ", "copyWithTitle"}, {"Share Video", "shareWithTitle"}});
    menu->addSeparator();
    add(menu, {{"Find Subscriptions", "findChannel"}, {"Open Channel", "openChannel"},
               {"Generate QR Code", "generateQRCode"}});
    return menu;
}

Menu* MenuBuilder::channelMenu()
{
    return outlineMenu(false, true);
}

Menu* MenuBuilder::mixedMenu()
{
    return outlineMenu(true, true);
}

Menu* MenuBuilder::folderMenu()
{
    return outlineMenu(true, false);
}

} // namespace quenlark
