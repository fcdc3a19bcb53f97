/*
 * Maps menu commands to their texts and back, and builds items that open submenus. The mapping is
 * one table, made at first use and then only read. The item helpers hide a Qt detail: the item
 * that opens a submenu belongs to that submenu, so ownership has to be passed on through the menu.
 */
#include "mainwindow/MenuCommand.h"

#include <QAction>
#include <QHash>
#include <QMenu>

namespace quenlark {

namespace {
// The two lists run in parallel, with the enum value as index, and byText is the inverse of texts.
struct Names {
    QList<MenuCommand> commands;
    QStringList texts;
    QHash<QString, MenuCommand> byText;
};

const Names& names()
{
    static const Names table = [] {
        // In declaration order; `export` is a keyword, so its case carries an underscore.
        const char* const texts[] = {
            "about", "update", "settings", "archive", "notifications", "backup", "createBackup", "restoreBackup",
            "export", "exportMarkdown", "exportText", "hide", "hideOthers", "showAll", "logout", "quit", "download",
            "markAll", "markSelected", "markByTime", "createFolder", "renameFolder", "remove", "cut", "paste", "undo",
            "redo", "closeTab", "closeMultipleTabs", "closeAllTabs", "closeTabsLeft", "closeTabsRight",
            "closeOtherTabs", "reopenTab", "restoreSession", "back", "forward", "openInBrowser", "findChannel",
            "copyURL", "showAllVideos", "showUnwatchedVideos", "sortChannelsByDate", "sortChannelsByTitle",
            "displayFoldersBelow", "displayFoldersAbove", "showToolbar", "hideToolbar", "showFooter", "hideFooter",
            "enterFullScreen", "exitFullScreen", "sendFeedback", "requestFeature", "reportBug", "openUserGuide",
            "openAppEvents", "doubleWindowLayout", "tripleWindowLayout",
        };
        // Catches a missing or surplus text, but not two swapped ones. It relies on
        // tripleWindowLayout staying the last command.
        static_assert(std::size(texts) == int(MenuCommand::tripleWindowLayout) + 1);
        Names made;
        // The position gives the command: index 8, for example, pairs export_ with the text
        // "export".
        for (int i = 0; i < int(std::size(texts)); ++i) {
            const auto command = MenuCommand(i);
            made.commands.append(command);
            made.texts.append(QString::fromLatin1(texts[i]));
            made.byText.insert(made.texts.last(), command);
        }
        return made;
    }();
    return table;
}
} // namespace

const QList<MenuCommand>& allMenuCommands()
{
    return names().commands;
}

QString rawValue(MenuCommand command)
{
    // value() gives an empty string for a number outside the table instead of failing.
    return names().texts.value(int(command));
}

std::optional<MenuCommand> menuCommand(const QString& rawValue)
{
    const auto found = names().byText.constFind(rawValue);
    if (found == names().byText.cend())
        return std::nullopt;
    return *found;
}

void adopt(QAction* item, QObject* owner)
{
    // A submenu's own item is a part of its QMenu, so the menu is what gets the new parent.
    if (QMenu* submenu = item->menu(); submenu && item == submenu->menuAction()) {
        // setParent() without flags would drop the popup window type and turn the menu into an
        // embedded child, so the flags are passed along. An owner that is not a widget leaves the
        // submenu without a parent.
        if (auto* widget = qobject_cast<QWidget*>(owner))
            submenu->setParent(widget, submenu->windowFlags());
        else
            submenu->setParent(nullptr);
    } else {
        item->setParent(owner);
    }
}

QAction* submenuItem(const QString& title, const QList<QAction*>& items)
{
    auto* submenu = new QMenu(title);
    for (QAction* item : items) {
        // addAction() does not take ownership; adopt() does that step, so the items are deleted
        // with the submenu.
        submenu->addAction(item);
        adopt(item, submenu);
    }
    return submenu->menuAction();
}

QAction* submenuItem(MenuCommand command, const QString& title, const QList<QAction*>& items)
{
    QAction* item = submenuItem(title, items);
    item->setObjectName(rawValue(command));
    return item;
}

} // namespace quenlark
