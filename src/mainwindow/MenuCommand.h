#pragma once

#include <QList>
#include <QString>
#include <optional>

class QAction;
class QObject;

namespace quenlark {

// The identifiers of the menu bars' items; each one's text equals its name. The main menu bar
// recognises its items by this text alone.
enum class MenuCommand {
    about, update, settings, archive, notifications, backup, createBackup, restoreBackup, export_, exportMarkdown,
    exportText, hide, hideOthers, showAll, logout, quit, download, markAll, markSelected, markByTime, createFolder,
    renameFolder, remove, cut, paste, undo, redo, closeTab, closeMultipleTabs, closeAllTabs, closeTabsLeft,
    closeTabsRight, closeOtherTabs, reopenTab, restoreSession, back, forward, openInBrowser, findChannel, copyURL,
    showAllVideos, showUnwatchedVideos, sortChannelsByDate, sortChannelsByTitle, displayFoldersBelow,
    displayFoldersAbove, showToolbar, hideToolbar, showFooter, hideFooter, enterFullScreen, exitFullScreen,
    sendFeedback, requestFeature, reportBug, openUserGuide, openAppEvents, doubleWindowLayout, tripleWindowLayout,
};

// Every command in declaration order.
const QList<MenuCommand>& allMenuCommands();
QString rawValue(MenuCommand command);
// The command whose text is exactly this one (case and blanks count); none for any other.
std::optional<MenuCommand> menuCommand(const QString& rawValue);

// An item that only opens its submenu: no action, no key, the title on the item and on the
// submenu, which holds the items in the given order and owns them. The submenu has no parent
// until the item is placed (adopt()).
QAction* submenuItem(const QString& title, const QList<QAction*>& items);
// The same with the command's identifier on the item.
QAction* submenuItem(MenuCommand command, const QString& title, const QList<QAction*>& items);
// Gives the item, or the submenu it opens, to the owner.
void adopt(QAction* item, QObject* owner);

} // namespace quenlark
