// The web player with the real engine, headless: watch pages under the real host names come from
// a loopback server through the loopback CONNECT proxy.

#include "PlayerFixture.h"

#include "shared/Settings.h"
#include "player/PageScripts.h"
#include "player/PlayerView.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"
#include "support/ConnectProxy.h"
#include "support/LoopbackServer.h"
#include "support/TempProfile.h"

#include <common/FileSystem.h>
#include <common/YouTube.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>

#include <unistd.h>

using namespace quenlark;
using namespace player_test;

namespace {

// Name and value without attributes, because a browser sends back just these; the restart test
// compares the whole Cookie header with it.
const QByteArray signInCookie = "SID=signed-in";

// The controls of the watch page, in their order from the top; a real click on one is a user
// gesture for the engine.
enum class Control { next, away, lookAlike, newWindow, outbound, newWindowElsewhere, fullScreen };

QPoint where(Control control)
{
    // Controls stand 50 pixels apart, so next is at y = 20, outbound at 220 and fullScreen at 320.
    // The enum's order has to match the layout of watch.html.
    return {20, 20 + 50 * int(control)};
}

QByteArray page(const QString& name)
{
    // Looks beside this source file, so the source tree has to be present when the test runs. A
    // missing page ends the whole process, not just one case.
    QFile file(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/pages/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no page %s", qPrintable(file.fileName()));
    return file.readAll();
}

QByteArray watchPage(const QString& id)
{
    // Each "{id}" in the template is replaced, which gives every video a page of its own from one
    // file.
    return page(QStringLiteral("watch.html")).replace("{id}", id.toUtf8());
}

// Answers by path alone, whatever the host. A request to a refused site would thus still be
// logged, and hosts() would show it.
LoopbackServer::Response serve(const LoopbackServer::Request& request)
{
    using Response = LoopbackServer::Response;
    if (request.path == QLatin1String("/watch"))
        return Response::ok(watchPage(request.query.queryItemValue(QStringLiteral("v"))), "text/html");
    if (request.path.startsWith(QLatin1String("/embed/")))
        return Response::ok("<title>Embedded</title>", "text/html");
    if (request.path == QLatin1String("/signin")) {
        Response response = Response::ok("<title>Signed in</title>", "text/html");
        // A session cookie, as sign-in often sets: only the profile's policy keeps it.
        response.headers.append({"Set-Cookie", signInCookie + "; Path=/; Secure; HttpOnly"});
        return response;
    }
    if (request.path == QLatin1String("/hang")) {
        Response response;
        response.hang = true;
        return response;
    }
    return Response::error(404);
}

// Runs a script in the page and waits for its result; a late result goes nowhere.
QVariant run(WebView* view, const QString& script, quint32 world = QWebEngineScript::MainWorld)
{
    // The callback shares ownership of the result, so it can still write to it after this function
    // has timed out and returned. The optional tells "no answer yet" from a script that answered
    // with an invalid value.
    auto result = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, world, [result](const QVariant& value) { *result = value; });
    if (!waitFor([&] { return result->has_value(); }))
        qWarning("script did not complete: %s", qPrintable(script));
    // After a timeout the caller gets an invalid QVariant, and its comparison fails in the
    // ordinary way.
    return result->value_or(QVariant());
}

// A pane with one tab of the player's own video, and that player shown in a window.
struct Pane {
    // Members are destroyed in reverse order: the window takes its child player with it, then the
    // tab view goes, and the profile goes last, after the objects that were made within it.
    TempProfile profile;
    std::unique_ptr<TabView> tabView;
    QWidget window;
    PlayerView* playerView;
    WebView* view;

    Pane()
    {
        registerDefaultSettings();
        tabView = std::make_unique<TabView>();
        // The tab carries the same video and channel as the player made below; titleGoesToTheTab()
        // expects the player's titles to arrive here.
        tabView->tabBar->addTab(new TabItem(TabObj{own, ownChannel, QStringLiteral("Own")}), false);
        playerView = new PlayerView(ownChannel, own, watch(own), &window);
        view = playerView->webView;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(playerView);
        window.resize(800, 600);
        window.show();
    }

    // Whether a load after `start` finished well; refused navigations end as failed loads first.
    bool loaded(const std::function<void()>& start)
    {
        // The spy is connected before the load starts, so even a load that finishes at once is
        // counted.
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        start();
        return waitFor([&] { return finished.contains(QVariantList{true}); }, 15000);
    }

    void click(Control control, Qt::MouseButton button = Qt::LeftButton)
    {
        // Input goes to the focus proxy, the inner widget through which the engine receives
        // events; a click sent to the view itself would not reach the page.
        QTest::mouseClick(view->focusProxy(), button, {}, where(control));
    }
};

} // namespace

// The cases share one server and one proxy. Checks on hosts and paths hold for a single case
// because init() empties the request log before each one.
class tst_PlayerPages : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackServer> server;
    // Declared after the server it forwards to, so it is destroyed first.
    std::unique_ptr<ConnectProxy> proxy;

    // Distinct Host headers, in the order of their first request.
    QStringList hosts() const
    {
        QStringList result;
        for (const auto& request : server->requests())
            result.append(QString::fromLatin1(request.header("host")));
        result.removeDuplicates();
        return result;
    }

    // Repeats are kept, so a caller can count how often a path was requested.
    QStringList paths(const QString& host) const
    {
        QStringList result;
        for (const auto& request : server->requests())
            if (request.header("host") == host.toLatin1())
                result.append(request.path);
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server comes first because the proxy needs its port.
        server = std::make_unique<LoopbackServer>();
        server->setFallback(serve);
        proxy = std::make_unique<ConnectProxy>(server->port());
    }

    void init() { server->clearRequests(); }

    void loadThenPauseAndPlayByScript()
    {
        Pane pane;
        // Building the player does not load its page; that takes the call to load().
        QVERIFY(!pane.view->isLoaded);
        QVERIFY(pane.loaded([&] { pane.view->load(); }));
        QVERIFY(pane.view->isLoaded);
        QCOMPARE(pane.view->url().toString(), watch(own));
        QVERIFY(proxy->authorities().contains(QStringLiteral("www.youtube.com:443")));
        QCOMPARE(server->requests().first().query.queryItemValue(QStringLiteral("v")), own);
        QCOMPARE(pane.view->container, (QSet<WebViewData>{{own, watch(own), ownChannel}}));

        const QString paused = QStringLiteral("document.querySelector('video').paused");
        QCOMPARE(run(pane.view, paused), QVariant(true));
        pane.view->evaluate(PageScripts::play);
        // evaluate() is given no completion here, so the page's own state is polled until the
        // script has taken effect.
        QVERIFY(waitFor([&] { return run(pane.view, paused) == QVariant(false); }));
        pane.view->stop();
        QVERIFY(waitFor([&] { return run(pane.view, paused) == QVariant(true); }));
    }

    // A new video inside the page (pushState, as YouTube does) retitles the tab of the player's
    // own video; the player still stands for its own video.
    void titleGoesToTheTab()
    {
        Pane pane;
        QVERIFY(pane.loaded([&] { pane.view->load(); }));
        QCOMPARE(pane.tabView->tabBar->tabs().first()->title, QStringLiteral("Own"));
        // pushState changes the address without a page load, so no loadFinished can be awaited;
        // the change of title is the sign that the player has noticed.
        run(pane.view, QStringLiteral("history.pushState({}, '', '/watch?v=BBBBBBBBBBB'); document.title = 'Other video';"));
        // A timeout is not checked here, because the next comparison fails in that case and prints
        // the title it found.
        waitFor([&] { return pane.tabView->tabBar->tabs().first()->title != QLatin1String("Own"); });
        QCOMPARE(pane.tabView->tabBar->tabs().first()->title, QStringLiteral("Other video"));
        // The two ids part ways: currentVideoId follows the address shown, while videoId stays
        // with the video the player was made for.
        QCOMPARE(pane.view->currentVideoId, other);
        QCOMPARE(pane.view->videoId, own);

        QMenu menu;
        // The menu is filled but never shown, so no popup has to be closed.
        pane.view->buildContextMenu(&menu);
        const QList<QAction*> actions = menu.actions();
        QAction* copy = actions.last();
        QCOMPARE(copy->text(), QStringLiteral("Copy URL"));
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), watch(other));
        // Counted from the end, since the last three entries are Find Subscription, Generate QR
        // Code and Copy URL.
        QCOMPARE(actions.at(actions.size() - 3)->text(), QStringLiteral("Find Subscription"));
        QVERIFY(!actions.at(actions.size() - 3)->isEnabled());
    }

    // Back and forward give the player the identity of the page they return to.
    void backAndForwardAdoptThePagesVideo()
    {
        Pane pane;
        WebView* view = pane.view;
        QVERIFY(pane.loaded([&] { view->load(); }));
        QVERIFY(pane.loaded([&] { pane.click(Control::next); }));
        QCOMPARE(view->url().toString(), watch(other));
        QCOMPARE(view->videoId, other);
        QCOMPARE(view->videoUrl, watch(other));
        // The followed link leads to a watch address, which names a video but no channel. The
        // channel is therefore empty here and comes back with the first page.
        QCOMPARE(view->channelId, QString());

        QVERIFY(pane.loaded([&] { view->back(); }));
        QCOMPARE(view->url().toString(), watch(own));
        QCOMPARE(view->videoId, own);
        QCOMPARE(view->channelId, ownChannel);

        QVERIFY(pane.loaded([&] { view->forward(); }));
        QCOMPARE(view->videoId, other);
        QCOMPARE(view->channelId, QString());
    }

    // Links and frames to other sites, look-alikes included, are never requested.
    void otherSitesAreRefused()
    {
        Pane pane;
        WebView* view = pane.view;
        QVERIFY(pane.loaded([&] { view->load(); }));
        // The page's own /embed/ frame has to arrive, which shows that frames are let through
        // under the player's host and that the refusals are not a ban on all frames.
        QVERIFY(waitFor([&] { return paths(QStringLiteral("www.youtube.com")).contains(QStringLiteral("/embed/AAAAAAAAAAA")); }));
        for (const Control link : {Control::away, Control::lookAlike}) {
            // A refused navigation ends as a failed load.
            QSignalSpy finished(view, &QWebEngineView::loadFinished);
            pane.click(link);
            QVERIFY(waitFor([&] { return !finished.isEmpty(); }));
            QCOMPARE(view->url().toString(), watch(own));
        }
        QCOMPARE(hosts(), QStringList{QStringLiteral("www.youtube.com")});
        // Still the single entry of the first load: a refused link adds nothing to go back to.
        QCOMPARE(view->history()->count(), 1);
    }

    void newWindowLinks()
    {
        Pane pane;
        WebView* view = pane.view;
        // In place before any click, or the outbound link would open in the machine's real
        // browser.
        UrlCatcher browser;
        // Taken before the clicks, so that a stray window would show as a difference in the last
        // comparison.
        const int windows = int(QApplication::topLevelWidgets().size());
        QVERIFY(pane.loaded([&] { view->load(); }));
        // Another YouTube page replaces the page of the same player.
        QVERIFY(pane.loaded([&] { pane.click(Control::newWindow); }));
        QCOMPARE(view->url().toString(), watch(third));
        // The outbound redirector goes to the browser; another host goes nowhere.
        pane.click(Control::outbound);
        pane.click(Control::newWindowElsewhere);
        waitFor([&] { return !browser.urls.isEmpty(); });
        QCOMPARE(browser.urls, QList<QUrl>{QUrl("https://www.youtube.com/redirect?q=https%3A%2F%2Fexample.org%2F")});
        // Another full load gives a request caused by the two earlier clicks time to reach the
        // log. Only then does its absence from hosts() and paths() mean something.
        QVERIFY(pane.loaded([&] { pane.click(Control::next); }));
        QCOMPARE(hosts(), QStringList{QStringLiteral("www.youtube.com")});
        QVERIFY(!paths(QStringLiteral("www.youtube.com")).contains(QStringLiteral("/redirect")));
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
    }

    // A restored session of 30 tabs loads the page of the selected tab only; the others get
    // their players when first selected.
    void restoredSessionLoadsOnePage()
    {
        TempProfile profile;
        registerDefaultSettings();
        Common::FileSystem::setUser(QStringLiteral("tester"));
        QJsonArray saved;
        // Pads the index with zeros to 11 digits, the length of a video id: tab 7 becomes
        // 00000000007. The ids all differ, so no two tabs stand for the same video.
        for (int i = 0; i < 30; ++i)
            saved.append(TabObj{QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')), QStringLiteral("UC"), QStringLiteral("Tab")}.toJson());
        // Opening a file for writing does not create its folder, so the folder has to exist first.
        QDir().mkpath(Common::FileSystem::userFolder());
        QFile file(Common::FileSystem::tabs());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(saved).toJson(QJsonDocument::Compact));
        file.close();

        TabView tabView;
        tabView.resize(800, 600);
        tabView.show();
        tabView.restoreSession();
        QCOMPARE(tabView.tabBar->tabs().size(), 30);
        PlayerView* shown = tabView.currentPlayerView();
        QVERIFY(shown);
        QSignalSpy finished(shown->webView, &QWebEngineView::loadFinished);
        QVERIFY(waitFor([&] { return finished.contains(QVariantList{true}); }, 15000));
        int players = 0;
        // Adds up booleans, which gives the number of tabs that already have a player.
        for (TabItem* tab : tabView.tabBar->tabs())
            players += tab->hasPlayerView();
        QCOMPARE(players, 1);
        // Checked at the server as well, because a page loaded by a tab in the background would
        // appear as a second /watch request.
        QCOMPARE(paths(QStringLiteral("www.youtube.com")).count(QStringLiteral("/watch")), 1);
    }

    // A right click shows the engine's menu with the player's items below it.
    void pageMenu()
    {
        Pane pane;
        // Remembers a closed tab, so that the menu has something to offer under Reopen Closed Tab.
        pane.tabView->removedTabs.objs.append(TabObj{third, QStringLiteral("UC3"), QStringLiteral("Closed")});
        QVERIFY(pane.loaded([&] { pane.view->load(); }));
        // Far to the right of the controls, which are clicked at x = 20, so the menu is the one
        // for the plain page.
        QTest::mouseClick(pane.view->focusProxy(), Qt::RightButton, {}, QPoint(600, 400));
        QVERIFY(waitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        const QStringList ours = {"-", "Open Video in Browser", "Open Channel in Browser", "-", "Reopen Closed Tab", "-",
                                  "Find Subscription", "Generate QR Code", "Copy URL"};
        // Compares only the tail, as the entries above belong to the engine. The strict size check
        // demands that there is at least one of those.
        QVERIFY2(texts.size() > ours.size() && texts.mid(texts.size() - ours.size()) == ours, qPrintable(texts.join('|')));
        menu->close();
    }

    // Each title change starts the page's two timers anew; the earlier ones are stopped first.
    void hundredTitlesLeaveOneTimerOfEachKind()
    {
        Pane pane;
        WebView* view = pane.view;
        QVERIFY(pane.loaded([&] { view->load(); }));
        // Counts the live intervals, by period, in the world the player's scripts run in.
        run(view, QString::fromUtf8(page(QStringLiteral("count-intervals.js"))), QWebEngineScript::ApplicationWorld);
        for (int i = 0; i < 100; ++i) {
            const QString title = QStringLiteral("Title %1").arg(i);
            view->page()->runJavaScript(QStringLiteral("document.title = '%1'").arg(title));
            // Waits for every title in turn; titles set in a rush could be merged, and the player
            // would then see fewer than 100 changes.
            QVERIFY(waitFor([&] { return view->title() == title; }));
        }
        // Keeps the live intervals whose period equals %1. After 100 titles one of 1024 and one of
        // 64 may remain; timers that were not stopped would raise the count.
        const QString count = QStringLiteral("[...window.__live.values()].filter(p => p == %1).length");
        QCOMPARE(run(view, count.arg(1024), QWebEngineScript::ApplicationWorld).toInt(), 1);
        QCOMPARE(run(view, count.arg(64), QWebEngineScript::ApplicationWorld).toInt(), 1);
    }

    // The page's full-screen request shows the player alone on the screen; Escape brings it
    // back into its pane.
    void fullScreenAndEscape()
    {
        Pane pane;
        WebView* view = pane.view;
        QVERIFY(pane.loaded([&] { view->load(); }));
        pane.click(Control::fullScreen);
        QVERIFY(waitFor([&] { return view->isFullScreen(); }));
        QVERIFY(view->isWindow());
        // The view and the page change state separately, so the page's side is polled instead of
        // read once.
        QVERIFY(waitFor([&] { return run(view, QStringLiteral("document.fullscreenElement !== null")) == QVariant(true); }));

        QTest::keyClick(view->focusProxy(), Qt::Key_Escape);
        QVERIFY(waitFor([&] { return !view->isFullScreen(); }));
        // In full screen the view was a window of its own; here it must be the player's child
        // again, or it would stay outside the pane.
        QCOMPARE(view->parentWidget(), pane.playerView);
        QVERIFY(view->isVisible());
        QVERIFY(waitFor([&] { return run(view, QStringLiteral("document.fullscreenElement === null")) == QVariant(true); }));
    }

    void hangingLoadIsStopped()
    {
        Pane pane;
        // Set before load() and far below the 10 seconds waited for, so the stop comes from the
        // player's own limit and not from the test's.
        pane.view->requestTimeout = std::chrono::milliseconds(300);
        pane.view->update(ownChannel, own, QStringLiteral("https://www.youtube.com/hang"));
        QSignalSpy finished(pane.view, &QWebEngineView::loadFinished);
        pane.view->load();
        QVERIFY(finished.wait(10000));
        // A stopped load is reported as finished without success.
        QCOMPARE(finished.first().first().toBool(), false);
        // Exactly one request, so the player did not try the address again after the stop.
        QCOMPARE(paths(QStringLiteral("www.youtube.com")), QStringList{QStringLiteral("/hang")});
    }

    // A reload of the tab loads the new address; closing empties the page and stays loaded.
    void updateLoadAndClose()
    {
        Pane pane;
        WebView* view = pane.view;
        QVERIFY(pane.loaded([&] { view->load(); }));
        view->update(QStringLiteral("UCother"), other, watch(other));
        // update() changes the identity at once, but the page only follows with the next load().
        QCOMPARE(view->currentVideoId, other);
        QVERIFY(pane.loaded([&] { view->load(); }));
        QCOMPARE(view->url().toString(), watch(other));
        // Closing is itself a load, of about:blank, and finishes as a successful one.
        QVERIFY(pane.loaded([&] { view->close(); }));
        QCOMPARE(view->url().toString(), QStringLiteral("about:blank"));
        QVERIFY(view->isLoaded);
        QVERIFY(view->isVisible());
    }

    // A sign-in cookie set in one run of the application is sent in the next.
    void cookiesSurviveARestart()
    {
        // Both runs share this folder, and the cookie can pass from one to the other only through
        // it.
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        // The child does not inherit the flags of this process; its visit() calls
        // ConnectProxy::prepareProcess() for itself.
        environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
        for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
            // Each variable gets a folder named after it, which is why the profile is looked for
            // below XDG_DATA_HOME further down.
            const QString folder = home.path() + QLatin1Char('/') + QLatin1String(variable);
            QDir().mkpath(folder);
            environment.insert(QString::fromLatin1(variable), folder);
        }
        const auto visit = [&](const QString& address) {
            QProcess run;
            run.setProcessEnvironment(environment);
            run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Starts this same test program again; with the program's name these make the four
            // arguments that main() checks for.
            run.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--visit"), QString::number(server->port()), address});
            // Waiting in the event loop keeps this process active while the child loads pages from
            // its server. A crash or a non-zero exit code counts as failure.
            return waitFor([&] { return run.state() == QProcess::NotRunning; }, 60000)
                   && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
        };
        QVERIFY(visit(QStringLiteral("https://www.youtube.com/signin")));
        QVERIFY(QDir(home.path() + "/XDG_DATA_HOME/Quenlark/player").exists());
        QVERIFY(visit(watch(own)));
        const auto& requests = server->requests();
        // The first run asked for /signin, so the first /watch request in the log comes from the
        // second run.
        const auto page = std::find_if(requests.begin(), requests.end(),
                                       [](const auto& request) { return request.path == QLatin1String("/watch"); });
        QVERIFY(page != requests.end());
        QCOMPARE(page->header("cookie"), signInCookie);
    }
};

// One run of the application's player, for the restart test: it loads the address and ends.
int visit(int argc, char** argv)
{
    // Repeats prepareProcess() without its temporary profile, because the folders set by the
    // parent have to last from one run to the next.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ConnectProxy::prepareProcess();
    QApplication application(argc, argv);
    // The child has a proxy of its own, which leads to the parent's server through the port given
    // as the second argument.
    ConnectProxy proxy(quint16(QString::fromLatin1(argv[2]).toUInt()));
    registerDefaultSettings();
    PlayerView player(QString(), own, QString::fromLatin1(argv[3]));
    QSignalSpy finished(player.webView, &QWebEngineView::loadFinished);
    player.webView->load();
    // The first finished load decides: exit code 0 if it succeeded, 1 if it failed or took over 30
    // seconds. That limit lies below the parent's 60 seconds, so a slow load still ends with an
    // exit code.
    return finished.wait(30000) && finished.first().first().toBool() ? 0 : 1;
}

int main(int argc, char** argv)
{
    // Decided before prepareProcess(), which would give the child a temporary profile in place of
    // the parent's folders.
    if (argc == 4 && qstrcmp(argv[1], "--visit") == 0)
        return visit(argc, argv);
    // The same steps in the same order as PLAYER_TEST_MAIN, written out because of the branch
    // above.
    prepareProcess();
    QApplication application(argc, argv);
    startEngine();
    tst_PlayerPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PlayerPages.moc"
