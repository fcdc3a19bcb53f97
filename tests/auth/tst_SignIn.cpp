/*
 * Launches the application delegate in a temporary profile against a fake Google and checks how
 * signing in and out moves the program between its sign-in window and its main window. App
 * replaces what would reach outside the test: the secret store, the browser, the alerts and the
 * notification center. Tests click through a whole sign-in or post the notifications themselves,
 * some from a worker thread, and then compare windows, current user, database and alerts. Much of
 * that state is process-wide, so App's destructor has to put it back before the next test launches
 * its own.
 */
#include <QtTest>

#include "support/FakeGoogle.h"
#include "support/TempProfile.h"

#include "core/AppDelegate.h"
#include "core/Authentication.h"
#include "core/ChannelActivity.h"
#include "core/LoginController.h"
#include "core/LoginWindow.h"
#include "core/NotificationManager.h"
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "shared/Settings.h"
#include "core/Windows.h"
#include "shared/Changes.h"
#include "mainwindow/MainWindow.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabObj.h"
#include "player/TabView.h"
#include "mainwindow/MainController.h"
#include "player/YouTubeController.h"
#include "toolkit/Dialogs.h"
#include "toolkit/ImageButton.h"

#include <auth/Settings.h>
#include <common/Views.h>
#include <common/Container.h>
#include <common/Exception.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <common/NotificationCenter.h>
#include <common/Report.h>
#include <common/Store.h>
#include <data/Database.h>
#include <data/Repository.h>
#include <data/Schema.h>

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QThread>
#include <QUrlQuery>
#include <QtConcurrent>

using namespace quenlark;
using Common::Container;

namespace {
// Limit in milliseconds for waits on a condition. The short fixed waits in the tests are for cases
// where nothing is supposed to happen.
constexpr int waitMs = 10000;

QString item(const QUrl& url, const QString& key)
{
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

// The text for a missing file is not valid JSON, so a tabs file that was not written parses to an
// empty array and fails the count in signOut.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

Windows& windows()
{
    return Container::resolve<Windows>();
}

// What a download saw when the sign-out stopped it.
class RecordingService : public RunningService {
public:
    // The log belongs to App and is shared by all recorders, so the order of its entries is the
    // order of events across the services and the badge.
    RecordingService(QStringList* log, QString name) : _log(log), _name(std::move(name)) {}
    void cancel() override
    {
        // Takes the state at the moment of the call, since by the end of the sign-out all of it
        // has changed. The strings are passed to one arg() call, which fills them in together, so
        // a percent sign inside a value is not mistaken for a placeholder.
        _log->append(QStringLiteral("%1 cancel: user %2, database %3, main window %4, %5 thread")
                         .arg(_name, Common::FileSystem::user(),
                              Data::Database::isOpen() ? QStringLiteral("open") : QStringLiteral("closed"),
                              windows().mainWindow ? QStringLiteral("open") : QStringLiteral("closed"),
                              QThread::currentThread() == qApp->thread() ? QStringLiteral("main") : QStringLiteral("other")));
    }

private:
    QStringList* _log;
    QString _name;
};

// Reports notifications as enabled, calling back before it returns, and logs each badge change
// with the state of the database. That shows whether the badge was reset before or after the
// database closed.
class RecordingCenter : public UserNotificationCenter {
public:
    explicit RecordingCenter(QStringList* log) : _log(log) {}
    void getNotificationSettings(std::function<void(const NotificationSettings&)> completionHandler) override
    {
        completionHandler(NotificationSettings{NotificationSetting::enabled});
    }
    void setBadgeCount(qint64 count) override
    {
        _log->append(QStringLiteral("badge %1, database %2").arg(count).arg(Data::Database::isOpen() ? "open" : "closed"));
    }

private:
    QStringList* _log;
};

// The application launched in a fresh profile against the fake Google, with a memory secret
// store, a test browser and answered alerts.
struct App {
    // Built first and destroyed last, so the temporary profile is there for as long as the other
    // members.
    TempProfile profile;
    std::shared_ptr<Auth::MemoryTokenStore> store = std::make_shared<Auth::MemoryTokenStore>();
    FakeGoogle google;
    std::unique_ptr<AppDelegate> delegate;
    QNetworkAccessManager browser;
    QObject observer;
    QList<QUrl> consents;  // addresses handed to the browser
    QList<QUrl> redirects; // where the browser ended up
    // When false, a consent address is recorded but not loaded, which leaves the listener waiting
    // and lets the test decide what answer arrives.
    bool browse = true;
    QList<QVariantMap> finished;
    QList<QPair<QString, QString>> alerts; // text, information
    // The recorders write here through a plain pointer, so the notification center has to be
    // replaced before App goes away; the destructor does that.
    QStringList log;

    App()
    {
        // Set before the delegate exists, so that nothing can turn to the system's own secret
        // store first.
        Auth::TokenStore::setShared(store);
        google.start();
        delegate = std::make_unique<AppDelegate>();
        google.configureAuth();
        // The main window's start-up download would reach YouTube itself with the fake token,
        // and replace the stand-in downloads of the sign-out test.
        autoStartupDownload = false;
        Authentication::setBrowser([this](const QUrl& url) {
            consents.append(url);
            if (!browse)
                return;
            // The request is left to the event loop, so the sign-in click returns before the
            // answer is in. The reply serves as context of its own handler and is deleted there.
            QNetworkReply* reply = browser.get(QNetworkRequest(url));
            QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
                // After redirects url() is the final address, here the listener's with code and
                // state. The replay row of refusedSignIn hands it in a second time.
                redirects.append(reply->url());
                reply->deleteLater();
            });
        });
        // Nobody is there to answer a dialog, so each is closed at once with result 0. Message
        // boxes are recorded first; other dialogs close without a trace.
        Dialogs::setPresenter([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                alerts.append({box->text(), box->informativeText()});
            dialog.done(0);
        });
        NotificationManager::setCenter(std::make_unique<RecordingCenter>(&log));
        Common::receive(Common::loginFinished, &observer, [this](const Common::Notification& n) { finished.append(n.userInfo); });
        // Comes last, so the browser, the presenter, the center and the receiver are in place
        // before the application opens its first window.
        delegate->applicationDidFinishLaunching();
    }

    // The hooks that capture this object are removed first, then the delegate goes, and the
    // database is closed after it. The badge count and the shared store outlive an App, so they
    // are reset by hand.
    ~App()
    {
        Authentication::setBrowser({});
        Dialogs::setPresenter({});
        delegate.reset();
        Data::Database::close();
        NotificationManager::setCenter(nullptr);
        NotificationManager::badgeCount = 0;
        Auth::TokenStore::setShared({});
    }

    Authentication& authentication() { return Container::resolve<Authentication>(); }

    // Null when there is no sign-in window or when it shows some other controller; clickSignIn()
    // passes that on as false.
    LoginController* login()
    {
        auto& w = windows();
        return w.loginWindow ? dynamic_cast<LoginController*>(w.loginWindow->contentViewController()) : nullptr;
    }

    // Checks the flag and both windows together. The change takes several steps, so waiting for
    // the flag alone could stop halfway through.
    bool isSignedIn() const
    {
        return isUserLoggedIn && windows().mainWindow && !windows().loginWindow;
    }
    // The sign-in window must be visible as well, not merely exist, so that waiting on this means
    // the user can sign in again.
    bool isSignedOut() const
    {
        return !isUserLoggedIn && !windows().mainWindow && windows().loginWindow
            && windows().loginWindow->window()->isVisible();
    }

    // As the user does it: acknowledges the warning and clicks the sign-in button.
    bool clickSignIn()
    {
        LoginController* controller = login();
        if (!controller)
            return false;
        // The sign-in button stays hidden until the warning is acknowledged. The check also lets
        // this be called when the warning has already been clicked away.
        if (!controller->warningButton()->isHidden())
            controller->warningButton()->click();
        controller->loginButton()->click();
        return true;
    }

    // A whole sign-in; the id it ended with.
    QString signIn()
    {
        // Waits for the window change and not just for the notification. An empty result means
        // that there was no button to click or that the time ran out.
        if (!clickSignIn() || !QTest::qWaitFor([this] { return isSignedIn(); }, waitMs))
            return {};
        // Read from the file system layer and not from the notification, so it proves that the
        // application has switched to the user's folder.
        return Common::FileSystem::user();
    }

    // logout() returns before the sign-out is complete, as the grant is revoked over the network,
    // so the result is whether the sign-in window came back in time.
    bool signOut()
    {
        authentication().logout();
        return QTest::qWaitFor([this] { return isSignedOut(); }, waitMs);
    }

    // The redirect the consent page gives for the current sign-in, without following it.
    QUrl consentAnswer()
    {
        // Needs a consent address to have been recorded, and browse turned off; otherwise the test
        // browser would deliver the answer first.
        QNetworkRequest request(consents.last());
        // Without this the request would run on to the listener and use the answer up. Stopping at
        // the fake's reply leaves the address in the Location header, still unused.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = browser.get(request);
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, waitMs))
            return {};
        reply->deleteLater();
        return QUrl(QString::fromLatin1(reply->rawHeader("Location")));
    }
};

// Returns once post() has returned, also when a worker makes the call. Handling that is passed on
// to the main thread has not run by then, so callers wait afterwards.
void post(const QString& name, const QVariantMap& userInfo, bool fromWorker)
{
    if (fromWorker)
        QtConcurrent::run([name, userInfo] { Common::NotificationCenter::post(name, userInfo); }).waitForFinished();
    else
        Common::NotificationCenter::post(name, userInfo);
}

// Writes to whichever database is open, so a user must be signed in. The id doubles as the title,
// because the tests just count channels.
void addChannel(const QString& id)
{
    Data::Channel channel;
    channel.id = id;
    channel.parent = Common::Identifier::empty;
    channel.title = id;
    Data::Repository().channels.insert({channel});
}

} // namespace

// Each test keeps its App on the stack. A failed check returns from the function, so the
// destructor still runs and the next test starts signed out.
class tst_SignIn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signIn();
    void expiredTokenIsRefreshed_data();
    void expiredTokenIsRefreshed();
    void signOut_data();
    void signOut();
    void secondUserGetsSecondDatabase();
    void refusedSignIn_data();
    void refusedSignIn();
    void loginFinishedPayload_data();
    void loginFinishedPayload();
    void loginWhileSignedInIsIgnored();
    void databaseThatCannotOpen();
    void consentPayload_data();
    void consentPayload();
    void openHandsOnTheFirstAddress_data();
    void openHandsOnTheFirstAddress();
};

void tst_SignIn::signIn()
{
    App app;
    QVERIFY(app.isSignedOut());
    // A guarded pointer, because the window may be deleted once the sign-in is through; the check
    // further down accepts a deleted window as well as a hidden one.
    QPointer<Window> loginWindow = windows().loginWindow->window();

    QCOMPARE(app.signIn(), app.google.grant.userId);

    // The consent address went to the browser, and its answer came back to the listener.
    QCOMPARE(app.consents.size(), 1);
    const QUrl consent = app.consents.first();
    // The matching port shows that the consent address leads to the fake and not to the real
    // service.
    QCOMPARE(consent.port(), app.google.baseUrl().port());
    QCOMPARE(item(consent, "client_id"), app.google.clientId);
    const QUrl redirectUri(item(consent, "redirect_uri"));
    QCOMPARE(redirectUri.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(app.redirects.size(), 1);
    // The browser ended at the port named in redirect_uri, so the answer reached the listener and
    // did not stop at the consent page.
    QCOMPARE(app.redirects.first().port(), redirectUri.port());
    QVERIFY(!item(app.redirects.first(), "code").isEmpty());
    QCOMPARE(app.google.calls("token"), 1);

    QCOMPARE(app.finished.size(), 1);
    QCOMPARE(app.finished.first().value("id").toString(), app.google.grant.userId);
    // The posted id, the user setting and the folder that holds the database must all name the
    // same user; a mismatch would open one user's data under another's name.
    QCOMPARE(user.wrappedValue(), app.google.grant.userId);
    QVERIFY(isUserLoggedIn);
    QVERIFY(Data::Database::isOpen());
    QVERIFY(Common::FileSystem::database().startsWith(Common::FileSystem::userFolder()));
    QVERIFY(Common::FileSystem::userFolder().contains(app.google.grant.userId));
    QVERIFY(QFileInfo::exists(Common::FileSystem::database()));
    QVERIFY(windows().mainWindow->window()->isVisible());
    // Retried, since the old window may go a little later than the main window appears.
    QTRY_VERIFY(!loginWindow || !loginWindow->isVisible());
    QVERIFY(app.alerts.isEmpty());
    QVERIFY(app.store->contains(app.google.grant.userId));
}

void tst_SignIn::expiredTokenIsRefreshed_data()
{
    QTest::addColumn<int>("lifetime");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("fresh") << 3599 << 0;
    QTest::newRow("expires within a minute") << 30 << 1;
}

// Repeats the lifetime check of tst_Auth through the application's own Authentication object, to
// show that the launched program renews tokens in the same way.
void tst_SignIn::expiredTokenIsRefreshed()
{
    QFETCH(int, lifetime);
    QFETCH(int, refreshes);
    App app;
    app.google.grant.expiresIn = lifetime;
    QVERIFY(!app.signIn().isEmpty());

    QFuture<Auth::Token> future = app.authentication().auth.access.token();
    QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, waitMs));
    Auth::Token token;
    try {
        token = future.result();
    } catch (const Common::Exception& error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(app.google.calls("refresh"), refreshes);
    // One token comes from the sign-in and one from each refresh, so the rows expect 1 and 2.
    QCOMPARE(app.google.accessTokens().size(), 1 + refreshes);
    QCOMPARE(token.accessToken, app.google.accessTokens().last());
    QVERIFY(token.isValid());
}

// The worker row posts logoutFinished directly and skips the sign-in service. Nothing is revoked
// then, and the test covers just the application's own clean-up.
void tst_SignIn::signOut_data()
{
    QTest::addColumn<bool>("fromWorker");
    QTest::newRow("through the sign-in service") << false;
    QTest::newRow("notification from a worker thread") << true;
}

void tst_SignIn::signOut()
{
    QFETCH(bool, fromWorker);
    App app;
    const QString id = app.signIn();
    QVERIFY(!id.isEmpty());
    // Noted now, because the test still needs to ask the fake about this particular token after
    // the sign-out has removed it from the store.
    const QString refreshToken = app.google.refreshTokens().last();
    // The path depends on the current user, so it is taken before the sign-out; afterwards tabs()
    // names the file of "default".
    const QString userTabs = Common::FileSystem::tabs();

    // A signed-in session with open tabs, downloads, a timer, history, activity and a badge.
    QPointer<YouTubeController> player = Common::Views::resolve<MainController>()->youTubeController;
    player->tabView->tabBar->addTab(new TabItem(TabObj{"video1", "UCchannel", "A video"}), false);
    auto& services = Container::resolve<quenlark::Services>();
    // These take the place of running downloads. Their cancel() writes down what a download would
    // find at that moment.
    services.subscriptionService = std::make_shared<RecordingService>(&app.log, "subscriptions");
    services.videoService = std::make_shared<RecordingService>(&app.log, "videos");
    auto& timer = Container::resolve<ServiceTimer>();
    timer.timer = new QTimer(qApp);
    // A minute is far longer than the test, so the timer does not fire; what counts is that the
    // sign-out clears the pointer.
    timer.timer->start(60000);
    auto& changes = Container::resolve<Changes>();
    // Null entries will do, because the test looks only at whether both lists are emptied.
    changes.undos.append(nullptr);
    changes.redos.append(nullptr);
    auto& activity = Container::resolve<ChannelActivity>();
    activity.cache.insert("UCchannel", 3);
    activity.active.insert("UCchannel", true);
    activity.isReady = true;
    NotificationManager::badgeCount = 7;
    // Gives work left over from the sign-in a chance to reach the log. After the clear, the log
    // holds entries of the sign-out alone.
    QTest::qWait(20);
    app.log.clear();

    if (fromWorker) {
        post(Common::logoutFinished, {}, true);
        QVERIFY(QTest::qWaitFor([&] { return app.isSignedOut(); }, waitMs));
    } else {
        QVERIFY(app.signOut());
        // The grant is revoked at Google and forgotten here.
        QCOMPARE(app.google.calls("revoke"), 1);
        QVERIFY(app.google.isRevoked(refreshToken));
        QVERIFY(!app.store->contains(id));
    }

    // The tabs went into the signed-out user's own file, while the downloads were stopped
    // before the database closed and the user was reset, on the main thread.
    QCOMPARE(QJsonDocument::fromJson(readFile(userTabs).toUtf8()).array().size(), 1);
    // tabs() now names the file of "default", which must not receive the tabs of the user who
    // left.
    QVERIFY(!QFileInfo::exists(Common::FileSystem::tabs()));
    const QString seen = QStringLiteral("cancel: user %1, database open, main window closed, main thread").arg(id);
    // One comparison fixes both content and order: both downloads stop while the database is open
    // and the user still set, and the badge is reset after the database has closed. It is retried
    // because the badge may be updated a little later.
    QTRY_COMPARE(app.log, QStringList({"subscriptions " + seen, "videos " + seen, "badge 0, database closed"}));
    QVERIFY(!timer.timer);

    QVERIFY(!isUserLoggedIn);
    QCOMPARE(user.wrappedValue(), QStringLiteral("default"));
    QCOMPARE(Common::FileSystem::user(), QStringLiteral("default"));
    QVERIFY(!Data::Database::isOpen());
    // Asked while no database is open: the count must be 0 and not a remainder from the user who
    // left.
    QCOMPARE(Container::resolve<Data::Schema>().channelCount(), 0);
    QVERIFY(changes.undos.isEmpty() && changes.redos.isEmpty());
    QVERIFY(activity.cache.isEmpty() && activity.active.isEmpty() && !activity.isReady);
    QCOMPARE(NotificationManager::badgeCount, 0);
    // A new sign-in window, at its warning.
    QVERIFY(app.login());
    QVERIFY(!app.login()->warningLabel()->isHidden());
    // The warning has to be acknowledged anew, so the sign-in button is hidden again.
    QVERIFY(app.login()->loginButton()->isHidden());
}

// Signs in as one user, then another, then the first again, to show that each id leads to its own
// database and that a sign-out leaves the data in place.
void tst_SignIn::secondUserGetsSecondDatabase()
{
    App app;
    const QString first = app.google.grant.userId;
    QCOMPARE(app.signIn(), first);
    const QString firstDatabase = Common::FileSystem::database();
    // Serves as the mark of the first user's database: the count is 0 after the second user signs
    // in and 1 after the first returns.
    addChannel("UCfirstUsersChannel");
    QVERIFY(app.signOut());

    app.google.grant.userId = QStringLiteral("UCsecondUser_0123456789ab");
    QCOMPARE(app.signIn(), app.google.grant.userId);
    QVERIFY(Common::FileSystem::database() != firstDatabase);
    // Compares the file actually opened with the one belonging to the current user, which would
    // differ if the old database had stayed open.
    QCOMPARE(Data::Database::path(), Common::FileSystem::database());
    QCOMPARE(Container::resolve<Data::Schema>().channelCount(), 0);
    QVERIFY(app.signOut());

    // The first user's subscriptions are where they were left.
    app.google.grant.userId = first;
    QCOMPARE(app.signIn(), first);
    QCOMPARE(Data::Database::path(), firstDatabase);
    QCOMPARE(Container::resolve<Data::Schema>().channelCount(), 1);
}

void tst_SignIn::refusedSignIn_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("error");
    QTest::newRow("access denied") << "access denied" << "access was denied";
    QTest::newRow("replayed redirect") << "replay" << "already used";
    QTest::newRow("no client id") << "no client id" << "no Google client id is configured";
}

// Each scenario must end in one alert with the program still signed out. The replay goes through
// the application's open-URL entry, the others through the sign-in button.
void tst_SignIn::refusedSignIn()
{
    QFETCH(QString, scenario);
    QFETCH(QString, error);
    App app;
    if (scenario == "access denied")
        app.google.consent = FakeGoogle::Consent::deny;
    else if (scenario == "no client id")
        Common::Store::removeValue(Auth::Settings::clientId);

    // A complete sign-in and sign-out come first, so the redirect has really been used. Clearing
    // finished then leaves just the replay's result to count.
    if (scenario == "replay") {
        QVERIFY(!app.signIn().isEmpty());
        QVERIFY(app.signOut());
        app.finished.clear();
        app.delegate->open({app.redirects.first()});
    } else {
        QVERIFY(app.clickSignIn());
    }
    QVERIFY(QTest::qWaitFor([&] { return !app.alerts.isEmpty(); }, waitMs));

    QCOMPARE(app.finished.size(), 1);
    QVERIFY(!app.finished.first().contains("id"));
    QCOMPARE(app.alerts.size(), 1);
    QCOMPARE(app.alerts.first().first, QStringLiteral("YouTube Authentication Error"));
    QVERIFY2(app.alerts.first().second.contains(error), qPrintable(app.alerts.first().second));
    QVERIFY(app.isSignedOut());
    QVERIFY(!Data::Database::isOpen());
    QCOMPARE(Common::FileSystem::user(), QStringLiteral("default"));
    if (scenario == "no client id")
        QVERIFY(app.consents.isEmpty()); // no browser opened on an error page
    // The single token call of the replay row belongs to its first sign-in; the repeated address
    // must not cause a second exchange.
    QCOMPARE(app.google.calls("token"), scenario == "replay" ? 1 : 0);
}

// An id of the wrong type is passed over silently, as if it were absent. A string that cannot name
// a user folder is a failed sign-in and goes to the error log, which is what reported stands for.
// An error beside a usable id is ignored.
void tst_SignIn::loginFinishedPayload_data()
{
    QTest::addColumn<QVariantMap>("userInfo");
    QTest::addColumn<bool>("fromWorker");
    QTest::addColumn<bool>("signsIn");
    QTest::addColumn<bool>("reported");
    QTest::newRow("empty") << QVariantMap() << false << false << false;
    QTest::newRow("error only") << QVariantMap{{"error", "failed"}} << false << false << false;
    QTest::newRow("id is a number") << QVariantMap{{"id", 42}} << false << false << false;
    QTest::newRow("id is a list") << QVariantMap{{"id", QStringList{"UCa"}}} << false << false << false;
    QTest::newRow("id with ..") << QVariantMap{{"id", "../outside"}} << false << false << true;
    QTest::newRow("id with /") << QVariantMap{{"id", "UC/evil"}} << false << false << true;
    QTest::newRow("id \"default\"") << QVariantMap{{"id", "default"}} << false << false << true;
    QTest::newRow("empty id") << QVariantMap{{"id", ""}} << false << false << true;
    QTest::newRow("id") << QVariantMap{{"id", "UCdirect"}} << false << true << false;
    QTest::newRow("id and error") << QVariantMap{{"id", "UCdirect"}, {"error", "ignored"}} << false << true << false;
    QTest::newRow("id from a worker thread") << QVariantMap{{"id", "UCdirect"}} << true << true << false;
}

void tst_SignIn::loginFinishedPayload()
{
    QFETCH(QVariantMap, userInfo);
    QFETCH(bool, fromWorker);
    QFETCH(bool, signsIn);
    QFETCH(bool, reported);
    App app;
    // No sign-in is under way here, so the application has to act on the payload alone, whichever
    // thread posts it.
    post(Common::loginFinished, userInfo, fromWorker);

    if (signsIn) {
        QVERIFY(QTest::qWaitFor([&] { return app.isSignedIn(); }, waitMs));
        QCOMPARE(Common::FileSystem::user(), QStringLiteral("UCdirect"));
        QCOMPARE(user.wrappedValue(), QStringLiteral("UCdirect"));
        QCOMPARE(Data::Database::path(), Common::FileSystem::database());
        return;
    }
    // Nothing is expected to change, so there is no condition to wait for; the pause gives a wrong
    // reaction time to show.
    QTest::qWait(50);
    QVERIFY(app.isSignedOut());
    QCOMPARE(user.wrappedValue(), QStringLiteral("default"));
    QCOMPARE(Common::FileSystem::user(), QStringLiteral("default"));
    QVERIFY(!Data::Database::isOpen());
    // The profile is fresh, so the mere existence of the log shows that something was reported.
    QCOMPARE(QFileInfo::exists(Common::reportLogPath()), reported);
    // Only the sign-in window speaks of errors.
    QCOMPARE(app.alerts.size(), userInfo.contains("error") ? 1 : 0);
}

void tst_SignIn::loginWhileSignedInIsIgnored()
{
    App app;
    const QString id = app.signIn();
    QVERIFY(!id.isEmpty());
    const QString database = Data::Database::path();
    // The guarded pointer turns null if the window is deleted, so a main window that was closed
    // and built again is noticed, not just one that was hidden.
    QPointer<Window> mainWindow = windows().mainWindow->window();

    // Both threads are tried, since a post from a worker may take another path to the main thread
    // before the application can turn it down.
    post(Common::loginFinished, {{"id", "UCsomebodyElse"}}, false);
    post(Common::loginFinished, {{"id", "UCsomebodyElse"}}, true);
    QTest::qWait(50);
    QCOMPARE(Common::FileSystem::user(), id);
    QCOMPARE(user.wrappedValue(), id);
    QCOMPARE(Data::Database::path(), database);
    QVERIFY(mainWindow && mainWindow->isVisible());
    QCOMPARE(windows().mainWindow->window(), mainWindow.data());
    QVERIFY(!windows().loginWindow);
}

void tst_SignIn::databaseThatCannotOpen()
{
    App app;
    // A folder where the database file belongs.
    Common::FileSystem::setUser("UCbroken");
    // A folder with the file's name cannot be opened as a database, whatever rights the test runs
    // with, which makes this a dependable way to fail.
    QVERIFY(QDir().mkpath(Common::FileSystem::database()));
    // The path above depends on the current user, so UCbroken was set just to find it. The sign-in
    // itself has to start from the signed-out state.
    Common::FileSystem::setUser("default");

    post(Common::loginFinished, {{"id", "UCbroken"}}, false);
    QVERIFY(QTest::qWaitFor([&] { return !app.alerts.isEmpty(); }, waitMs));
    QCOMPARE(app.alerts.first().first, QStringLiteral("Your subscriptions could not be opened."));
    // The failure must be undone completely: a user left set without an open database would put
    // the program between its two states.
    QVERIFY(app.isSignedOut());
    QCOMPARE(user.wrappedValue(), QStringLiteral("default"));
    QCOMPARE(Common::FileSystem::user(), QStringLiteral("default"));
    QVERIFY(!Data::Database::isOpen());
}

void tst_SignIn::consentPayload_data()
{
    QTest::addColumn<QVariantMap>("userInfo");
    QTest::addColumn<bool>("opens");
    // The address is not loaded, because browse is turned off, so nothing has to listen there.
    const QUrl page("http://127.0.0.1:1/consent");
    QTest::newRow("address") << QVariantMap{{"url", page}} << true;
    QTest::newRow("address as a string") << QVariantMap{{"url", page.toString()}} << false;
    QTest::newRow("no url") << QVariantMap{{"address", page}} << false;
    QTest::newRow("empty") << QVariantMap() << false;
}

void tst_SignIn::consentPayload()
{
    QFETCH(QVariantMap, userInfo);
    QFETCH(bool, opens);
    App app;
    app.browse = false;
    post(Common::displayUserConsent, userInfo, false);
    post(Common::displayUserConsent, userInfo, true);
    QTest::qWait(50);
    const QUrl page = userInfo.value("url").toUrl();
    // A good row gives two entries, one from each thread. The string row would convert with
    // toUrl() as well, so its empty result shows that the application checks the type and does not
    // convert.
    QCOMPARE(app.consents, opens ? QList<QUrl>({page, page}) : QList<QUrl>());
}

// One call may bring several addresses, and just the first counts. With the forged one in front,
// the good answer behind it is not tried, and the sign-in fails.
void tst_SignIn::openHandsOnTheFirstAddress_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("answer first") << QStringList{"answer", "forged"} << "signed in";
    QTest::newRow("forged first") << QStringList{"forged", "answer"} << "state mismatch";
}

void tst_SignIn::openHandsOnTheFirstAddress()
{
    QFETCH(QStringList, order);
    QFETCH(QString, outcome);
    App app;
    app.browse = false;
    QVERIFY(app.clickSignIn());
    QCOMPARE(app.consents.size(), 1);
    // Fetched without following it, so neither the listener nor the token endpoint has seen the
    // code when open() delivers it.
    const QUrl answer = app.consentAnswer();
    QVERIFY(!item(answer, "code").isEmpty());
    // Keeps the valid code and changes the state alone, so a refusal can only be due to the state.
    QUrl forged = answer;
    QUrlQuery query(forged);
    query.removeAllQueryItems("state");
    query.addQueryItem("state", "forged");
    forged.setQuery(query);

    QList<QUrl> urls;
    for (const QString& which : order)
        urls.append(which == "answer" ? answer : forged);
    app.delegate->open(urls);

    if (outcome.isEmpty()) {
        QTest::qWait(100);
        QVERIFY(app.finished.isEmpty());
    } else if (outcome == "signed in") {
        QVERIFY(QTest::qWaitFor([&] { return app.isSignedIn(); }, waitMs));
    } else {
        QVERIFY(QTest::qWaitFor([&] { return !app.alerts.isEmpty(); }, waitMs));
        QVERIFY(app.alerts.first().second.contains(outcome));
    }
    // Allows time for a second result, which would mean that the other address had been handled
    // too.
    QTest::qWait(50);
    QCOMPARE(app.finished.size(), outcome.isEmpty() ? 0 : 1);
    // The state is compared before the code is sent, so a mismatch costs no token call.
    QCOMPARE(app.google.calls("token"), outcome == "signed in" ? 1 : 0);
}

// Unlike tst_Auth this needs a full QApplication, because the tests open real windows and click
// their buttons.
QTEST_MAIN(tst_SignIn)
#include "tst_SignIn.moc"
