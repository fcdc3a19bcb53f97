// The web player's own logic, without a network: the navigation policy, the title step, the
// adoption of a page's video, the page menu and its actions, the start time and the scripts.

#include "PlayerFixture.h"

#include "EditingFixture.h"
#include "TreeFixture.h"

#include "shared/Settings.h"
#include "core/Storyboards.h"
#include "core/Windows.h"
#include "extras/QRController.h"
#include "extras/QRWindow.h"
#include "player/PageScripts.h"
#include "player/PlayerProfile.h"
#include "player/PlayerView.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"
#include "support/FakePlayerView.h"
#include "player/WebPage.h"
#include "toolkit/lists/PlainOutlineView.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <common/Views.h>
#include <common/YouTube.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

using namespace quenlark;
using namespace player_test;

namespace {


// What one title change sends for each enabled script: the earlier timer is stopped first.
QStringList autoplayScripts()
{
    return {PageScripts::stopAutoplaySwitch, PageScripts::autoplaySwitch};
}
QStringList cinemaScripts()
{
    return {PageScripts::stopCinema, PageScripts::cinema};
}

// A page whose navigation decisions can be asked for directly.
class ProbePage : public WebPage {
public:
    using WebPage::WebPage;
    using WebPage::acceptNavigationRequest;
};

// A fresh profile with the settings' defaults, and a player of its own video on its own channel.
struct Player {
    TempProfile profile;
    std::unique_ptr<RecordingWebView> view;

    Player()
    {
        registerDefaultSettings();
        view = std::make_unique<RecordingWebView>(ownChannel, own, watch(own));
    }
};

// The pane with these tabs, each added selected, registered as the players find it.
std::unique_ptr<TabView> tabViewWith(const QList<TabObj>& tabs)
{
    auto tabView = std::make_unique<TabView>();
    for (const TabObj& tab : tabs)
        tabView->tabBar->addTab(new TabItem(tab), true);
    return tabView;
}

QStringList titles(const TabView& tabView)
{
    QStringList result;
    for (const TabItem* tab : tabView.tabBar->tabs())
        result.append(tab->title);
    return result;
}

// The menu's items as their texts, separators as "-".
QStringList texts(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

QAction* item(const QMenu& menu, const QString& name)
{
    for (QAction* action : menu.actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

using Nav = QWebEnginePage::NavigationType;

} // namespace

class tst_WebView : public QObject {
    Q_OBJECT
    // The tabs here stand for a player's neighbours; their own players need no engine.
    FakePlayerView::Installed fakePlayers;

private Q_SLOTS:
    // Every player uses the one named profile, which keeps its storage on disk in the
    // application's folders, its cookies included.
    void playersShareOnePersistentProfile()
    {
        QWebEngineProfile* profile = PlayerProfile::shared();
        QVERIFY(!profile->isOffTheRecord());
        QCOMPARE(profile->storageName(), QStringLiteral("player"));
        QCOMPARE(profile->persistentStoragePath(), Common::FileSystem::applicationFolder() + "/player");
        QCOMPARE(profile->cachePath(), Common::FileSystem::cacheFolder() + "/player");
        QCOMPARE(profile->persistentCookiesPolicy(), QWebEngineProfile::ForcePersistentCookies);
        PlayerView first(ownChannel, own, watch(own));
        PlayerView second(ownChannel, other, watch(other));
        QCOMPARE(first.webView->page()->profile(), profile);
        QCOMPARE(second.webView->page()->profile(), profile);
        QVERIFY(first.webView->settings()->testAttribute(QWebEngineSettings::FullScreenSupportEnabled));
        QCOMPARE(first.webView->parentWidget(), &first);
    }

    void scriptTexts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("length");
        QTest::newRow("pause") << PageScripts::pause
                               << "var video = document.querySelector('video'); if (video) { video.pause(); }" << 74;
        QTest::newRow("play") << PageScripts::play
                              << "var video = document.querySelector('video'); if (video) { video.play(); }" << 73;
        QTest::newRow("current time") << PageScripts::currentTime << "document.querySelector('video').currentTime" << 43;
        QTest::newRow("autoplay switch") << PageScripts::autoplaySwitch
                                         << "var auto_id = window.setInterval(\n"
                                            "function (window) {\n"
                                            "    let a = window.document.querySelector(\".ytp-autonav-toggle-button\");\n"
                                            "    if (a.getAttribute(\"aria-checked\") == \"true\") { a.click(); window.clearInterval(auto_id); }\n"
                                            "    else { window.clearInterval(auto_id); }\n"
                                            "  }, 1024, window );"
                                         << 287;
        QTest::newRow("cinema") << PageScripts::cinema
                                << "var cinema_id = window.setInterval(\n"
                                   "function (window) {\n"
                                   "const isDefaultView = document.getElementById('player-container-inner')?.children?.length === 0;\n"
                                   "if (isDefaultView == false)\n"
                                   "{\n"
                                   "    let a = window.document.querySelector(\".ytp-size-button\");\n"
                                   "    a.click();\n"
                                   "    window.clearInterval(cinema_id);\n"
                                   "}\n"
                                   "}, 64, window );"
                                << 316;
    }

    void scriptTexts()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QFETCH(int, length);
        QCOMPARE(script, expected);
        QCOMPARE(script.size(), length);
    }

    // The policy decides on the parsed address, in every frame.
    void policy_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("allowed");
        const auto row = [](const char* name, const char* address, bool allowed, bool mainFrame = true) {
            QTest::newRow(name) << QString::fromLatin1(address) << mainFrame << allowed;
        };
        row("the empty page", "about:blank", true);
        row("a watch page", "https://www.youtube.com/watch?v=AAAAAAAAAAA", true);
        row("YouTube's host in capitals", "https://WWW.YouTube.COM/feed/subscriptions", true);
        row("YouTube's account host", "https://accounts.youtube.com/accounts/SetSID", true);
        row("Google's account host", "https://accounts.google.com/ServiceLogin?continue=x", true);
        row("Google's account host in capitals", "https://Accounts.Google.COM/", true);
        row("Google's account host in Germany", "https://accounts.google.de/accounts/SetSID", true);
        row("Google's account host in Britain", "https://accounts.google.co.uk/accounts/SetSID", true);
        row("Google's account host in Japan", "https://ACCOUNTS.GOOGLE.CO.JP/", true);
        row("Google's account host in Brazil", "https://accounts.google.com.br/", true);
        row("a YouTube frame", "https://www.youtube.com/embed/AAAAAAAAAAA", true, false);

        row("no address", "", false);
        row("the empty page with a query", "about:blank?x", false);
        row("the empty page with a fragment", "about:blank#top", false);
        row("user info before another host", "https://www.youtube.com@evil.example/watch?v=AAAAAAAAAAA", false);
        row("user info before YouTube's host", "https://user:secret@www.youtube.com/", false);
        row("a user name before YouTube's host", "https://someone@www.youtube.com/", false);
        row("YouTube's name under another domain", "https://www.youtube.evil.example/", false);
        row("YouTube's host as a sub-domain", "https://www.youtube.com.evil.example/", false);
        row("a longer host", "https://www.youtubeevil.com/", false);
        row("Google's account host as a sub-domain", "https://accounts.google.com.evil.example/", false);
        row("Google's account name in another domain", "https://accounts.google.evil/", false);
        row("Google's account name in a look-alike country domain", "https://accounts.google.co.evil/", false);
        row("YouTube's account host as a sub-domain", "https://accounts.youtube.com.evil.example/", false);
        row("a sub-domain of YouTube's host", "https://evil.www.youtube.com/", false);
        row("another YouTube host", "https://m.youtube.com/", false);
        row("another Google host", "https://mail.google.com/", false);
        row("plain http", "http://www.youtube.com/", false);
        row("javascript", "javascript:alert(1)", false);
        row("data", "data:text/html,<p>hello</p>", false);
        row("a file", "file:///etc/passwd", false);
        row("a web socket", "wss://www.youtube.com/", false);
        row("a frame of another site", "https://evil.example/frame", false, false);
        row("a frame with user info", "https://www.youtube.com@evil.example/", false, false);
    }

    void policy()
    {
        QFETCH(QString, address);
        QFETCH(bool, mainFrame);
        QFETCH(bool, allowed);
        Player player;
        ProbePage page(PlayerProfile::shared(), player.view.get());
        QCOMPARE(page.acceptNavigationRequest(QUrl(address), QWebEnginePage::NavigationTypeLinkClicked, mainFrame), allowed);
        QCOMPARE(page.acceptNavigationRequest(QUrl(address), QWebEnginePage::NavigationTypeBackForward, mainFrame), allowed);
    }

    // Back and forward give the player the identity of the page it returns to.
    void backForward_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("videoId");
        QTest::addColumn<QString>("videoUrl");
        QTest::addColumn<QString>("channelId");
        const QString remembered = watch(other) + "&list=PL1";
        QTest::newRow("back to a remembered video")
            << watch(other) << int(Nav::NavigationTypeBackForward) << true << other << remembered << "UCother";
        QTest::newRow("back to an unknown video")
            << watch(third) << int(Nav::NavigationTypeBackForward) << true << third << watch(third) << "";
        QTest::newRow("back to a page without a video") << "https://www.youtube.com/feed/subscriptions"
                                                        << int(Nav::NavigationTypeBackForward) << true << own
                                                        << watch(own) << ownChannel;
        QTest::newRow("a link is no return") << watch(other) << int(Nav::NavigationTypeLinkClicked) << true << own
                                             << watch(own) << ownChannel;
        QTest::newRow("back to a refused page")
            << "https://www.youtube.com@evil.example/watch?v=BBBBBBBBBBB" << int(Nav::NavigationTypeBackForward)
            << false << own << watch(own) << ownChannel;
    }

    void backForward()
    {
        QFETCH(QString, address);
        QFETCH(int, type);
        QFETCH(bool, allowed);
        Player player;
        WebView& view = *player.view;
        view.container.insert(WebViewData{other, watch(other) + "&list=PL1", QStringLiteral("UCother")});
        QCOMPARE(view.decidePolicy(QUrl(address), Nav(type)), allowed);
        QTEST(view.videoId, "videoId");
        QTEST(view.videoUrl, "videoUrl");
        QTEST(view.channelId, "channelId");
        QCOMPARE(view.currentVideoId, own);
    }

    // A finished load remembers the player's own video, or adopts the page's.
    void finishedLoads_data()
    {
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<QStringList>("finished");
        QTest::addColumn<QString>("videoId");
        QTest::addColumn<QString>("videoUrl");
        QTest::addColumn<QString>("channelId");
        QTest::addColumn<int>("records");
        QTest::newRow("own video twice: one record")
            << false << QStringList{watch(own), watch(own)} << own << watch(own) << ownChannel << 1;
        QTest::newRow("a remembered video: its channel returns")
            << true << QStringList{watch(other)} << other << watch(other) + "&list=PL1" << "UCother" << 1;
        QTest::newRow("an unknown video: no channel")
            << false << QStringList{watch(third)} << third << watch(third) << "" << 0;
        QTest::newRow("a page without a video") << false << QStringList{"https://www.youtube.com/feed/trending"} << own
                                                << watch(own) << ownChannel << 0;
        QTest::newRow("no address") << false << QStringList{QString()} << own << watch(own) << ownChannel << 0;
    }

    void finishedLoads()
    {
        QFETCH(bool, remembered);
        QFETCH(QStringList, finished);
        QFETCH(int, records);
        Player player;
        WebView& view = *player.view;
        if (remembered)
            view.container.insert(WebViewData{other, watch(other) + "&list=PL1", QStringLiteral("UCother")});
        for (const QString& address : finished)
            view.navigationFinished(QUrl(address));
        QTEST(view.videoId, "videoId");
        QTEST(view.videoUrl, "videoUrl");
        QTEST(view.channelId, "channelId");
        QCOMPARE(view.container.size(), records);
        QCOMPARE(view.currentVideoId, own);
    }

    // One video remembered under two channels is kept twice; a return takes one of them.
    void oneVideoUnderTwoChannels()
    {
        Player player;
        WebView& view = *player.view;
        view.navigationFinished(QUrl(watch(own)));
        view.update(QStringLiteral("UCsecond"), own, watch(own));
        view.navigationFinished(QUrl(watch(own)));
        QCOMPARE(view.container.size(), 2);
        view.navigationFinished(QUrl(watch(other)));
        QCOMPARE(view.channelId, QString());
        view.decidePolicy(QUrl(watch(own)), Nav::NavigationTypeBackForward);
        QCOMPARE(view.videoId, own);
        QVERIFY(view.channelId == ownChannel || view.channelId == QStringLiteral("UCsecond"));
    }

    // The title step: the enabled scripts first, on every page; then the shown video, and the
    // tab's title when the page shows another video.
    void titleStep_data()
    {
        QTest::addColumn<bool>("autoStop");
        QTest::addColumn<bool>("cinema");
        QTest::addColumn<bool>("withTabs");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("scripts");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("tabTitle");
        const QString channelPage = QStringLiteral("https://www.youtube.com/@someone");
        QTest::newRow("both scripts on a page without a video")
            << true << true << true << channelPage << "Someone" << autoplayScripts() + cinemaScripts() << own << "Own";
        QTest::newRow("no script, another video: the tab is retitled")
            << false << false << true << watch(other) << "Other video" << QStringList() << other << "Other video";
        QTest::newRow("autoplay switch only, own video: the title stays")
            << true << false << true << watch(own) + "&t=5" << "Own page" << autoplayScripts() << own << "Own";
        QTest::newRow("cinema only, another video")
            << false << true << true << watch(other) << "Other video" << cinemaScripts() << other << "Other video";
        QTest::newRow("another video without a title")
            << false << false << true << watch(other) << "" << QStringList() << other << "Own";
        QTest::newRow("no address") << true << true << true << "" << "Title" << autoplayScripts() + cinemaScripts()
                                    << own << "Own";
        QTest::newRow("the empty page") << false << false << true << "about:blank" << "about:blank" << QStringList()
                                        << own << "Own";
        QTest::newRow("no tab bar") << false << false << false << watch(other) << "Other video" << QStringList()
                                    << other << "";
    }

    void titleStep()
    {
        QFETCH(bool, autoStop);
        QFETCH(bool, cinema);
        QFETCH(bool, withTabs);
        QFETCH(QString, address);
        QFETCH(QString, title);
        QFETCH(QString, tabTitle);
        Player player;
        quenlark::autoStop = autoStop;
        forceCinema = cinema;
        std::unique_ptr<TabView> tabs;
        if (withTabs)
            tabs = tabViewWith({{third, "UC3", "Third"}, {own, ownChannel, "Own"}, {own, ownChannel, "Own again"}});
        player.view->pageTitleChanged(QUrl(address), title);
        QTEST(player.view->scripts, "scripts");
        QTEST(player.view->currentVideoId, "current");
        QCOMPARE(player.view->videoId, own);
        if (tabs)
            QCOMPARE(titles(*tabs), (QStringList{"Third", tabTitle, "Own again"}));
    }

    void titleStepReadsTheSettingsEachTime()
    {
        Player player;
        quenlark::autoStop = true;
        forceCinema = false;
        player.view->pageTitleChanged(QUrl(watch(own)), QStringLiteral("One"));
        quenlark::autoStop = false;
        forceCinema = true;
        player.view->pageTitleChanged(QUrl(watch(own)), QStringLiteral("Two"));
        QCOMPARE(player.view->scripts, autoplayScripts() + cinemaScripts());
    }

    // "%.0f" of a finite position of at least zero; nothing else opens an address.
    void startSeconds_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("seconds"); // null: no start time
        QTest::newRow("61.6 rounds up") << QVariant(61.6) << "62";
        QTest::newRow("0.2 rounds down") << QVariant(0.2) << "0";
        QTest::newRow("a whole number") << QVariant(125) << "125";
        QTest::newRow("zero") << QVariant(0) << "0";
        QTest::newRow("negative zero") << QVariant(-0.0) << "0";
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << QString();
        QTest::newRow("negative") << QVariant(-1.5) << QString();
        QTest::newRow("infinite") << QVariant(std::numeric_limits<double>::infinity()) << QString();
        QTest::newRow("minus infinite") << QVariant(-std::numeric_limits<double>::infinity()) << QString();
        QTest::newRow("a text") << QVariant(QStringLiteral("12")) << QString();
        QTest::newRow("a truth value") << QVariant(true) << QString();
        QTest::newRow("no result") << QVariant() << QString();
    }

    void startSeconds()
    {
        QFETCH(QVariant, result);
        QFETCH(QString, seconds);
        const auto start = WebView::startSeconds(result);
        QCOMPARE(start.has_value(), !seconds.isNull());
        if (start)
            QCOMPARE(*start, seconds);
    }

    void pageMenu_data()
    {
        QTest::addColumn<bool>("ownVideoShown");
        QTest::addColumn<int>("closedTabs"); // -1: no tab view
        QTest::addColumn<QStringList>("items");
        const QStringList top = {"-", "Open Video in Browser", "Open Channel in Browser"};
        const QStringList bottom = {"-", "Find Subscription", "Generate QR Code", "Copy URL"};
        const QStringList reopen = {"-", "Reopen Closed Tab"};
        QTest::newRow("own video, nothing closed") << true << 0 << top + bottom;
        QTest::newRow("another video shown") << false << 0 << top + bottom;
        QTest::newRow("a closed tab") << true << 1 << top + reopen + bottom;
        QTest::newRow("no tab view") << true << -1 << top + bottom;
    }

    void pageMenu()
    {
        QFETCH(bool, ownVideoShown);
        QFETCH(int, closedTabs);
        QFETCH(QStringList, items);
        Player player;
        std::unique_ptr<TabView> tabView;
        if (closedTabs >= 0) {
            tabView = tabViewWith({});
            for (int i = 0; i < closedTabs; ++i)
                tabView->removedTabs.objs.append({third, "UC3", "Closed"});
        }
        if (!ownVideoShown)
            player.view->pageTitleChanged(QUrl(watch(other)), QStringLiteral("Other video"));
        QMenu menu;
        menu.addAction(QStringLiteral("Back"));
        player.view->buildContextMenu(&menu);
        QCOMPARE(texts(menu), QStringList{"Back"} + items);
        QCOMPARE(item(menu, "findChannel")->isEnabled(), ownVideoShown);
        for (const QAction* action : menu.actions())
            QVERIFY(action->shortcut().isEmpty());
    }

    // Each item acts on its own id: the video on screen, the channel, or the player's video.
    void menuActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("qr");
        QTest::addColumn<QStringList>("scripts");
        const QString untouched = QStringLiteral("untouched");
        QTest::newRow("open video: the one on screen, at its position")
            << "openVideo" << QVariant(61.6) << QList<QUrl>{Common::YouTube::videoURL(other, "62")} << untouched << ""
            << QStringList{PageScripts::currentTime, PageScripts::pause};
        QTest::newRow("open video without a position: paused all the same")
            << "openVideo" << QVariant() << QList<QUrl>() << untouched << ""
            << QStringList{PageScripts::currentTime, PageScripts::pause};
        QTest::newRow("open channel") << "openChannel" << QVariant() << QList<QUrl>{Common::YouTube::channelURL(ownChannel)}
                                      << untouched << "" << QStringList{PageScripts::pause};
        QTest::newRow("copy: the video on screen")
            << "copyUrl" << QVariant() << QList<QUrl>() << watch(other) << "" << QStringList();
        QTest::newRow("QR code: the player's own video")
            << "generateQR" << QVariant() << QList<QUrl>() << untouched << watch(own) << QStringList();
    }

    void menuActions()
    {
        QFETCH(QString, action);
        QFETCH(QVariant, result);
        QFETCH(QString, qr);
        Player player;
        registerStoryboards();
        Common::Container::registerType<Windows>();
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        player.view->pageTitleChanged(QUrl(watch(other)), QStringLiteral("Other video"));
        player.view->scripts.clear();
        player.view->result = result;
        QMenu menu;
        player.view->buildContextMenu(&menu);

        UrlCatcher catcher;
        QString shown;
        if (!qr.isEmpty()) {
            QTimer::singleShot(0, [&shown] {
                auto& windows = Common::Container::resolve<Windows>();
                auto* controller = dynamic_cast<QRController*>(windows.qrWindow->window()->contentViewController());
                shown = controller->imageView->pixmap().toImage().text(QStringLiteral("QR"));
                controller->closeButton->click();
            });
        }
        item(menu, action)->trigger();
        QTEST(catcher.urls, "opened");
        QTEST(QGuiApplication::clipboard()->text(), "copied");
        QCOMPARE(shown, qr);
        QTEST(player.view->scripts, "scripts");
    }

    void openVideoAfterThePlayerIsGone()
    {
        TempProfile profile;
        registerDefaultSettings();
        std::function<void(const QVariant&)> completion;
        struct Deferring : RecordingWebView {
            using RecordingWebView::RecordingWebView;
            std::function<void(const QVariant&)>* keep = nullptr;
            void evaluate(const QString& script, const std::function<void(const QVariant&)>& done) override
            {
                if (done)
                    *keep = done;
                RecordingWebView::evaluate(script, {});
            }
        };
        auto view = std::make_unique<Deferring>(ownChannel, own, watch(own));
        view->keep = &completion;
        view->openVideo();
        view.reset();
        UrlCatcher catcher;
        completion(QVariant(10.0));
        QVERIFY(catcher.urls.isEmpty());
    }

    void reopenClosedTab()
    {
        Player player;
        QMenu menu;
        player.view->buildContextMenu(&menu);
        QVERIFY(!item(menu, "reopenTab"));
        player.view->reopenTab(); // no tab view: nothing

        auto tabView = tabViewWith({{own, ownChannel, "Own"}});
        tabView->removedTabs.objs = {{other, "UC2", "First closed"}, {third, "UC3", "Last closed"}};
        player.view->buildContextMenu(&menu);
        item(menu, "reopenTab")->trigger();
        QCOMPARE(tabView->removedTabs.objs, (QList<TabObj>{{other, "UC2", "First closed"}}));
        QCOMPARE(tabView->tabBar->tabs().size(), 2);
        QCOMPARE(tabView->tabBar->tabs().last()->videoId, third);
        QCOMPARE(tabView->tabBar->selectedTab->videoId, own);
        QCOMPARE(tabView->activeTabs.objs().last(), (TabObj{third, "UC3", "Last closed"}));
    }

    // The player's "Find Subscription" and the tab view's reveal the channel in the tree of the
    // current layout.
    void findChannel_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QStringList>("treeSelection");
        QTest::addColumn<QStringList>("listSelection");
        using namespace tree_test;
        const int two = int(WindowLayout::double_);
        const int three = int(WindowLayout::triple);
        QTest::newRow("two columns, the player") << two << "player" << ids::blue << QStringList{ids::blue} << QStringList();
        QTest::newRow("three columns, the player")
            << three << "player" << ids::blue << QStringList{ids::jazz} << QStringList{ids::blue};
        QTest::newRow("two columns, the selected tab")
            << two << "selected tab" << ids::garden << QStringList{ids::garden} << QStringList();
        QTest::newRow("three columns, a given tab")
            << three << "given tab" << ids::cook << QStringList{Common::Identifier::empty} << QStringList{ids::cook};
        QTest::newRow("no tab: the empty id")
            << two << "no tab" << QString() << QStringList{Common::Identifier::empty} << QStringList();
    }

    void findChannel()
    {
        QFETCH(int, layout);
        QFETCH(QString, from);
        QFETCH(QString, channel);
        QFETCH(QStringList, treeSelection);
        QFETCH(QStringList, listSelection);
        using namespace tree_test;
        TreeProfile tree;
        windowLayout = WindowLayout(layout);
        Layout shown{WindowLayout(layout)};
        auto tabView = tabViewWith({});
        if (from == "player") {
            RecordingWebView view(channel, own, watch(own));
            QMenu menu;
            view.buildContextMenu(&menu);
            item(menu, "findChannel")->trigger();
        } else if (from == "no tab") {
            tabView->findChannel();
        } else {
            auto* tab = new TabItem(TabObj{own, channel, "Own"});
            tabView->tabBar->addTab(new TabItem(TabObj{other, ids::space, "Other"}), true);
            tabView->tabBar->addTab(tab, from == "selected tab");
            tabView->findChannel(from == "given tab" ? tab : nullptr);
        }
        const bool triple = layout == int(WindowLayout::triple);
        QCOMPARE(selectedRowIds(triple ? shown.folderOutline() : shown.mixedOutline()), treeSelection);
        if (triple)
            QCOMPARE(selectedRowIds(shown.channelOutline()), listSelection);
    }

    void copyTabURL_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("copied");
        QTest::newRow("the selected tab") << false << true << watch(own);
        QTest::newRow("a given tab") << true << false << watch(own);
        QTest::newRow("no tab") << false << false << "untouched";
    }

    void copyTabURL()
    {
        QFETCH(bool, given);
        QFETCH(bool, selected);
        TempProfile profile;
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        auto tabView = tabViewWith({});
        auto* tab = new TabItem(TabObj{own, ownChannel, "Own"});
        tabView->tabBar->addTab(tab, selected);
        tabView->copyURL(given ? tab : nullptr);
        QTEST(QGuiApplication::clipboard()->text(), "copied");
    }

    void updateAndInvalidAddresses()
    {
        Player player;
        WebView& view = *player.view;
        player.view->pageTitleChanged(QUrl(watch(other)), QStringLiteral("Other video"));
        view.container.insert(WebViewData{own, watch(own), ownChannel});
        view.update(QStringLiteral("UCnew"), third, QStringLiteral("not an address"));
        QCOMPARE(view.currentVideoId, third);
        QCOMPARE(view.videoId, third);
        QCOMPARE(view.channelId, QStringLiteral("UCnew"));
        QCOMPARE(view.container.size(), 1);
        view.load();
        QVERIFY(!view.isLoaded);
        view.videoUrl = QString();
        view.load();
        QVERIFY(!view.isLoaded);
    }
};

PLAYER_TEST_MAIN(tst_WebView)
#include "tst_WebView.moc"
