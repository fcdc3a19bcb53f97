#include <QtTest>

#include "CommandsFixture.h"

#include "core/Authentication.h"
#include "core/Services.h"
#include "core/Windows.h"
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
#include "tree/MixedNodeController.h"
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
            lines.append(path + QStringLiteral("/-"));
            continue;
        }
        lines.append(path + QLatin1Char('/') + item->text() + QLatin1Char('|') + item->objectName() + QLatin1Char('|')
                     + Menu::action(item) + QLatin1Char('|') + item->shortcut().toString(QKeySequence::PortableText));
        if (item->menu())
            lines.append(describe(item->menu(), path + QLatin1Char('/') + item->text()));
    }
    return lines;
}

QStringList describe(const QMenuBar* bar)
{
    QStringList lines;
    for (const QAction* top : bar->actions()) {
        lines.append(top->text() + QLatin1Char('|') + top->objectName());
        lines.append(describe(top->menu(), top->text()));
    }
    return lines;
}

QAction* find(QMenuBar* bar, const QString& id)
{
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
        Services::downloadInProgress = false;
    }

    // The six menus with every item's title, identifier, handler and key, in order.
    void mainMenuStructure()
    {
        player_test::VideoProfile profile;
        MainMenu menu;
        std::unique_ptr<QMenuBar> bar(menu.buildMainMenu());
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
        if (known)
            QCOMPARE(rawValue(*menuCommand(text)), text);
        QCOMPARE(allMenuCommands().size(), 59);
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
        QTest::newRow("show footer, shown") << "" << "showFooter" << true << false << -1;
        QTest::newRow("hide footer, shown") << "" << "hideFooter" << true << true << -1;
        QTest::newRow("show footer, hidden") << "noFooter" << "showFooter" << true << true << -1;
        QTest::newRow("hide footer, hidden") << "noFooter" << "hideFooter" << true << false << -1;
        QTest::newRow("show toolbar, shown") << "" << "showToolbar" << true << false << -1;
        QTest::newRow("hide toolbar, shown") << "" << "hideToolbar" << true << true << -1;
        QTest::newRow("show toolbar, hidden") << "noToolbar" << "showToolbar" << true << true << -1;
        QTest::newRow("hide toolbar, hidden") << "noToolbar" << "hideToolbar" << true << false << -1;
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
        QTest::newRow("mark selected, root only") << "root" << "markSelected" << true << true << -1;
        QTest::newRow("mark selected, a channel") << "channel" << "markSelected" << true << true << -1;
        QTest::newRow("create, nothing selected") << "" << "createFolder" << true << true << -1;
        QTest::newRow("paste, empty cut list") << "" << "paste" << false << true << -1;
        QTest::newRow("paste, a cut") << "cut" << "paste" << true << true << -1;
        QTest::newRow("undo, empty") << "" << "undo" << false << true << -1;
        QTest::newRow("undo, a change") << "undoable" << "undo" << true << true << -1;
        QTest::newRow("redo, empty") << "undoable" << "redo" << false << true << -1;
        QTest::newRow("redo, a change") << "redoable" << "redo" << true << true << -1;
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
        if (setup == "sortDate") channelSort = ChannelSortMode::subscribed;
        if (setup == "below") folderPosition = FolderPosition::folderBelow;
        if (setup == "noFooter") showFooter = false;
        if (setup == "noToolbar") showToolbar = false;
        if (setup == "unwatched") videoListMode = VideoListMode::unwached;
        if (setup == "triple") windowLayout = WindowLayout::triple;
        if (setup == "downloading") Services::downloadInProgress = true;
        if (setup == "root") selectedFolders = {Common::Identifier::empty};
        if (setup == "channel") selectedChannels = {ids::cook};
        if (setup == "cut") MoveCache::moves = {NodeMove{ids::cook, QString(), QString(), NodeType::channel}};
        auto& changes = Common::Container::resolve<Changes>();
        changes.undos.clear();
        changes.redos.clear();
        if (setup == "undoable") changes.undos.append(std::make_shared<RestoreChange>(ids::old));
        if (setup == "redoable") changes.redos.append(std::make_shared<RestoreChange>(ids::old));
        MainMenu menu;
        std::unique_ptr<QMenuBar> bar(menu.buildMainMenu());
        QAction* item = find(bar.get(), id);
        QVERIFY(item);
        // As the menu opens.
        QMenu* holder = qobject_cast<QMenu*>(item->parent());
        QVERIFY(holder);
        emit holder->aboutToShow();
        QCOMPARE(item->isVisible(), visible);
        // A hidden action counts as disabled to the toolkit; validation leaves it enabled.
        QCOMPARE(menu.validateMenuItem(item), enabled);
        if (visible)
            QCOMPARE(item->isEnabled(), enabled);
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
        Services::downloadInProgress = true;
        for (QAction* item : bar->findChildren<QAction*>())
            QVERIFY(menu.validateMenuItem(item));
        Services::downloadInProgress = false;
        std::unique_ptr<QMenuBar> second(menu.buildMenu());
        QCOMPARE(describe(second.get()), describe(bar.get()));
    }

    // Every item of the real main window's bar, chosen, reaches its target or is disabled,
    // without a crash.
    void walkEveryItemAndKey();
};

QTEST_MAIN(tst_MenuBars)
#include "tst_MenuBars.moc"

namespace {
// Closes the modal windows a command may open (category dialogs, QR code), so the walk goes on.
void closeModals()
{
    Windows& w = MainShell::windows();
    for (WindowController* modal : {static_cast<WindowController*>(w.createWindow.get()),
                                    static_cast<WindowController*>(w.renameWindow.get()),
                                    static_cast<WindowController*>(w.qrWindow.get())})
        if (modal && modal->isWindowLoaded() && modal->window())
            modal->window()->close();
}

void activate(Window* window)
{
    showAllApplications();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the main window did not become active");
    auto* main = Common::Views::resolve<MainController>();
    if (main && main->nodeMixedController->isViewLoaded())
        main->nodeMixedController->view()->setFocus();
}
} // namespace

void tst_MenuBars::walkEveryItemAndKey()
{
    Browser browser;
    MainShell shell;
    answerDialogs(QStringLiteral("Cancel"), nullptr);
    QTimer closer;
    connect(&closer, &QTimer::timeout, &closeModals);
    closer.start(50);
    Window* window = shell.window();
    QMenuBar* bar = MainShell::windows().menu();
    QVERIFY(bar);
    selectedChannels = {ids::cook};
    Data::Video video;
    video.id = QStringLiteral("cookPasta01");
    video.channelId = ids::cook;
    shell.main->youTubeController->openInNewTab(video);
    TabBar* tabs = shell.main->youTubeController->tabView->tabBar;
    QHash<QString, int> fired;
    const QList<QAction*> items = bar->findChildren<QAction*>();
    for (QAction* item : items)
        if (!item->objectName().isEmpty())
            connect(item, &QAction::triggered, this, [&fired, item] { ++fired[item->objectName()]; });

    Windows& w = MainShell::windows();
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
    for (QMenu* menu : bar->findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            if (!item->objectName().isEmpty() && !item->menu())
                walk.append(item);
    std::stable_partition(walk.begin(), walk.end(), [](QAction* item) { return item->objectName() != "logout"; });
    QCOMPARE(walk.size(), 55);
    QStringList disabled;
    MainMenu& menu = *MainShell::windows().mainMenu;
    for (int pass = 0; pass < 2; ++pass) {
        for (QAction* item : walk) {
            const QString id = item->objectName();
            if (pass == 0 && id == QLatin1String("logout"))
                continue;
            if (pass == 1 && id != QLatin1String("logout"))
                continue;
            emit qobject_cast<QMenu*>(item->parent())->aboutToShow();
            if (!menu.validateMenuItem(item)) {
                disabled.append(id);
                continue;
            }
            item->trigger();
            QTest::qWait(10);
            QVERIFY2(fired.value(id) == 1, qPrintable(id));
            if (reached.contains(id))
                QVERIFY2(reached[id](), qPrintable(id));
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
