/*
 * Checks the menu bars first as plain data and then in use. The early tests build bars from
 * MainMenu and LoginMenu without a main window, flatten them to text with describe() and ask
 * validateMenuItem() about one prepared state at a time. The later tests open a MainShell, trigger
 * each item or send its key, and look for the effect in settings, database, tabs and windows. The
 * download flag, the cut list and the undo history are shared by the whole process, so tests set
 * or clear them before they rely on them. While commands run, a timer closes modal windows that
 * would hold the test up.
 */
#include <QtTest>

#include "CommandsFixture.h"

#include "core/Authentication.h"
#include "core/Services.h"
#include "core/Windows.h"
#include "mainwindow/CommandPalette.h"
#include "mainwindow/LoginMenu.h"
#include "mainwindow/MainController.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/MenuCommand.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"
#include "player/YouTubeController.h"
#include "shared/Changes.h"
#include "shared/MoveCache.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"
#include "toolkit/Menu.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/MixedNodeController.h"
#include "tree/SearchView.h"
#include "toolkit/Window.h"
#include "toolkit/WindowController.h"
#include "mainwindow/MenuItems.h"
#include "core/Windows.h"
#include "edits/CreateWindow.h"
#include "edits/RenameWindow.h"
#include "extras/QRWindow.h"
#include "edits/ArchiveWindow.h"
#include "edits/MarkWindow.h"
#include "extras/FeedbackWindow.h"
#include "settings/SettingsWindow.h"
#include <data/Schema.h>

#include <common/Container.h>
#include <common/Identifier.h>
#include <common/Views.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <memory>

using namespace quenlark;
using namespace commands_test;
namespace ids = tree_test::ids;

namespace {

// Each item as "Menu/Item|identifier|handler|key", submenus as "Menu/Submenu/Item".
QStringList describe(const QMenu* menu, const QString& path)
{
    QStringList lines;
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            // A separator has no identifier or key; its fixed line still keeps its place, so a
            // moved or lost separator shows in the comparison.
            lines.append(path + QStringLiteral("/-"));
            continue;
        }
        // Cut in the Edit menu gives "Edit/Cut|cut|cut|Ctrl+X". A missing handler or key leaves
        // its field empty, as in "Quenlark/Backup|backup||". PortableText writes keys the same way
        // on each platform and in each language.
        lines.append(path + QLatin1Char('/') + item->text() + QLatin1Char('|') + item->objectName() + QLatin1Char('|')
                     + Menu::action(item) + QLatin1Char('|') + item->shortcut().toString(QKeySequence::PortableText));
        // The submenu's own line comes first and its items follow with its title added to the
        // path: "Quenlark/Backup" and then "Quenlark/Backup/Create".
        if (item->menu())
            lines.append(describe(item->menu(), path + QLatin1Char('/') + item->text()));
    }
    return lines;
}

QStringList describe(const QMenuBar* bar)
{
    QStringList lines;
    // Each action of the bar must carry a menu, since top->menu() is passed on and used without a
    // check.
    for (const QAction* top : bar->actions()) {
        lines.append(top->text() + QLatin1Char('|') + top->objectName());
        lines.append(describe(top->menu(), top->text()));
    }
    return lines;
}

QAction* find(QMenuBar* bar, const QString& id)
{
    // findChildren() goes through all levels, so items of submenus are found too, provided each
    // item is owned by an object below the bar. The name has to match exactly; without a match the
    // result is null, which callers check or rule out.
    for (QAction* item : bar->findChildren<QAction*>())
        if (item->objectName() == id)
            return item;
    return nullptr;
}

QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* text : texts)
        out.append(QString::fromUtf8(text));
    return out;
}

} // namespace

class tst_MenuBars : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        tree_test::resetTreeState();
        // A failed comparison leaves a test at once and skips the reset at its end, so the flag is
        // cleared here before the next test or row.
        Services::downloadInProgress = false;
    }

    // The six menus with every item's title, identifier, handler and key, in order.
    void mainMenuStructure()
    {
        player_test::VideoProfile profile;
        MainMenu menu;
        // The caller owns the bar that buildMainMenu() returns. It is declared after menu and
        // therefore destroyed before it.
        std::unique_ptr<QMenuBar> bar(menu.buildMainMenu());
        // The lists are compared entry by entry, so a new, moved or renamed item, or a changed
        // key, needs a change here as well.
        const QStringList expected = lines({
            "Quenlark|", "Quenlark/About|about|about|", "Quenlark/Update|update|update|", "Quenlark/-",
            "Quenlark/Settings|settings|settings|Ctrl+,", "Quenlark/Archive|archive|archive|Ctrl+Alt+,", "Quenlark/-",
            "Quenlark/Backup|backup||", "Quenlark/Backup/Create|createBackup|createBackup|",
            "Quenlark/Backup/Restore|restoreBackup|restoreBackup|", "Quenlark/Export|export||",
            "Quenlark/Export/Markdown|exportMarkdown|exportMarkdown|", "Quenlark/Export/Text|exportText|exportText|",
            "Quenlark/-", "Quenlark/Hide Quenlark|hide|hideApplication|Ctrl+H",
            "Quenlark/Hide Others|hideOthers|hideOthers|Ctrl+Alt+H", "Quenlark/Show All|showAll|showAll|", "Quenlark/-",
            "Quenlark/Logout|logout|logout|", "Quenlark/Quit Quenlark|quit|quit|Ctrl+Q",
            "Edit|", "Edit/Download new...|download|download|Ctrl+D", "Edit/-",
            "Edit/Mark All|markAll|markAll|Ctrl+Alt+Return", "Edit/Mark Selected|markSelected|markSelected|Ctrl+Return",
            "Edit/Mark by Time|markByTime|markByTime|", "Edit/-",
            "Edit/Create Category|createFolder|createFolder|Ctrl+N",
            "Edit/Rename Category|renameFolder|renameFolder|Ctrl+R", "Edit/Remove/Archive|remove|remove|Ctrl+Backspace",
            "Edit/-", "Edit/Cut|cut|cut|Ctrl+X", "Edit/Paste|paste|paste|Ctrl+V", "Edit/-", "Edit/Undo|undo|undo|Ctrl+Z",
            "Edit/Redo|redo|redo|Ctrl+Alt+Z",
            "Tabs|", "Tabs/Close Tab|closeTab|closeTab|Ctrl+W", "Tabs/Close Multiple Tabs|closeMultipleTabs||",
            "Tabs/Close Multiple Tabs/Close All Tabs|closeAllTabs|closeAllTabs|",
            "Tabs/Close Multiple Tabs/Close Tabs to Left|closeTabsLeft|closeTabsLeft|",
            "Tabs/Close Multiple Tabs/Close Tabs to Right|closeTabsRight|closeTabsRight|",
            "Tabs/Close Multiple Tabs/Close Other Tabs|closeOtherTabs|closeOtherTabs|", "Tabs/-",
            "Tabs/Reopen Closed Tab|reopenTab|reopenTab|", "Tabs/Restore Previous Session|restoreSession|restoreSession|",
            "Tabs/-", "Tabs/Back|back|back|", "Tabs/Forward|forward|forward|", "Tabs/-",
            "Tabs/Open in Browser|openInBrowser|openInBrowser|", "Tabs/Find Subscription|findChannel|findChannel|",
            "Tabs/Copy URL|copyURL|copyURL|",
            "View|", "View/Show All Videos|showAllVideos|showAllVideos|Ctrl+Shift+A",
            "View/Show Unwatched Videos|showUnwatchedVideos|showUnwatchedVideos|Ctrl+Shift+U", "View/-",
            "View/Short Subscriptions by Date|sortChannelsByDate|sortChannelsByDate|",
            "View/Short Subscriptions by Title|sortChannelsByTitle|sortChannelsByTitle|",
            "View/Display Categries Below|displayFoldersBelow|displayFoldersBelow|",
            "View/Display Categories Above|displayFoldersAbove|displayFoldersAbove|", "View/-",
            "View/Show Toolbar|showToolbar|showToolbar|", "View/Hide Toolbar|hideToolbar|hideToolbar|",
            "View/Show Footer|showFooter|showFooter|", "View/Hide Footer|hideFooter|hideFooter|", "View/-",
            "View/Enter Fullscreen|enterFullScreen|enterFullScreen|", "View/Exit Fullscreen|exitFullScreen|exitFullScreen|",
            "Windows|", "Windows/Double Window Layout|doubleWindowLayout|doubleWindowLayout|",
            "Windows/Triple Window Layout|tripleWindowLayout|tripleWindowLayout|",
            "Help|", "Help/Send Feedback|sendFeedback|sendFeedback|", "Help/Feature Requests|requestFeature|requestFeature|",
            "Help/Report Bug|reportBug|reportBug|", "Help/Open User Guide|openUserGuide|openUserGuide|",
            "Help/Open App Events|openAppEvents|openAppEvents|",
        });
        QCOMPARE(describe(bar.get()), expected);
        QCOMPARE(bar->objectName(), QStringLiteral("MainMenu"));
        // A second build is a bar of its own with the same items.
        std::unique_ptr<QMenuBar> second(menu.buildMainMenu());
        QVERIFY(second.get() != bar.get());
        QCOMPARE(describe(second.get()), expected);
    }

    // The identifiers: exact text only, and every identifier of the bar is a command but the
    // unknown ones, which validate as enabled.
    void identifiers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::newRow("markAll") << "markAll" << true;
        QTest::newRow("export") << "export" << true;
        // A known command although no item of the bar carries it.
        QTest::newRow("notifications") << "notifications" << true;
        QTest::newRow("one letter's case") << "markall" << false;
        QTest::newRow("leading blank") << " markAll" << false;
        QTest::newRow("trailing blank") << "markAll " << false;
        QTest::newRow("empty") << "" << false;
    }

    void identifiers()
    {
        QFETCH(QString, text);
        QFETCH(bool, known);
        QCOMPARE(menuCommand(text).has_value(), known);
        // Text and command convert both ways: the command found for a text gives back the very
        // same text.
        if (known)
            QCOMPARE(rawValue(*menuCommand(text)), text);
        // The bar has 55 items to choose and three submenus with identifiers, backup, export and
        // closeMultipleTabs, which makes 58; notifications is the one more.
        QCOMPARE(allMenuCommands().size(), 59);
        // Disabled to begin with, so the true expected below has to come from the identifier and
        // not from the state the item is in.
        QAction unknown;
        unknown.setObjectName(text);
        unknown.setEnabled(false);
        if (!known) {
            player_test::VideoProfile profile;
            QVERIFY(MainMenu().validateMenuItem(&unknown));
        }
    }

    // The validation table: check marks mirror the settings, one of each show and hide pair is
    // shown, and the edit items follow the selection, the cut list, the history and the download.
    void validation_data()
    {
        // One word that validation() turns into a single changed setting, selection or list; an
        // empty one leaves the defaults.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("checked"); // -1: not a check item
        QTest::newRow("by title, sorted by title") << "" << "sortChannelsByTitle" << true << true << 1;
        QTest::newRow("by date, sorted by title") << "" << "sortChannelsByDate" << true << true << 0;
        QTest::newRow("by date, sorted by date") << "sortDate" << "sortChannelsByDate" << true << true << 1;
        QTest::newRow("above, above") << "" << "displayFoldersAbove" << true << true << 1;
        QTest::newRow("below, above") << "" << "displayFoldersBelow" << true << true << 0;
        QTest::newRow("below, below") << "below" << "displayFoldersBelow" << true << true << 1;
        // The enabled column is the answer of validateMenuItem(), which stays true for an item
        // that is hidden because its partner is shown.
        QTest::newRow("show footer, shown") << "" << "showFooter" << true << false << -1;
        QTest::newRow("hide footer, shown") << "" << "hideFooter" << true << true << -1;
        QTest::newRow("show footer, hidden") << "noFooter" << "showFooter" << true << true << -1;
        QTest::newRow("hide footer, hidden") << "noFooter" << "hideFooter" << true << false << -1;
        QTest::newRow("show toolbar, shown") << "" << "showToolbar" << true << false << -1;
        QTest::newRow("hide toolbar, shown") << "" << "hideToolbar" << true << true << -1;
        QTest::newRow("show toolbar, hidden") << "noToolbar" << "showToolbar" << true << true << -1;
        QTest::newRow("hide toolbar, hidden") << "noToolbar" << "hideToolbar" << true << false << -1;
        // Without a main window full screen counts as off, so the exit item is hidden and the
        // enter item shown.
        QTest::newRow("exit full screen, no window") << "" << "exitFullScreen" << true << false << -1;
        QTest::newRow("enter full screen, no window") << "" << "enterFullScreen" << true << true << -1;
        QTest::newRow("all videos, all") << "" << "showAllVideos" << true << true << 1;
        QTest::newRow("unwatched, all") << "" << "showUnwatchedVideos" << true << true << 0;
        QTest::newRow("unwatched, unwatched") << "unwatched" << "showUnwatchedVideos" << true << true << 1;
        QTest::newRow("double, double") << "" << "doubleWindowLayout" << true << true << 1;
        QTest::newRow("triple, double") << "" << "tripleWindowLayout" << true << true << 0;
        QTest::newRow("triple, triple") << "triple" << "tripleWindowLayout" << true << true << 1;
        QTest::newRow("download, idle") << "" << "download" << true << true << -1;
        QTest::newRow("download, running") << "downloading" << "download" << false << true << -1;
        QTest::newRow("mark selected, nothing") << "" << "markSelected" << false << true << -1;
        // The root alone is enough of a selection to mark, even with no channel selected.
        QTest::newRow("mark selected, root only") << "root" << "markSelected" << true << true << -1;
        QTest::newRow("mark selected, a channel") << "channel" << "markSelected" << true << true << -1;
        QTest::newRow("create, nothing selected") << "" << "createFolder" << true << true << -1;
        QTest::newRow("paste, empty cut list") << "" << "paste" << false << true << -1;
        QTest::newRow("paste, a cut") << "cut" << "paste" << true << true << -1;
        QTest::newRow("undo, empty") << "" << "undo" << false << true << -1;
        QTest::newRow("undo, a change") << "undoable" << "undo" << true << true << -1;
        // The undo list has an entry here and the redo list none, which shows that each item looks
        // at its own list.
        QTest::newRow("redo, empty") << "undoable" << "redo" << false << true << -1;
        QTest::newRow("redo, a change") << "redoable" << "redo" << true << true << -1;
        // Stays enabled with nothing to close.
        QTest::newRow("tab items without a tab") << "" << "closeTab" << true << true << -1;
        QTest::newRow("a submenu item") << "" << "closeMultipleTabs" << true << true << -1;
    }

    void validation()
    {
        QFETCH(QString, setup);
        QFETCH(QString, id);
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        QFETCH(int, checked);
        player_test::VideoProfile profile;
        // At most one of these lines applies to a row. They run before the bar is built and its
        // menu opens, so both see the changed state.
        if (setup == "sortDate") channelSort = ChannelSortMode::subscribed;
        if (setup == "below") folderPosition = FolderPosition::folderBelow;
        if (setup == "noFooter") showFooter = false;
        if (setup == "noToolbar") showToolbar = false;
        if (setup == "unwatched") videoListMode = VideoListMode::unwached;
        if (setup == "triple") windowLayout = WindowLayout::triple;
        if (setup == "downloading") Services::downloadInProgress = true;
        if (setup == "root") selectedFolders = {Common::Identifier::empty};
        if (setup == "channel") selectedChannels = {ids::cook};
        // One entry in the cut list is what enables paste; nothing is moved in the tree.
        if (setup == "cut") MoveCache::moves = {NodeMove{ids::cook, QString(), QString(), NodeType::channel}};
        // The container hands out one shared object, so entries from an earlier test are cleared
        // before this row adds its own.
        auto& changes = Common::Container::resolve<Changes>();
        changes.undos.clear();
        changes.redos.clear();
        // The change is put on the list without being carried out; for the menu it counts that the
        // list has an entry.
        if (setup == "undoable") changes.undos.append(std::make_shared<RestoreChange>(ids::old));
        if (setup == "redoable") changes.redos.append(std::make_shared<RestoreChange>(ids::old));
        MainMenu menu;
        std::unique_ptr<QMenuBar> bar(menu.buildMainMenu());
        QAction* item = find(bar.get(), id);
        QVERIFY(item);
        // As the menu opens.
        QMenu* holder = qobject_cast<QMenu*>(item->parent());
        QVERIFY(holder);
        // Stands for opening the menu: the signal makes the items take on their visibility, check
        // marks and enabled state without a menu on the screen.
        emit holder->aboutToShow();
        QCOMPARE(item->isVisible(), visible);
        // A hidden action counts as disabled to the toolkit; validation leaves it enabled.
        QCOMPARE(menu.validateMenuItem(item), enabled);
        if (visible)
            QCOMPARE(item->isEnabled(), enabled);
        // For -1 both checks are skipped; 0 and 1 stand for an unchecked and a checked item.
        if (checked >= 0) {
            QVERIFY(item->isCheckable());
            QCOMPARE(item->isChecked(), bool(checked));
        }
        Services::downloadInProgress = false;
        changes.undos.clear();
        changes.redos.clear();
    }

    // The sign-in bar: the application menu alone, always enabled; five empty menus.
    void signInBar()
    {
        LoginMenu menu;
        std::unique_ptr<QMenuBar> bar(menu.buildMenu());
        QCOMPARE(bar->objectName(), QStringLiteral("LoginMenu"));
        QCOMPARE(describe(bar.get()),
                 lines({"Quenlark|", "Quenlark/About|about|about|", "Quenlark/Update|update|update|", "Quenlark/-",
                        "Quenlark/Hide Quenlark|hide|hideApplication|Ctrl+H",
                        "Quenlark/Hide Others|hideOthers|hideOthers|Ctrl+Alt+H", "Quenlark/Show All|showAll|showAll|",
                        "Quenlark/-", "Quenlark/Quit Quenlark|quit|quit|Ctrl+Q", "Edit|", "Tabs|", "View|",
                        "Windows|", "Help|"}));
        // A running download disables the download item of the main bar; on this bar it must
        // disable nothing.
        Services::downloadInProgress = true;
        for (QAction* item : bar->findChildren<QAction*>())
            QVERIFY(menu.validateMenuItem(item));
        Services::downloadInProgress = false;
        std::unique_ptr<QMenuBar> second(menu.buildMenu());
        QCOMPARE(describe(second.get()), describe(bar.get()));
    }

    // Every item of the real main window's bar, chosen, reaches its target or is disabled,
    // without a crash.
    void walkEveryItem();

    // Every listed key, pressed in the tree of an active main window, runs its item when the item
    // validates, and otherwise runs nothing at all.
    void keys_data();
    void keys();
    // The keys above are all the bar has.
    void keysCoverTheBar();
    // A text field keeps its own editing keys while their items are disabled.
    void textFieldKeepsItsKeys();
};

// main() needs no more than the class declaration above, so the longer test bodies can follow it.
QTEST_MAIN(tst_MenuBars)
#include "tst_MenuBars.moc"

namespace {
// Closes the modal windows a command may open (category dialogs, QR code), so the walk goes on;
// the identifiers of those it closed go to the log.
void closeModals(QStringList* log = nullptr)
{
    Windows& w = MainShell::windows();
    // The casts bring three window types to their common base, so that one loop serves them. A
    // controller not yet made is null and is passed over, and isWindowLoaded() is asked before
    // window() is used.
    for (WindowController* modal : {static_cast<WindowController*>(w.createWindow.get()),
                                    static_cast<WindowController*>(w.renameWindow.get()),
                                    static_cast<WindowController*>(w.qrWindow.get())})
        if (modal && modal->isWindowLoaded() && modal->window() && modal->window()->isVisible()) {
            // The identifier is read before close(), while the window is certain to be there.
            if (log)
                log->append(modal->window()->identifier());
            modal->window()->close();
        }
}

// Brings the main window back after a command has hidden it, minimized it or opened another window
// in front, and puts the focus into the tree, where the keys are expected to arrive.
void activate(Window* window)
{
    showAllApplications();
    window->activateWindow();
    // Just a warning, so a platform that is slow to activate windows does not end the walk here.
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the main window did not become active");
    // Looked up anew at each call and tested for null, because the walk also comes here after the
    // sign-out, when there may be no main controller.
    auto* main = Common::Views::resolve<MainController>();
    if (main && main->nodeMixedController->isViewLoaded())
        main->nodeMixedController->view()->setFocus();
}
} // namespace

void tst_MenuBars::walkEveryItem()
{
    Browser browser;
    MainShell shell;
    answerDialogs(QStringLiteral("Cancel"), nullptr);
    // A command that opens a modal window may not return from trigger() until that window closes.
    // Timers still fire while it is open, so this one closes it from within.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [] { closeModals(); });
    closer.start(50);
    Window* window = shell.window();
    QMenuBar* bar = MainShell::windows().menu();
    QVERIFY(bar);
    // A selected channel and, further down, an open tab give the edit and tab items something to
    // work on.
    selectedChannels = {ids::cook};
    Data::Video video;
    video.id = QStringLiteral("cookPasta01");
    video.channelId = ids::cook;
    shell.main->youTubeController->openInNewTab(video);
    TabBar* tabs = shell.main->youTubeController->tabView->tabBar;
    // Counts how often each identifier fired. The walk expects exactly 1 right after its own
    // trigger(), which also catches an item that fires twice or that another command sets off.
    QHash<QString, int> fired;
    const QList<QAction*> items = bar->findChildren<QAction*>();
    for (QAction* item : items)
        if (!item->objectName().isEmpty())
            connect(item, &QAction::triggered, this, [&fired, item] { ++fired[item->objectName()]; });

    Windows& w = MainShell::windows();
    // The effect to look for after an item has run, by identifier. Each is tested right after its
    // own item, because later ones undo it: closeTab leaves no tab and reopenTab brings one back.
    // Items that are not listed just have to fire once and not crash.
    const QHash<QString, std::function<bool()>> reached = {
        {"about", [] { return bool(qApp->activeModalWidget() || QApplication::topLevelWidgets().count() > 0); }},
        {"settings", [&w] { return bool(w.settingsWindow); }},
        {"archive", [&w] { return bool(w.archiveWindow); }},
        {"markByTime", [&w] { return bool(w.markWindow); }},
        {"sendFeedback", [&w] { return bool(w.feedbackWindow); }},
        {"closeTab", [tabs] { return tabs->tabs().isEmpty(); }},
        {"reopenTab", [tabs] { return !tabs->tabs().isEmpty(); }},
        {"showUnwatchedVideos", [] { return videoListMode == VideoListMode::unwached; }},
        {"showAllVideos", [] { return videoListMode == VideoListMode::all; }},
        {"sortChannelsByDate", [] { return channelSort == ChannelSortMode::subscribed; }},
        {"sortChannelsByTitle", [] { return channelSort == ChannelSortMode::title; }},
        {"displayFoldersBelow", [] { return folderPosition == FolderPosition::folderBelow; }},
        {"displayFoldersAbove", [] { return folderPosition == FolderPosition::folderAbove; }},
        {"hideToolbar", [] { return !showToolbar; }},
        {"showToolbar", [] { return bool(showToolbar); }},
        {"hideFooter", [] { return !showFooter; }},
        {"showFooter", [] { return bool(showFooter); }},
        {"tripleWindowLayout", [] { return windowLayout == WindowLayout::triple; }},
        {"doubleWindowLayout", [] { return windowLayout == WindowLayout::double_; }},
        {"requestFeature", [&browser] { return !browser.opened.isEmpty(); }},
        {"markAll", [] { return Common::Container::resolve<Data::Schema>().videoCount() == 0; }},
    };

    // The items, in the bar's order, the sign-out last; each validated as its menu opens.
    QList<QAction*> walk;
    // Submenus are found as well, so their items join the walk. Actions that carry a menu are left
    // out, since choosing them just opens it.
    for (QMenu* menu : bar->findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            if (!item->objectName().isEmpty() && !item->menu())
                walk.append(item);
    // Moves the sign-out to the end and keeps the others in their order, on which effects such as
    // closing and then reopening a tab depend.
    std::stable_partition(walk.begin(), walk.end(), [](QAction* item) { return item->objectName() != "logout"; });
    // Guards against a walk that silently misses items; a new item in the bar raises this number.
    QCOMPARE(walk.size(), 55);
    QStringList disabled;
    MainMenu& menu = *MainShell::windows().mainMenu;
    // The first pass runs everything but the sign-out, the second the sign-out alone. That leaves
    // a point in between where the old bar still exists and the disabled items can be checked once
    // more.
    for (int pass = 0; pass < 2; ++pass) {
        for (QAction* item : walk) {
            const QString id = item->objectName();
            if (pass == 0 && id == QLatin1String("logout"))
                continue;
            if (pass == 1 && id != QLatin1String("logout"))
                continue;
            // Refreshes the items of this menu, since earlier commands have changed settings and
            // selection since it was last validated.
            emit qobject_cast<QMenu*>(item->parent())->aboutToShow();
            // A disabled item is noted and not triggered; after the first pass the noted items are
            // validated again.
            if (!menu.validateMenuItem(item)) {
                disabled.append(id);
                continue;
            }
            item->trigger();
            QTest::qWait(10);
            QVERIFY2(fired.value(id) == 1, qPrintable(id));
            if (reached.contains(id))
                QVERIFY2(reached[id](), qPrintable(id));
            // A switch of layout finishes through timers, so the next command waits until the
            // columns are in place.
            if (id == QLatin1String("tripleWindowLayout") || id == QLatin1String("doubleWindowLayout"))
                QTest::qWait(MainControllerBase::slideMsecs + 150);
            activate(window);
        }
        // Before the sign-out replaces the bar: what was disabled is still so.
        if (pass == 0)
            for (const QString& id : disabled)
                QVERIFY2(!menu.validateMenuItem(find(bar, id)), qPrintable(id));
    }
}

namespace {
// One key press to try: setup names the state that keys() prepares, and enabled says whether the
// press must run the item once or change nothing at all.
struct KeyRow {
    const char* name;
    const char* key;
    const char* id;
    const char* setup;
    bool enabled;
};

// Many items whose state depends on selection, history or download have a row for each outcome.
// keysCoverTheBar() compares the identifiers here with the bar, so an item that gets a key needs
// at least one row, and a row whose item loses its key has to go.
const KeyRow keyRows[] = {
    {"settings", "Ctrl+,", "settings", "", true},
    {"archive", "Ctrl+Alt+,", "archive", "", true},
    {"hide", "Ctrl+H", "hide", "", true},
    {"hide others", "Ctrl+Alt+H", "hideOthers", "", true},
    {"quit", "Ctrl+Q", "quit", "", true},
    {"download", "Ctrl+D", "download", "", true},
    {"download while one runs", "Ctrl+D", "download", "downloading", false},
    {"mark all", "Ctrl+Alt+Return", "markAll", "", true},
    {"mark selected, a channel", "Ctrl+Return", "markSelected", "channel", true},
    {"mark selected, nothing selected", "Ctrl+Return", "markSelected", "", false},
    {"create, nothing selected", "Ctrl+N", "createFolder", "", true},
    {"rename, a category", "Ctrl+R", "renameFolder", "category", true},
    {"rename, a channel", "Ctrl+R", "renameFolder", "channel", false},
    {"remove, a channel", "Ctrl+Backspace", "remove", "channel", true},
    {"remove, nothing selected", "Ctrl+Backspace", "remove", "", false},
    {"cut, a channel", "Ctrl+X", "cut", "channel", true},
    {"cut, nothing selected", "Ctrl+X", "cut", "", false},
    {"paste, a cut channel into a category", "Ctrl+V", "paste", "cut", true},
    {"paste, nothing cut", "Ctrl+V", "paste", "category", false},
    {"undo, a marking", "Ctrl+Z", "undo", "marked", true},
    {"undo, empty history", "Ctrl+Z", "undo", "channel", false},
    {"redo, an undone marking", "Ctrl+Alt+Z", "redo", "undone", true},
    {"redo, nothing undone", "Ctrl+Alt+Z", "redo", "marked", false},
    {"close tab, a tab", "Ctrl+W", "closeTab", "tab", true},
    {"close tab, no tab", "Ctrl+W", "closeTab", "", true},
    {"all videos", "Ctrl+Shift+A", "showAllVideos", "unwatched", true},
    {"unwatched videos", "Ctrl+Shift+U", "showUnwatchedVideos", "", true},
};

// What the key commands can change, in one line.
QString snapshot(const MainShell& shell)
{
    const Data::Schema& schema = Common::Container::resolve<Data::Schema>();
    const Changes& changes = Common::Container::resolve<Changes>();
    const Windows& w = MainShell::windows();
    // Each arg() fills the lowest marker left, so the calls must stay in the order of the numbers.
    // The three window flags stand side by side: "windows 100" means that just the settings window
    // exists. The download flag has to stay last, because keys() looks for "downloading 1" at the
    // very end of the text.
    return QStringLiteral("videos %1 cook %2 in %3, cut %4, history %5/%6, mode %7, tabs %8, windows %9%10%11, "
                          "minimized %12, downloading %13")
        .arg(schema.videoCount())
        .arg(schema.videoCount(ids::cook))
        .arg(schema.parent(ids::cook).value_or(QStringLiteral("none")))
        .arg(MoveCache::moves.size())
        .arg(changes.undos.size())
        .arg(changes.redos.size())
        .arg(int(VideoListMode(videoListMode)))
        .arg(shell.main->youTubeController->tabView->tabBar->tabs().size())
        .arg(bool(w.settingsWindow))
        .arg(bool(w.archiveWindow))
        .arg(bool(w.markWindow))
        .arg(shell.window()->isMinimized())
        .arg(Services::downloadInProgress);
}
} // namespace

void tst_MenuBars::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("enabled");
    for (const KeyRow& row : keyRows)
        QTest::newRow(row.name) << QString::fromLatin1(row.key) << QString::fromLatin1(row.id)
                                << QString::fromLatin1(row.setup) << row.enabled;
}

// Prepares the state by the tree and the command palette, sends the key to the focused tree as a
// user would, and compares a snapshot from before with one from after. A disabled item must leave
// the two equal; an enabled one must fire once and show its effect.
void tst_MenuBars::keys()
{
    QFETCH(QString, key);
    QFETCH(QString, id);
    QFETCH(QString, setup);
    QFETCH(bool, enabled);
    Browser browser;
    MainShell shell;
    answerDialogs(QStringLiteral("Cancel"), nullptr);
    QStringList modals;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&modals] { closeModals(&modals); });
    closer.start(50);
    Data::Schema& schema = Common::Container::resolve<Data::Schema>();
    auto& changes = Common::Container::resolve<Changes>();
    changes.undos.clear();
    changes.redos.clear();
    // Taken before any setup marks the channel, because the undo row expects this number back. It
    // must be above 0, or marking the channel would change nothing and neither undo nor redo could
    // show an effect.
    const int cookUnwatched = schema.videoCount(ids::cook);
    QVERIFY(cookUnwatched > 0);
    MixedNodeController& tree = *shell.main->nodeMixedController;
    CommandPalette& palette = CommandPalette::shared();
    // The tree starts with its root selected, which selects every channel.
    tree.outlineView->outlineView->deselectAll();
    QVERIFY(selectedFolders.isEmpty() && selectedChannels.isEmpty());
    // The steps build on each other in this order. For "cut" the channel is revealed, cut, and
    // then the category is revealed as the place to paste into. For "undone" the channel is
    // revealed, marked, and the marking taken back, which leaves an entry to redo.
    if (setup == "channel" || setup == "cut" || setup == "marked" || setup == "undone")
        tree.reveal(ids::cook);
    if (setup == "cut")
        palette.cut();
    if (setup == "category" || setup == "cut")
        tree.reveal(ids::music);
    if (setup == "marked" || setup == "undone")
        palette.markSelected();
    if (setup == "undone")
        palette.undo();
    if (setup == "tab")
        shell.main->youTubeController->openInNewTab(player_test::fixtureVideos().first().video);
    if (setup == "unwatched")
        palette.showUnwatchedVideos();
    // The flag alone stands for a running download; no transfer is started for this row.
    if (setup == "downloading")
        Services::downloadInProgress = true;

    QMenuBar* bar = MainShell::windows().menu();
    QAction* item = find(bar, id);
    QVERIFY(item);
    // The table's key is compared with the item's here, so the press below can use the item's own
    // shortcut.
    QCOMPARE(item->shortcut(), QKeySequence::fromString(key, QKeySequence::PortableText));
    int fired = 0;
    connect(item, &QAction::triggered, this, [&fired] { ++fired; });
    // Shortcuts are matched in the active window, so it has to be in front before the key is sent,
    // and the tree has to hold the focus.
    activate(shell.window());
    tree.outlineView->outlineView->setFocus();
    QVERIFY(QApplication::focusWidget());
    // Taken after all the preparation, so any difference later comes from the key press.
    const QString before = snapshot(shell);

    QTest::keySequence(QApplication::focusWidget(), item->shortcut());
    // The command's own effect, before a failing download or a closed dialog moves on.
    const QString after = snapshot(shell);
    // Gives a second or late run of the command time to show in the counter, and the timer time to
    // close and log a modal window.
    QTest::qWait(100);
    // Cleared before the first comparison, since a failing one returns from the test on the spot.
    Services::downloadInProgress = false;

    QCOMPARE(fired, enabled ? 1 : 0);
    if (!enabled) {
        // One comparison of texts covers everything that snapshot() lists; the modal windows are
        // not in it and are checked by their log.
        QCOMPARE(after, before);
        QVERIFY(modals.isEmpty());
        return;
    }
    Windows& w = MainShell::windows();
    // The effect expected from each key. The download row looks at the snapshot and not at the
    // flag, which has been cleared by now. The two category commands must have opened exactly one
    // modal window, known by its logged identifier. Items without an entry, such as quit and
    // hideOthers, just have to fire once.
    const QHash<QString, std::function<bool()>> reached = {
        {"settings", [&w] { return bool(w.settingsWindow); }},
        {"archive", [&w] { return bool(w.archiveWindow); }},
        {"hide", [&shell] { return shell.window()->isMinimized(); }},
        {"download", [&after] { return after.endsWith(QLatin1String("downloading 1")); }},
        {"markAll", [&schema] { return schema.videoCount() == 0; }},
        {"markSelected", [&schema] { return schema.videoCount(ids::cook) == 0; }},
        {"createFolder", [&modals] { return modals == QStringList{QStringLiteral("Create")}; }},
        {"renameFolder", [&modals] { return modals == QStringList{QStringLiteral("Rename")}; }},
        {"remove", [&schema] { return !schema.parent(ids::cook).has_value(); }},
        {"cut", [] { return MoveCache::moves.size() == 1 && MoveCache::moves[0].id == ids::cook; }},
        {"paste", [&schema] { return schema.parent(ids::cook) == ids::music; }},
        {"undo", [&schema, cookUnwatched] { return schema.videoCount(ids::cook) == cookUnwatched; }},
        {"redo", [&schema] { return schema.videoCount(ids::cook) == 0; }},
        {"closeTab", [&shell] { return shell.main->youTubeController->tabView->tabBar->tabs().isEmpty(); }},
        {"showAllVideos", [] { return videoListMode == VideoListMode::all; }},
        {"showUnwatchedVideos", [] { return videoListMode == VideoListMode::unwached; }},
    };
    // On failure the message shows the state before the key and the state now, which tells what
    // the key did instead.
    if (reached.contains(id))
        QVERIFY2(reached[id](), qPrintable(before + QStringLiteral(" -> ") + snapshot(shell)));
}

void tst_MenuBars::keysCoverTheBar()
{
    player_test::VideoProfile profile;
    MainMenu menu;
    std::unique_ptr<QMenuBar> bar(menu.buildMainMenu());
    QStringList withKeys;
    for (QAction* item : bar->findChildren<QAction*>())
        if (!item->shortcut().isEmpty())
            withKeys.append(item->objectName());
    QStringList listed;
    // An identifier with several rows is listed once. The bar's list keeps repeats, so two items
    // with keys and the same identifier would make the comparison fail.
    for (const KeyRow& row : keyRows)
        if (!listed.contains(QString::fromLatin1(row.id)))
            listed.append(QString::fromLatin1(row.id));
    // Bar and table have different orders, so both lists are sorted to compare just what they
    // contain.
    withKeys.sort();
    listed.sort();
    QCOMPARE(listed, withKeys);
}

void tst_MenuBars::textFieldKeepsItsKeys()
{
    MainShell shell;
    // With an empty history the undo item is disabled, which is the state this test is about: the
    // key must then reach the text field.
    Common::Container::resolve<Changes>().undos.clear();
    activate(shell.window());
    QLineEdit* field = shell.main->nodeMixedController->searchView->textView;
    field->setFocus();
    // Letters typed in a row form a single undo step in a QLineEdit, so one Ctrl+Z takes back all
    // four and leaves the field empty.
    QTest::keyClicks(field, QStringLiteral("jazz"));
    // Makes sure the menu item really is disabled; otherwise the key could run the menu's command
    // and the test would prove nothing about the field.
    QVERIFY(!MainMenu().validateMenuItem(find(MainShell::windows().menu(), QStringLiteral("undo"))));
    QTest::keySequence(field, QKeySequence(Qt::ControlModifier | Qt::Key_Z));
    QCOMPARE(field->text(), QString());
}
