/*
 * Builds the signed-in menu bar, decides for each item whether it is enabled, checked or hidden,
 * and runs the chosen command. Validation recognises an item by its object name, turned back into
 * a MenuCommand, while perform() gets the command captured when the item was built. Settings,
 * selection, pending moves and the active window are read afresh at each validation. An
 * application-wide event filter validates the bar before Qt looks for a matching shortcut, and
 * swallows the later key press if it belongs to a disabled item. The work itself is handed to the
 * command palette, the tab view, the main controller and a few free functions.
 */
#include "mainwindow/MainMenu.h"

#include "core/Authentication.h"
#include "core/Services.h"
#include "core/Windows.h"
#include "extras/CreateBackup.h"
#include "extras/Export.h"
#include "extras/RestoreBackup.h"
#include "mainwindow/CommandPalette.h"
#include "mainwindow/MainController.h"
#include "mainwindow/MenuItems.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"
#include "shared/Changes.h"
#include "shared/MoveCache.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"

#include <common/Container.h>
#include <common/Views.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

namespace quenlark {

namespace {

CommandPalette& palette()
{
    return CommandPalette::shared();
}

// The window the full-screen items act on: the active one, as the platform's main window.
QWidget* mainWindow()
{
    // Null while no window of the application is active; both callers check for that.
    return QApplication::activeWindow();
}

// Runs the closing action with the selected tab as its reference point. Nothing happens without a
// tab view or a selected tab, and this holds for Close All Tabs too, although its action ignores
// the tab.
void closeTabs(const std::function<void(TabBar&, TabItem*)>& close)
{
    auto* tabView = Common::Views::resolve<TabView>();
    if (tabView && tabView->tabBar->selectedTab)
        close(*tabView->tabBar, tabView->tabBar->selectedTab);
}

// Skips the action when no tab view can be resolved, so a command chosen without one has no
// effect.
void withTabView(const std::function<void(TabView&)>& action)
{
    if (auto* tabView = Common::Views::resolve<TabView>())
        action(*tabView);
}

// The setting is stored before the controller is told to update, so the update can already read
// the new value. It stays stored even when no controller can be resolved.
void setBar(const Common::StoreValue<bool>& setting, bool shown, void (MainControllerBase::*update)())
{
    setting = shown;
    if (auto* main = Common::Views::resolve<MainController>())
        (main->*update)();
}

// The mark mirrors the stored setting, not the clicks. A checkable QAction flips its own mark when
// it is triggered; the validation in the item's trigger handler calls this again and puts the mark
// back before the command runs.
void setState(QAction* item, bool on)
{
    item->setCheckable(true);
    item->setChecked(on);
}

} // namespace

MainMenu::MainMenu()
{
    // On the application object the filter sees the events of every widget, whichever has the
    // focus. The QApplication must therefore exist before this object is made.
    qApp->installEventFilter(this);
}

// The event filter needs no explicit removal, since Qt drops a destroyed object from the filter
// lists.
MainMenu::~MainMenu() = default;

// Both callbacks capture this object, one to validate and one to perform, so it must outlive the
// items made here.
QAction* MainMenu::item(MenuCommand command, const char* title, const QKeySequence& key)
{
    return commandItem(
        command, QString::fromUtf8(title), key, [this](QAction* action) { return validateMenuItem(action); },
        [this, command] { perform(command); });
}

// Makes the items without parents; menuBar() then sorts them into menus that own them. The six
// lists are matched to the menu titles by position alone, so their order in the call below must
// stay as it is.
QMenuBar* MainMenu::buildMainMenu()
{
    using C = MenuCommand;
    // Every key in this bar is made by one of these three helpers and so includes Ctrl, on which
    // the early exit in eventFilter() relies. For example, optCmd(Qt::Key_Z) gives Ctrl+Alt+Z.
    const auto cmd = [](Qt::Key key) { return QKeySequence(Qt::ControlModifier | key); };
    const auto optCmd = [](Qt::Key key) { return QKeySequence(Qt::ControlModifier | Qt::AltModifier | key); };
    const auto shiftCmd = [](Qt::Key key) { return QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | key); };
    // Each call makes a new separator, because one QAction cannot stand at several places in the
    // same menu.
    const auto sep = separatorItem;

    // Alt tells apart the commands that share a key: Ctrl+comma opens the settings and
    // Ctrl+Alt+comma the archive, and the two hide commands share H in the same way.
    const QList<QAction*> app = {
        item(C::about, "About"),
        item(C::update, "Update"),
        sep(),
        item(C::settings, "Settings", cmd(Qt::Key_Comma)),
        item(C::archive, "Archive", optCmd(Qt::Key_Comma)),
        sep(),
        submenuItem(C::backup, QStringLiteral("Backup"),
                    {item(C::createBackup, "Create"), item(C::restoreBackup, "Restore")}),
        submenuItem(C::export_, QStringLiteral("Export"),
                    {item(C::exportMarkdown, "Markdown"), item(C::exportText, "Text")}),
        sep(),
        item(C::hide, "Hide Quenlark", cmd(Qt::Key_H)),
        item(C::hideOthers, "Hide Others", optCmd(Qt::Key_H)),
        item(C::showAll, "Show All"),
        sep(),
        item(C::logout, "Logout"),
        item(C::quit, "Quit Quenlark", cmd(Qt::Key_Q)),
    };
    // Several of these keys, such as Ctrl+X, Ctrl+V and Ctrl+Z, are also a text field's editing
    // keys. That is the conflict eventFilter() and claims() settle.
    const QList<QAction*> edit = {
        item(C::download, "Download new...", cmd(Qt::Key_D)),
        sep(),
        item(C::markAll, "Mark All", optCmd(Qt::Key_Return)),
        item(C::markSelected, "Mark Selected", cmd(Qt::Key_Return)),
        item(C::markByTime, "Mark by Time"),
        sep(),
        item(C::createFolder, "Create Category", cmd(Qt::Key_N)),
        item(C::renameFolder, "Rename Category", cmd(Qt::Key_R)),
        item(C::remove, "Remove/Archive", cmd(Qt::Key_Backspace)),
        sep(),
        item(C::cut, "Cut", cmd(Qt::Key_X)),
        item(C::paste, "Paste", cmd(Qt::Key_V)),
        sep(),
        item(C::undo, "Undo", cmd(Qt::Key_Z)),
        item(C::redo, "Redo", optCmd(Qt::Key_Z)),
    };
    // None of these commands has a case in validateMenuItem(), so they stay enabled. Those that
    // need the tab view or a selected tab check for it when they run.
    const QList<QAction*> tabs = {
        item(C::closeTab, "Close Tab", cmd(Qt::Key_W)),
        submenuItem(C::closeMultipleTabs, QStringLiteral("Close Multiple Tabs"),
                    {item(C::closeAllTabs, "Close All Tabs"), item(C::closeTabsLeft, "Close Tabs to Left"),
                     item(C::closeTabsRight, "Close Tabs to Right"), item(C::closeOtherTabs, "Close Other Tabs")}),
        sep(),
        item(C::reopenTab, "Reopen Closed Tab"),
        item(C::restoreSession, "Restore Previous Session"),
        sep(),
        item(C::back, "Back"),
        item(C::forward, "Forward"),
        sep(),
        item(C::openInBrowser, "Open in Browser"),
        item(C::findChannel, "Find Subscription"),
        item(C::copyURL, "Copy URL"),
    };
    // Both items of a show and hide pair are built once and kept. Validation switches their
    // visibility, so a changed setting needs no new bar.
    const QList<QAction*> view = {
        item(C::showAllVideos, "Show All Videos", shiftCmd(Qt::Key_A)),
        item(C::showUnwatchedVideos, "Show Unwatched Videos", shiftCmd(Qt::Key_U)),
        sep(),
        item(C::sortChannelsByDate, "Short Subscriptions by Date"),
        item(C::sortChannelsByTitle, "Short Subscriptions by Title"),
        item(C::displayFoldersBelow, "Display Categries Below"),
        item(C::displayFoldersAbove, "Display Categories Above"),
        sep(),
        item(C::showToolbar, "Show Toolbar"),
        item(C::hideToolbar, "Hide Toolbar"),
        item(C::showFooter, "Show Footer"),
        item(C::hideFooter, "Hide Footer"),
        sep(),
        item(C::enterFullScreen, "Enter Fullscreen"),
        item(C::exitFullScreen, "Exit Fullscreen"),
    };
    // No action group makes these two exclusive. They compare the same setting with different
    // values, so at most one of them is checked after a validation.
    const QList<QAction*> windows = {
        item(C::doubleWindowLayout, "Double Window Layout"),
        item(C::tripleWindowLayout, "Triple Window Layout"),
    };
    const QList<QAction*> help = {
        item(C::sendFeedback, "Send Feedback"), item(C::requestFeature, "Feature Requests"),
        item(C::reportBug, "Report Bug"),       item(C::openUserGuide, "Open User Guide"),
        item(C::openAppEvents, "Open App Events"),
    };
    // The name is what mainBarOf() searches for; under another name the key handling would not
    // find this bar.
    QMenuBar* bar = menuBar(QStringLiteral("MainMenu"), {app, edit, tabs, view, windows, help},
                            [this](QAction* action) { return validateMenuItem(action); });
    // Menus validate their items only as they open, so this first pass gives marks, visibility and
    // enabled flags their values before that.
    validateAll(bar);
    return bar;
}

// Although const, this changes the item: marks and visibility are set on the way, while enabling
// is only returned and left to the caller to apply.
bool MainMenu::validateMenuItem(QAction* item) const
{
    const std::optional<MenuCommand> command = menuCommand(item->objectName());
    if (!command)
        return true;
    const QWidget* window = mainWindow();
    // Without an active window this is false, so Enter Fullscreen is the item shown and Exit
    // Fullscreen the hidden one.
    const bool fullScreen = window && window->isFullScreen();
    switch (*command) {
    // The choice items stay enabled even when checked. With channelSort at title, the title item
    // gets the mark and the date item loses it.
    case MenuCommand::sortChannelsByTitle: setState(item, channelSort == ChannelSortMode::title); return true;
    case MenuCommand::sortChannelsByDate: setState(item, channelSort == ChannelSortMode::subscribed); return true;
    case MenuCommand::displayFoldersAbove: setState(item, folderPosition == FolderPosition::folderAbove); return true;
    case MenuCommand::displayFoldersBelow: setState(item, folderPosition == FolderPosition::folderBelow); return true;
    // The unqualified showFooter is the stored setting, MenuCommand::showFooter the command. While
    // the setting is true, the Show Footer item is hidden and Hide Footer is visible; the toolbar
    // pair works the same way.
    case MenuCommand::showFooter: item->setVisible(!showFooter); return true;
    case MenuCommand::hideFooter: item->setVisible(showFooter); return true;
    case MenuCommand::showToolbar: item->setVisible(!showToolbar); return true;
    case MenuCommand::hideToolbar: item->setVisible(showToolbar); return true;
    case MenuCommand::exitFullScreen: item->setVisible(fullScreen); return true;
    case MenuCommand::enterFullScreen: item->setVisible(!fullScreen); return true;
    case MenuCommand::showAllVideos: setState(item, videoListMode == VideoListMode::all); return true;
    case MenuCommand::showUnwatchedVideos: setState(item, videoListMode == VideoListMode::unwached); return true;
    case MenuCommand::doubleWindowLayout: setState(item, windowLayout == WindowLayout::double_); return true;
    case MenuCommand::tripleWindowLayout: setState(item, windowLayout == WindowLayout::triple); return true;
    // The flag is read only during validation, so the item becomes available again at the next
    // validation and not at the moment a download ends.
    case MenuCommand::download: return !Services::downloadInProgress;
    // One kind of selection is enough, either folders or channels.
    case MenuCommand::markSelected: return !selectedFolders.isEmpty() || !selectedChannels.isEmpty();
    case MenuCommand::createFolder: return true;
    case MenuCommand::remove: return palette().canRemove();
    case MenuCommand::renameFolder: return palette().canRename();
    case MenuCommand::cut: return palette().canCut();
    // Paste depends on the pending moves in MoveCache, not on the system clipboard.
    case MenuCommand::paste: return !MoveCache::moves.isEmpty();
    case MenuCommand::undo: return !palette()._changes->undos.isEmpty();
    case MenuCommand::redo: return !palette()._changes->redos.isEmpty();
    // A command without a rule is enabled, and so is any command added later until it gets a case
    // here.
    default: return true;
    }
}

void MainMenu::validateAll(QMenuBar* bar) const
{
    // The search is recursive and goes by QObject parents. It reaches items in nested submenus
    // because adopt() made each item a child of its menu. Separators and the top-level titles have
    // no object name and are skipped.
    const QList<QAction*> items = bar->findChildren<QAction*>();
    for (QAction* item : items)
        if (!item->objectName().isEmpty())
            item->setEnabled(validateMenuItem(item));
}

void MainMenu::perform(MenuCommand command)
{
    CommandPalette& p = palette();
    // Every command has a case and there is no default, so a compiler that checks switches over
    // enums can point out a new command that is not handled.
    switch (command) {
    case MenuCommand::about: showAboutPanel(); break;
    case MenuCommand::update: p.checkForUpdate(); break;
    case MenuCommand::settings: p._windows->showSettings(); break;
    case MenuCommand::archive: p._windows->showArchive(); break;
    case MenuCommand::createBackup: CreateBackup::start(); break;
    case MenuCommand::restoreBackup: RestoreBackup::start(); break;
    // The flag picks the format: true for Markdown, false for plain text.
    case MenuCommand::exportMarkdown: Export::exportAs(true); break;
    case MenuCommand::exportText: Export::exportAs(false); break;
    case MenuCommand::hide: hideApplication(); break;
    // Other programs' windows are not ours to hide on this desktop.
    case MenuCommand::hideOthers: break;
    case MenuCommand::showAll: showAllApplications(); break;
    // The container hands out the object itself, so there is no null check here, unlike the views,
    // which are resolved to pointers.
    case MenuCommand::logout: Common::Container::resolve<Authentication>().logout(); break;
    case MenuCommand::quit: QCoreApplication::quit(); break;
    case MenuCommand::download: Common::Container::resolve<Services>().start(true); break;
    case MenuCommand::markAll: p.markAll(); break;
    case MenuCommand::markSelected: p.markSelected(); break;
    case MenuCommand::markByTime: p._windows->showMark(); break;
    case MenuCommand::createFolder: p.createFolder(); break;
    case MenuCommand::renameFolder: p.renameFolder(); break;
    case MenuCommand::remove: p.remove(); break;
    case MenuCommand::cut: p.cut(); break;
    case MenuCommand::paste: p.paste(); break;
    case MenuCommand::undo: p.undo(); break;
    case MenuCommand::redo: p.redo(); break;
    case MenuCommand::closeTab: closeTabs([](TabBar& bar, TabItem* tab) { bar.closeTab(tab); }); break;
    case MenuCommand::closeAllTabs: closeTabs([](TabBar& bar, TabItem*) { bar.closeAllTabs(); }); break;
    case MenuCommand::closeTabsLeft: closeTabs([](TabBar& bar, TabItem* tab) { bar.closeTabsLeft(tab); }); break;
    case MenuCommand::closeTabsRight: closeTabs([](TabBar& bar, TabItem* tab) { bar.closeTabsRight(tab); }); break;
    case MenuCommand::closeOtherTabs: closeTabs([](TabBar& bar, TabItem* tab) { bar.closeOtherTabs(tab); }); break;
    case MenuCommand::reopenTab: withTabView([](TabView& tabs) { tabs.reopenClosedTab(); }); break;
    case MenuCommand::restoreSession: withTabView([](TabView& tabs) { tabs.restoreSession(); }); break;
    case MenuCommand::back: p.back(); break;
    case MenuCommand::forward: p.forward(); break;
    case MenuCommand::openInBrowser: p.openInBrowser(); break;
    case MenuCommand::findChannel: withTabView([](TabView& tabs) { tabs.findChannel(); }); break;
    case MenuCommand::copyURL: withTabView([](TabView& tabs) { tabs.copyURL(); }); break;
    case MenuCommand::showAllVideos: p.showAllVideos(); break;
    case MenuCommand::showUnwatchedVideos: p.showUnwatchedVideos(); break;
    case MenuCommand::sortChannelsByDate: p.sortChannelsByDate(); break;
    case MenuCommand::sortChannelsByTitle: p.sortChannelsByTitle(); break;
    case MenuCommand::displayFoldersBelow: p.displayFoldersBelow(); break;
    case MenuCommand::displayFoldersAbove: p.displayFoldersAbove(); break;
    // Four commands come down to two settings. Hide Toolbar, for example, stores false in
    // showToolbar and then calls updateToolbar() on the controller.
    case MenuCommand::showToolbar: setBar(showToolbar, true, &MainControllerBase::updateToolbar); break;
    case MenuCommand::hideToolbar: setBar(showToolbar, false, &MainControllerBase::updateToolbar); break;
    case MenuCommand::showFooter: setBar(showFooter, true, &MainControllerBase::updateFooter); break;
    case MenuCommand::hideFooter: setBar(showFooter, false, &MainControllerBase::updateFooter); break;
    // Both commands toggle by the window's real state, not by their names. That fits the menu,
    // where validation shows only the one that matches the state.
    case MenuCommand::enterFullScreen:
    case MenuCommand::exitFullScreen:
        if (QWidget* window = mainWindow())
            window->isFullScreen() ? window->showNormal() : window->showFullScreen();
        break;
    case MenuCommand::doubleWindowLayout: p.doubleWindowLayout(); break;
    case MenuCommand::tripleWindowLayout: p.tripleWindowLayout(); break;
    case MenuCommand::sendFeedback: p._windows->showFeedback(); break;
    case MenuCommand::requestFeature: p.requestFeature(); break;
    case MenuCommand::reportBug: p.reportBug(); break;
    case MenuCommand::openUserGuide: p.openUserGuide(); break;
    case MenuCommand::openAppEvents: p.openAppEvents(); break;
    // These have nothing to run: notifications has no item in this bar, and the other three belong
    // to items that only open a submenu.
    case MenuCommand::notifications:
    case MenuCommand::backup:
    case MenuCommand::export_:
    case MenuCommand::closeMultipleTabs: break;
    }
}

namespace {

// The signed-in bar of the widget's window, if it has one.
QMenuBar* mainBarOf(const QWidget* widget)
{
    // The search starts at the widget's own window. A dialog or popup is a window of its own, so
    // keys typed there find no bar unless it contains one.
    const QList<QMenuBar*> bars = widget->window()->findChildren<QMenuBar*>();
    for (QMenuBar* bar : bars)
        if (bar->objectName() == QLatin1String("MainMenu"))
            return bar;
    return nullptr;
}

QAction* itemWithKey(const QMenuBar* bar, const QKeyEvent* key)
{
    // The keypad flag is dropped because the items' shortcuts carry none; with it, a key typed on
    // the keypad would not equal the same key in a shortcut.
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    const QList<QAction*> items = bar->findChildren<QAction*>();
    // Disabled items are matched as well, since they are the ones the caller is looking for.
    for (QAction* item : items)
        if (!item->objectName().isEmpty() && item->shortcut() == pressed)
            return item;
    return nullptr;
}

} // namespace

// Qt sends a ShortcutOverride first, then tries the shortcuts, and delivers a KeyPress only if
// none took the key. Take Ctrl+Z with nothing to undo: the first event disables Undo, its shortcut
// does not fire, and the key press is swallowed here unless the focused widget claims it.
bool MainMenu::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The probe sent by claims() passes through this filter too and must not start another
    // validation. The type checks also make the two casts below valid.
    if (_probing || (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ordinary typing leaves here, before the cost of searching for the bar and validating it.
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QMenuBar* bar = mainBarOf(widget);
    if (!bar)
        return false;
    // Keys are validated just before they act, so that a key does what the menu would offer now.
    if (type == QEvent::ShortcutOverride) {
        validateAll(bar);
        // The event goes on to the widget, which can still accept the override and so keep the key
        // from the shortcuts.
        return false;
    }
    // A key press after the shortcuts had their turn: the key is either no item's, its item's
    // that validation disabled, or claimed by the widget (a text field's own Ctrl+Z). The key of
    // a disabled item is no one else's, so that a widget's own handler does not run it anyway.
    const QAction* item = itemWithKey(bar, key);
    // Returning true swallows the key. The probe comes last because it sends an event, so it is
    // made only for a disabled item. The key of an enabled item passes on to the widget.
    return item && !item->isEnabled() && !claims(widget, key);
}

// Asks the widget by sending it a copy of the key as a ShortcutOverride, the event a widget
// accepts when it wants to handle a key itself.
bool MainMenu::claims(QWidget* widget, const QKeyEvent* key)
{
    QKeyEvent probe(QEvent::ShortcutOverride, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                    ushort(key->count()));
    // The answer is read from the accept flag, so the flag must be off beforehand; a widget that
    // does not react then counts as not claiming the key.
    probe.ignore();
    // sendEvent() returns only after delivery, so the flag covers exactly the time in which the
    // filter can see the probe.
    _probing = true;
    QCoreApplication::sendEvent(widget, &probe);
    _probing = false;
    return probe.isAccepted();
}

} // namespace quenlark
