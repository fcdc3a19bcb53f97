/*
 * Takes an application delegate through launch, sign-in, sign-out and termination, and checks what
 * is left in windows, services, settings, database files and logs. Many tests build a Launch, set
 * stored settings or break a user's database file, and then call applicationDidFinishLaunching
 * directly; three install the delegate and run the real event loop instead. Results are read back
 * through the Container, the process-wide settings and the static Database, so the order in which
 * a test sets the user, breaks the file and launches matters. A modal alert blocks the call that
 * raises it, so an AlertAnswer has to be armed before that call.
 */
#include "CoreFixture.h"

#include "core/AppDelegate.h"
#include "core/Authentication.h"
#include "core/ChannelActivity.h"
#include "core/DataConnection.h"
#include "core/LaunchTime.h"
#include "core/LifeCycle.h"
#include "core/LoginWindow.h"
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "shared/Settings.h"
#include "core/Windows.h"
#include "shared/Changes.h"
#include "mainwindow/MainWindow.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Appearance.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/NotificationCenter.h>
#include <common/ThumbnailCache.h>
#include <data/Database.h>
#include <data/Repository.h>
#include <data/Schema.h>
#include <data/sqlite/Connection.h>
#include <data/sqlite/Statement.h>

#include <QDirIterator>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace quenlark;
using Common::Container;

namespace {

// Its only effect is a line in a list shared with the recording notification center, so one
// comparison covers the order of cancellations and badge calls together. The list is borrowed, so
// cancel() may run only while it exists.
class RecordingService : public RunningService {
public:
    RecordingService(QString name, QStringList* log) : _name(std::move(name)), _log(log) {}
    void cancel() override { _log->append(QStringLiteral("cancel ") + _name); }

private:
    QString _name;
    QStringList* _log;
};

// Returns file paths that begin with the given folder, hidden files and those in nested folders
// included. Folders themselves are not listed, so a tree of empty folders, like a missing one,
// gives an empty list.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

// Answers the next modal alert with the button of that text; remembers what it said.
struct AlertAnswer {
    explicit AlertAnswer(QString button) : button(std::move(button)) {}
    // Compared with the button's whole text, so a label that differs by a single character is not
    // clicked.
    QString button;
    QString text;
    QString information;
    // Stays false when no alert came up or when the alert had no button of that text.
    bool answered = false;

    // Works by polling: the alert's own modal loop keeps timers running, so the timer can click
    // while the test is still blocked in the call that raised it. The lambda writes into this
    // object, which therefore has to stay alive until the alert has been seen.
    void arm()
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
            // Null when nothing modal is up, and also when the modal widget is not a message box;
            // in both cases the next tick, 10 ms later, looks again.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Both texts are copied before the click, because the click can close the box and end
            // its life.
            text = box->text();
            information = box->informativeText();
            for (QAbstractButton* candidate : box->buttons())
                if (candidate->text() == button) {
                    answered = true;
                    candidate->click();
                }
            // Deleted later rather than at once, since this lambda runs inside the timer's own
            // signal. One arm() therefore handles one alert, and a second alert needs a second
            // arm().
            timer->deleteLater();
        });
        timer->start();
    }
};

// Reads the first column of the first row, whatever the query asks for; breakDatabase also uses it
// for a page number and a page size. No row at all gives -1, which keeps a missing entry apart
// from a count of 0.
int count(Data::Sqlite::Connection& connection, const QByteArray& sql)
{
    auto statement = connection.prepare(sql);
    return statement.step() ? int(statement.integer(0)) : -1;
}

// Breaks one step of opening the user's database.
void breakDatabase(const QString& step)
{
    // The path belongs to the user who is current now, so callers have to select the user to be
    // broken first and switch back afterwards if the launch is to start as someone else.
    const QString path = Common::FileSystem::database();
    if (step == QLatin1String("open")) {
        // A file where the user's folder should be.
        QDir().mkpath(QFileInfo(Common::FileSystem::userFolder()).absolutePath());
        // Opening for writing creates an empty file under the folder's name, after which no folder
        // of that name can be made. The parent is made first, as the file could not be created
        // without it.
        QFile blocker(Common::FileSystem::userFolder());
        // A failed check here leaves only this helper: the test is marked as failed, but its next
        // lines still run.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        return;
    }
    if (step == QLatin1String("tree")) {
        // Opens and has every table, but the channels' pages are unreadable.
        Data::Database::open(path);
        // The application's own steps build the schema, so the file passes the checks on opening
        // and fails only when the channels are read.
        Data::Database::createTables();
        Data::Database::createIndexes();
        auto connection = Data::Database::connection();
        // SQLite counts pages from 1, so a page begins at (page - 1) * size. With root page 5 and
        // pages of 4096 bytes, the write below starts at byte 16384.
        const int page = count(*connection, "SELECT rootpage FROM sqlite_master WHERE name = 'channels'");
        const int size = count(*connection, "PRAGMA page_size");
        // The local reference goes before close(), so that this function holds no connection while
        // it overwrites the file by hand.
        connection.reset();
        Data::Database::close();
        QFile file(path);
        // Page 1 holds the file header and the schema, and overwriting it would already make
        // opening fail. The comparison also rejects the -1 that count() returns when there is no
        // such table.
        QVERIFY(page > 1 && file.open(QIODevice::ReadWrite) && file.seek(qint64(page - 1) * size));
        // A page filled with 0xff has no valid b-tree page type, so SQLite reports the database as
        // malformed on reading it.
        QCOMPARE(file.write(QByteArray(size, '\xff')), qint64(size));
        return;
    }
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    Data::Sqlite::Connection connection(path);
    // user_version is a number in the file header that SQLite stores without giving it a meaning;
    // 99 is simply higher than the 1 written in the other branch.
    if (step == QLatin1String("tables")) // written by a newer version
        connection.execute("PRAGMA user_version = 99");
    else // current version, but a table is missing
        connection.execute("CREATE TABLE videos (id TEXT); PRAGMA user_version = 1");
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and runs a test once for each
// row added by the slot with the same name plus _data. A new test that launches has to stand below
// startupTimeNeedsALaunch.
class tst_LifeCycle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs first: nothing has launched in this process yet.
    void startupTimeNeedsALaunch()
    {
        QVERIFY(!launchTime().has_value());
        // Without a launch time there is nothing to count from, so measuring has to leave the
        // start-up time empty instead of storing some number.
        measureStartupTime();
        QVERIFY(!startupTime().has_value());
    }

    void registersTheTenServices()
    {
        // Building the Launch is enough to register everything; no launch method is called in this
        // test, which is why windows, services and the timer are still empty below.
        Launch launch;
        QVERIFY(Container::isRegistered<ChannelActivity>());
        QVERIFY(Container::isRegistered<Authentication>());
        QVERIFY(Container::isRegistered<ServiceTimer>());
        QVERIFY(Container::isRegistered<Data::Repository>());
        QVERIFY(Container::isRegistered<LifeCycle>());
        QVERIFY(Container::isRegistered<Services>());
        QVERIFY(Container::isRegistered<Changes>());
        QVERIFY(Container::isRegistered<Windows>());
        QVERIFY(Container::isRegistered<Dialogs>());
        QVERIFY(Container::isRegistered<Data::Schema>());
        // Two lookups have to give the same object. Other tests depend on it: they resolve a
        // service, change it, and expect the application to see the change.
        QCOMPARE(&Container::resolve<Windows>(), &Container::resolve<Windows>());
        auto& windows = Container::resolve<Windows>();
        QVERIFY(windows.mainMenu && windows.loginMenu);
        QVERIFY(!windows.mainWindow && !windows.loginWindow);
        auto& services = Container::resolve<Services>();
        QVERIFY(!services.subscriptionService && !services.videoService);
        QVERIFY(!Container::resolve<ServiceTimer>().timer);
        QVERIFY(launchTime().has_value());
    }

    void firstLaunchShowsOnlySignIn()
    {
        // No user is signed in here, so the launch has to stop at the sign-in window without
        // opening a database.
        Launch launch;
        launch.delegate->applicationDidFinishLaunching();
        auto& windows = Container::resolve<Windows>();
        QVERIFY(windows.loginWindow);
        QCOMPARE(windows.loginWindow->window()->identifier(), QStringLiteral("Login"));
        QVERIFY(windows.loginWindow->window()->isVisible());
        QVERIFY(!windows.mainWindow);
        QCOMPARE(windows.menu()->objectName(), QStringLiteral("LoginMenu"));
        QVERIFY(!Data::Database::isOpen());
        QCOMPARE(Container::resolve<Data::Schema>().channelCount(), 0);
        // Holds for the whole data folder, hidden files included: a launch without a user may not
        // write anything there.
        QCOMPARE(filesUnder(launch.profile.dataFolder()), QStringList());
    }

    void signedInLaunchOpensTheUsersDatabase()
    {
        Launch launch;
        makeSignedInUser(QStringLiteral("UCuser"), 4);
        // Spends 40 ms between the Launch and the end of launching. The last check expects at
        // least that much, so a measurement that began only at applicationDidFinishLaunching could
        // fall short.
        QTest::qWait(40);
        launch.delegate->applicationDidFinishLaunching();
        auto& windows = Container::resolve<Windows>();
        QCOMPARE(Common::FileSystem::user(), QStringLiteral("UCuser"));
        QVERIFY(Data::Database::isOpen());
        QCOMPARE(Data::Database::path(), Common::FileSystem::database());
        QCOMPARE(Container::resolve<Data::Schema>().videoCount(), 4);
        QVERIFY(windows.mainWindow);
        QCOMPARE(windows.mainWindow->window()->identifier(), QStringLiteral("Main"));
        QVERIFY(windows.mainWindow->window()->isVisible());
        QCOMPARE(windows.menu()->objectName(), QStringLiteral("MainMenu"));
        QVERIFY(!windows.loginWindow);
        // The main window measures the start-up once its view is shown.
        QTRY_VERIFY(startupTime().has_value() && *startupTime() >= 40);
    }

    void appearanceIsSetBeforeAnyWindow_data()
    {
        // In the dark and light rows "before" differs from "expected", so a launch that sets
        // nothing fails them. The system row starts from light, so a launch that assigned the
        // system mode would be noticed too.
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("expected");
        // "system" assigns nothing: whatever the application had stays.
        QTest::newRow("system") << 0 << int(AppearanceMode::light) << int(AppearanceMode::light);
        QTest::newRow("dark") << 1 << int(AppearanceMode::system) << int(AppearanceMode::dark);
        QTest::newRow("light") << 2 << int(AppearanceMode::dark) << int(AppearanceMode::light);
    }

    void appearanceIsSetBeforeAnyWindow()
    {
        QFETCH(int, setting);
        QFETCH(int, before);
        QFETCH(int, expected);
        Launch launch;
        appearance = Appearance(setting);
        AppearanceService::shared().setMode(AppearanceMode(before));

        // The mode as the first window is shown.
        struct FirstShow : QObject {
            // Filled by the first top-level widget that is shown and left alone after that, so a
            // mode set too late cannot replace it.
            std::optional<AppearanceMode> mode;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                // A filter on the application sees the events of other objects as well, child
                // widgets among them. The test for a widget has to come before the cast, which is
                // valid only for widgets.
                if (event->type() == QEvent::Show && !mode && watched->isWidgetType()
                    && static_cast<QWidget*>(watched)->isWindow())
                    mode = AppearanceService::shared().mode();
                // False passes the event on, so the window is shown as usual.
                return false;
            }
        } firstShow;
        qApp->installEventFilter(&firstShow);
        launch.delegate->applicationDidFinishLaunching();
        qApp->removeEventFilter(&firstShow);

        QVERIFY(firstShow.mode.has_value());
        QCOMPARE(int(*firstShow.mode), expected);
        // The mode belongs to a shared service that outlives this launch, so it goes back for the
        // tests that follow.
        AppearanceService::shared().setMode(AppearanceMode::system);
    }

    void activityStartsOnlyWhenItsSettingIsOn_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("atSignIn");
        // The rows cross the setting with the two ways to reach the main window: a launch with a
        // stored user, and a sign-in after a launch without one.
        QTest::newRow("launch, off") << false << false;
        QTest::newRow("launch, on") << true << false;
        QTest::newRow("sign-in, off") << false << true;
        QTest::newRow("sign-in, on") << true << true;
    }

    void activityStartsOnlyWhenItsSettingIsOn()
    {
        QFETCH(bool, on);
        QFETCH(bool, atSignIn);
        Launch launch;
        makeSignedInUser(QStringLiteral("UCuser"), 1);
        showChannelActivity = on;
        if (atSignIn) {
            // makeSignedInUser has prepared the user by now; only the stored sign-in is taken
            // back, so the launch begins signed out and the notification below brings the same
            // user in.
            isUserLoggedIn = false;
            user = QStringLiteral("default");
        }
        launch.delegate->applicationDidFinishLaunching();
        if (atSignIn) {
            Common::NotificationCenter::post(Common::loginFinished, {{QStringLiteral("id"), QStringLiteral("UCuser")}});
            QTRY_VERIFY(Container::resolve<Windows>().mainWindow);
        }
        auto& activity = Container::resolve<ChannelActivity>();
        // Either state counts as started, as the test does not control how far the activity has
        // come by now.
        QCOMPARE(activity.isRunning || activity.isReady, on);
    }

    // Once the main window has appeared: the start-up download and the periodic timer, as their
    // settings say.
    void startupDownloadFollowsItsSettings_data()
    {
        QTest::addColumn<bool>("startup");
        QTest::addColumn<bool>("periodic");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<bool>("scheduled");
        QTest::newRow("start-up and periodic downloads") << true << true << true << true;
        QTest::newRow("start-up download only") << true << false << true << false;
        // Periodic downloads are on here, yet no timer is expected: in these rows the schedule
        // needs both settings, not the periodic one alone.
        QTest::newRow("no start-up download") << false << true << false << false;
    }

    void startupDownloadFollowsItsSettings()
    {
        QFETCH(bool, startup);
        QFETCH(bool, periodic);
        QFETCH(bool, runs);
        QFETCH(bool, scheduled);
        Launch launch;
        QStringList log;
        // Installed before launching, so that the badge entry the test waits for ends up in this
        // log.
        NotificationManager::setCenter(std::make_unique<RecordingCenter>(&log));
        makeSignedInUser(QStringLiteral("UCuser"), 1);
        autoStartupDownload = startup;
        downloadPeriodically = periodic;
        auto& services = Container::resolve<Services>();
        auto& timer = Container::resolve<ServiceTimer>();

        launch.delegate->applicationDidFinishLaunching();
        // Nothing may have started when launching returns; the download belongs to the steps that
        // run later, from the event loop.
        QVERIFY(!services.subscriptionService && !timer.timer);
        // The badge comes after the download in the main window's start-up steps.
        QTRY_VERIFY(log.contains(QStringLiteral("badge settings")));
        QCOMPARE(bool(services.subscriptionService), runs);
        QCOMPARE(bool(timer.timer), scheduled);
        if (scheduled) {
            QVERIFY(timer.timer->isActive());
            // The constant is in seconds, while QTimer counts milliseconds.
            QCOMPARE(timer.timer->interval(), ServiceTimer::interval * 1000);
        }
    }

    // The first failing step is reported once and ends the sequence.
    void openFailsAtEachStep_data()
    {
        QTest::addColumn<QString>("step");
        // The beginning of the expected reason; the detail after it is not compared.
        QTest::addColumn<QString>("message");
        QTest::newRow("open") << "open" << "Cannot open the database";
        QTest::newRow("tables") << "tables" << "Cannot create the tables";
        QTest::newRow("indexes") << "indexes" << "Cannot create the indexes";
    }

    void openFailsAtEachStep()
    {
        QFETCH(QString, step);
        QFETCH(QString, message);
        Launch launch;
        // Comes before breakDatabase, which damages the files of the current user.
        Common::FileSystem::setUser(QStringLiteral("UCbroken"));
        breakDatabase(step);

        QString reason;
        QVERIFY(!DataConnection::open(&reason));
        QVERIFY2(reason.startsWith(message), qPrintable(reason));
        const QStringList lines = reportLines();
        QCOMPARE(lines.size(), 1);
        // The log line has to carry the same message as the reason handed to the caller.
        QVERIFY2(lines[0].contains(QStringLiteral(" Quenlark/DataConnection open(): ") + message), qPrintable(lines[0]));

        // The refused file held no table and no index, only a version number. Any count above 0
        // would mean that open() had written to it before giving up.
        if (step == QLatin1String("tables")) {
            Data::Database::close();
            Data::Sqlite::Connection file(Common::FileSystem::database());
            QCOMPARE(count(file, "SELECT count(*) FROM sqlite_master WHERE type = 'index'"), 0);
            QCOMPARE(count(file, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), 0);
        }
    }

    void closeReportsNothingWhenClosed()
    {
        Launch launch;
        // Closing without an open database is allowed and leaves no line in the log.
        DataConnection::close();
        QCOMPARE(reportLines(), QStringList());
    }

    // A signed-in launch whose database cannot be used asks the user, instead of showing a main
    // window that looks like an account without subscriptions.
    void brokenDatabaseAsksToQuitOrSignOut_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("quit") << "Quit";
        QTest::newRow("sign out") << "Sign Out";
    }

    void brokenDatabaseAsksToQuitOrSignOut()
    {
        QFETCH(QString, button);
        Launch launch;
        isUserLoggedIn = true;
        user = QStringLiteral("UCbroken");
        Common::FileSystem::setUser(QStringLiteral("UCbroken"));
        breakDatabase(QStringLiteral("tables"));
        // Back to the default user, so that the launch itself has to switch to the broken one from
        // the stored settings.
        Common::FileSystem::setUser(QStringLiteral("default"));
        bool quit = false;
        // Replaced by a flag, so the choice is recorded and the test goes on to check what is
        // left.
        Container::resolve<LifeCycle>().quit = [&quit] { quit = true; };

        AlertAnswer answer(button);
        answer.arm();
        launch.delegate->applicationDidFinishLaunching();
        // No waiting is needed: the alert is modal and runs inside the launch call, which returns
        // only after the answer.
        QVERIFY(answer.answered);
        // 99 is the version breakDatabase wrote, so the alert passes on the cause and not just the
        // failure.
        QVERIFY(answer.information.contains(QStringLiteral("schema version 99")));
        QCOMPARE(reportLines().size(), 1);

        auto& windows = Container::resolve<Windows>();
        QVERIFY(!windows.mainWindow);
        QCOMPARE(Container::resolve<Data::Schema>().channelCount(), 0);
        if (button == QLatin1String("Quit")) {
            QVERIFY(quit);
            QVERIFY(!windows.loginWindow);
            QCOMPARE(isUserLoggedIn.wrappedValue(), true); // quitting keeps the account
        } else {
            QVERIFY(!quit);
            QTRY_COMPARE(isUserLoggedIn.wrappedValue(), false); // the sign-out revokes at Google first
            QCOMPARE(user.wrappedValue(), QStringLiteral("default"));
            QCOMPARE(Common::FileSystem::user(), QStringLiteral("default"));
            QVERIFY(!Data::Database::isOpen());
            QTRY_VERIFY(windows.loginWindow);
            QVERIFY(windows.loginWindow->window()->isVisible());
        }
    }

    // A file that opens but fails while the tree is built gets the alert of one that does not
    // open, at launch and at sign-in.
    void damagedDatabaseIsNotShown_data()
    {
        QTest::addColumn<bool>("atSignIn");
        QTest::newRow("at launch") << false;
        QTest::newRow("at sign-in") << true;
    }

    void damagedDatabaseIsNotShown()
    {
        QFETCH(bool, atSignIn);
        Launch launch;
        Common::FileSystem::setUser(QStringLiteral("UCdamaged"));
        breakDatabase(QStringLiteral("tree"));
        Common::FileSystem::setUser(QStringLiteral("default"));
        Container::resolve<LifeCycle>().quit = [] {};

        // The two alerts offer different buttons: at launch the user can quit, at sign-in there is
        // only a message to confirm.
        AlertAnswer answer(atSignIn ? QStringLiteral("OK") : QStringLiteral("Quit"));
        if (atSignIn) {
            launch.delegate->applicationDidFinishLaunching();
            // Armed after the launch, which shows just the sign-in window, and before the
            // notification that leads to the alert.
            answer.arm();
            Common::NotificationCenter::post(Common::loginFinished, {{QStringLiteral("id"), QStringLiteral("UCdamaged")}});
            QTRY_VERIFY(answer.answered);
        } else {
            isUserLoggedIn = true;
            user = QStringLiteral("UCdamaged");
            answer.arm();
            launch.delegate->applicationDidFinishLaunching();
            QVERIFY(answer.answered);
        }
        QCOMPARE(answer.text, QStringLiteral("Your subscriptions could not be opened."));
        QVERIFY2(answer.information.contains(QStringLiteral("malformed")), qPrintable(answer.information));
        // Lets queued work run first, so that a main window opened with a delay would be caught by
        // the next check.
        QCoreApplication::processEvents();
        auto& windows = Container::resolve<Windows>();
        QVERIFY(!windows.mainWindow);
        QVERIFY(!Data::Database::isOpen());
        // Quitting at launch keeps the stored sign-in, so true is expected there. A failed sign-in
        // must not store one, so it stays false.
        QCOMPARE(isUserLoggedIn.wrappedValue(), !atSignIn);
        if (atSignIn) {
            QCOMPARE(Common::FileSystem::user(), QStringLiteral("default"));
            QVERIFY(windows.loginWindow && windows.loginWindow->window()->isVisible());
        }
    }

    // A file of a newer version, refused at launch, is still the same file after the user quits
    // and the termination's clean-up has run.
    void refusedDatabaseIsLeftAsItWas()
    {
        Launch launch;
        // Starts from a complete database, which is then marked as newer, so that there is real
        // content to lose.
        makeSignedInUser(QStringLiteral("UCnewer"), 1);
        Common::FileSystem::setUser(QStringLiteral("UCnewer"));
        const QString path = Common::FileSystem::database();
        {
            // Metadata of no video: the clean-up would drop it from a database it accepted.
            Data::Sqlite::Connection file(path);
            // With a write-ahead log, part of the content can sit in a second file. Journal mode
            // DELETE brings it all into the main file, so comparing that one file is enough. The
            // block closes the connection before the first reading.
            file.execute("INSERT INTO video_metadata VALUES ('gone', 'd', '[]');"
                         "PRAGMA journal_mode = DELETE; PRAGMA user_version = 99");
        }
        Common::FileSystem::setUser(QStringLiteral("default"));
        const auto contents = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = contents();
        Container::resolve<LifeCycle>().quit = [] {};

        AlertAnswer answer(QStringLiteral("Quit"));
        answer.arm();
        launch.delegate->applicationDidFinishLaunching();
        QVERIFY(answer.answered);
        // Called by hand, since the quit replaced above does nothing and no event loop runs to end
        // the application.
        launch.delegate->applicationWillTerminate();
        // Work on the thread pool has to be over before the file is read again, or a late write
        // would go unnoticed. The wait fails after five seconds.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QCOMPARE(contents(), before);
    }

    // Through the event loop: the alert is the only window, and closing it must not end the
    // application before the sign-out it asked for has shown the sign-in window.
    void signOutFromTheAlertShowsSignIn_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("database of a newer version") << "UCbroken";
        QTest::newRow("user that is no folder name") << "../../elsewhere";
    }

    void signOutFromTheAlertShowsSignIn()
    {
        QFETCH(QString, stored);
        Launch launch;
        // A name that fails this check has no folder of its own to break, so that row tests the
        // stored setting alone.
        if (Common::FileSystem::isSafeName(stored)) {
            Common::FileSystem::setUser(stored);
            breakDatabase(QStringLiteral("tables"));
            Common::FileSystem::setUser(QStringLiteral("default"));
        }
        isUserLoggedIn = true;
        user = stored;
        auto& windows = Container::resolve<Windows>();

        // Ends the loop if nothing else does. A single-shot timer is inactive once it has fired,
        // so isActive() after the loop shows that the loop ended for another reason.
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, qApp, &QCoreApplication::quit);
        timeout.start(5000);
        // Quitting closes the windows, so the sign-in window is looked for while the loop runs.
        bool signInShown = false;
        QTimer signedOut;
        connect(&signedOut, &QTimer::timeout, qApp, [&windows, &signInShown] {
            signInShown = windows.loginWindow && windows.loginWindow->window()->isVisible();
            // Both conditions are needed: the window can be visible while the stored sign-in is
            // not yet cleared, and quitting then would cut the sign-out short.
            if (signInShown && !isUserLoggedIn)
                QCoreApplication::quit();
        });
        signedOut.start(10);
        AlertAnswer answer(QStringLiteral("Sign Out"));
        // Has to be armed before exec(), because the launch, and the alert with it, runs inside
        // the loop.
        answer.arm();

        launch.delegate->install(*qApp);
        QApplication::exec();
        QVERIFY(answer.answered);
        QVERIFY(timeout.isActive());
        QCOMPARE(isUserLoggedIn.wrappedValue(), false);
        QCOMPARE(user.wrappedValue(), QStringLiteral("default"));
        QVERIFY(signInShown);
    }

    void unsafeStoredUserIsRefused()
    {
        Launch launch;
        isUserLoggedIn = true;
        // Used as a folder name, this would lead out of the data folder, so the launch has to turn
        // it down before it forms a path.
        user = QStringLiteral("../../elsewhere");
        Container::resolve<LifeCycle>().quit = [] {};
        AlertAnswer answer(QStringLiteral("Quit"));
        answer.arm();
        launch.delegate->applicationDidFinishLaunching();
        QVERIFY(answer.answered);
        QCOMPARE(Common::FileSystem::user(), QStringLiteral("default"));
        QVERIFY(!Data::Database::isOpen());
        // No database may have been created anywhere in the data folder, neither for the refused
        // name nor for the default user.
        QCOMPARE(filesUnder(launch.profile.dataFolder()).filter(QStringLiteral(".sqlite")), QStringList());
    }

    void terminationSequence_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<bool>("downloads");
        // What the log holds when applicationWillTerminate returns. The badge entry follows the
        // badge column and the two cancellations follow the downloads column; being signed in
        // changes neither.
        QTest::addColumn<QStringList>("expected");
        const QStringList cancels = {"cancel subscription", "cancel video"};
        QTest::newRow("signed in, badge, after downloads")
            << true << true << true << QStringList{"badge settings", "cancel subscription", "cancel video"};
        QTest::newRow("signed in, no badge, before any download") << true << false << false << QStringList{};
        QTest::newRow("signed out, badge, after downloads")
            << false << true << true << QStringList{"badge settings", "cancel subscription", "cancel video"};
        QTest::newRow("signed out, no badge") << false << false << false << QStringList{};
    }

    void terminationSequence()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, badge);
        QFETCH(bool, downloads);
        QFETCH(QStringList, expected);
        Launch launch;
        QStringList log;
        NotificationManager::setCenter(std::make_unique<RecordingCenter>(&log));
        if (signedIn)
            makeSignedInUser(QStringLiteral("UCuser"), 2);
        showDockBadge = badge;
        launch.delegate->applicationDidFinishLaunching();
        // The main window's own start-up steps (a badge among them) run first; on a busy
        // machine they can take longer than any fixed wait, so wait until the log is quiet.
        for (qsizetype seen = -1, quiet = 0; quiet < 4;) {
            // Four passes in a row without a new entry end the loop. The first pass never counts,
            // as seen starts at -1: a log that stays at 2 entries takes five passes, about 125 ms.
            QTest::qWait(25);
            quiet = log.size() == seen ? quiet + 1 : 0;
            seen = log.size();
        }
        // Drops the entries of the start-up, so that the comparison below holds only those of the
        // termination.
        log.clear();

        if (signedIn) {
            // Metadata of a video that no longer exists: the clean-up drops it.
            Container::resolve<Data::Repository>().metadata.insert(
                QList<Data::VideoMetadata>{{QStringLiteral("gone"), QStringLiteral("d"), {}}});
        }
        auto& services = Container::resolve<Services>();
        if (downloads) {
            // Recorders take the place of real downloads and write to the same list as the badge,
            // which makes the order across both visible.
            services.subscriptionService = std::make_shared<RecordingService>(QStringLiteral("subscription"), &log);
            services.videoService = std::make_shared<RecordingService>(QStringLiteral("video"), &log);
        }
        auto& timer = Container::resolve<ServiceTimer>();
        // Starts the timer whatever the settings say, so that there is something to stop in each
        // row.
        timer.restart();
        // Becomes null by itself when the timer is deleted, so the check after termination accepts
        // a deleted timer as well as a stopped one.
        QPointer<QTimer> scheduled = timer.timer;
        QVERIFY(scheduled);

        launch.delegate->applicationWillTerminate();
        QCOMPARE(log, expected);
        QVERIFY(!timer.timer);
        QVERIFY(!scheduled || !scheduled->isActive());
        QVERIFY(!Data::Database::isOpen());

        // The badge is cleared on the main queue, after the sequence.
        QCoreApplication::processEvents();
        // The clearing entry appears only after events are processed; seen in the comparison
        // above, it would have come too early.
        QCOMPARE(log, badge ? expected + QStringList{"badge 0"} : expected);

        if (signedIn) {
            // The application's database is closed by now, so the file is opened directly to see
            // what reached the disk: the added metadata is gone and the 2 videos are still there.
            Data::Sqlite::Connection file(Common::FileSystem::database());
            QCOMPARE(count(file, "SELECT count(*) FROM video_metadata"), 0);
            QCOMPARE(count(file, "SELECT count(*) FROM videos"), 2);
        }
    }

    // The whole run through the application's event loop: launching finishes when the loop
    // starts, closing the last window ends it, and termination runs on the way out.
    void closingTheLastWindowEndsTheApplication()
    {
        Launch launch;
        QStringList log;
        NotificationManager::setCenter(std::make_unique<RecordingCenter>(&log));
        showDockBadge = true;
        bool timedOut = false;
        // Turns a loop that never ends into a failed check instead of a hanging test.
        QTimer::singleShot(5000, qApp, [&timedOut] { timedOut = true; QCoreApplication::quit(); });
        // No user is signed in, so the sign-in window is the one that is open. The 50 ms give the
        // loop time to start and show it.
        QTimer::singleShot(50, qApp, [] { Container::resolve<Windows>().loginWindow->window()->close(); });

        launch.delegate->install(*qApp);
        QApplication::exec();
        QVERIFY(!timedOut);
        QVERIFY(!Container::resolve<Windows>().loginWindow);
        QVERIFY(log.contains(QStringLiteral("badge settings"))); // the termination sequence ran
    }

    // Signing out closes the main window and shows the sign-in window in one go: that is no
    // last window closing.
    void signOutDoesNotEndTheApplication()
    {
        Launch launch;
        makeSignedInUser(QStringLiteral("UCuser"), 1);
        bool running = false;
        bool signedOut = false;
        QTimer::singleShot(50, qApp, [] { Container::resolve<Authentication>().logout(); });
        // Looks 250 ms after the logout. Had the closing main window ended the loop, this would
        // not have run and "running" would still be false.
        QTimer::singleShot(300, qApp, [&] {
            running = true;
            auto& windows = Container::resolve<Windows>();
            signedOut = !windows.mainWindow && windows.loginWindow && windows.loginWindow->window()->isVisible()
                        && !Data::Database::isOpen();
            QCoreApplication::quit();
        });

        launch.delegate->install(*qApp);
        QApplication::exec();
        QVERIFY(running);
        QVERIFY(signedOut);
    }

    // A local stand-in of Google answers with loopback thumbnail addresses.
    void loopbackThumbnailsFollowTheApiEndpoint_data()
    {
        QTest::addColumn<QString>("endpoint"); // empty: not set
        // True only for plain http to a loopback host: https, other schemes and other hosts give
        // false, and spaces around the address do not matter.
        QTest::addColumn<bool>("loopbackHttp");
        QTest::newRow("not set") << "" << false;
        QTest::newRow("Google") << "https://www.googleapis.com/youtube/v3/" << false;
        QTest::newRow("loopback http") << "http://127.0.0.1:8080/youtube/v3/" << true;
        QTest::newRow("localhost, spaces around") << "  http://localhost:9000/youtube/v3/ " << true;
        QTest::newRow("IPv6 loopback") << "http://[::1]:9000/youtube/v3/" << true;
        QTest::newRow("loopback https") << "https://127.0.0.1:8443/youtube/v3/" << false;
        QTest::newRow("plain http elsewhere") << "http://192.0.2.1/youtube/v3/" << false;
        QTest::newRow("loopback, another scheme") << "ftp://127.0.0.1/youtube/v3/" << false;
    }

    void loopbackThumbnailsFollowTheApiEndpoint()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, loopbackHttp);
        // A profile without a Launch: the endpoint has to be stored before the delegate is built,
        // and this test builds the delegate itself.
        TempProfile profile;
        if (!endpoint.isEmpty())
            setApiEndpoint(endpoint);
        const Common::ThumbnailCache::Options saved = Common::ThumbnailCache::options();
        Common::ThumbnailCache::Options before = saved;
        // Starts from the opposite of what is expected, so the delegate has to write the option in
        // both directions; leaving it untouched fails each row.
        before.loopbackHttp = !loopbackHttp;
        Common::ThumbnailCache::setOptions(before);

        AppDelegate delegate;
        const bool allowed = Common::ThumbnailCache::options().loopbackHttp;
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave the changed options to later tests.
        Common::ThumbnailCache::setOptions(saved);
        QCOMPARE(allowed, loopbackHttp);
    }

    // The video thumbnails come from the configured image host, so that a local stand-in of
    // Google can serve them too.
    void videoThumbnailsFollowTheirBaseAddress_data()
    {
        QTest::addColumn<QString>("base"); // empty: not set
        // A missing last slash is added and spaces are trimmed, and a base of nothing but spaces
        // counts as not set.
        QTest::addColumn<QString>("address");
        QTest::newRow("not set") << "" << "https://i.ytimg.com/vi/abcdefghijk/mqdefault.jpg";
        QTest::newRow("loopback") << "http://127.0.0.1:8080/vi/" << "http://127.0.0.1:8080/vi/abcdefghijk/mqdefault.jpg";
        QTest::newRow("without the last slash") << " http://127.0.0.1:8080/vi " << "http://127.0.0.1:8080/vi/abcdefghijk/mqdefault.jpg";
        QTest::newRow("blank") << "   " << "https://i.ytimg.com/vi/abcdefghijk/mqdefault.jpg";
    }

    void videoThumbnailsFollowTheirBaseAddress()
    {
        QFETCH(QString, base);
        QFETCH(QString, address);
        TempProfile profile;
        if (!base.isEmpty())
            setVideoThumbnailEndpoint(base);
        const Common::ThumbnailCache::Options saved = Common::ThumbnailCache::options();
        Common::ThumbnailCache::Options before = saved;
        // A base that no row expects, so even the rows without a setting pass only if the delegate
        // writes the default.
        before.videoBase = QStringLiteral("https://before.invalid/");
        Common::ThumbnailCache::setOptions(before);

        AppDelegate delegate;
        const QString used = Common::ThumbnailCache::videoAddress(QStringLiteral("abcdefghijk"));
        Common::ThumbnailCache::setOptions(saved);
        QCOMPARE(used, address);
    }

    void measureStartupTimeCountsFromTheLaunch()
    {
        Launch launch;
        QTest::qWait(30);
        measureStartupTime();
        QVERIFY(startupTime().has_value());
        // The lower limit is the wait above, in milliseconds. The upper one catches a value
        // counted from some other starting point, such as a plain clock reading.
        QVERIFY(*startupTime() >= 30);
        QVERIFY(*startupTime() < 30000);
    }
};

// Creates the one QApplication that the tests share as qApp. The include after it is needed
// because a class with Q_OBJECT is defined in a source file rather than a header.
QTEST_MAIN(tst_LifeCycle)
#include "tst_LifeCycle.moc"
