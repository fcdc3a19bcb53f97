#include <QtTest>

#include "DownloadFixture.h"

#include "core/ChannelActivity.h"
#include "core/DataConnection.h"
#include "core/DownloadRun.h"
#include "core/LifeCycle.h"
#include "core/NotificationManager.h"
#include "core/Services.h"
#include "edits/ArchiveController.h"
#include "edits/MarkAction.h"
#include "shared/Changes.h"
#include "shared/Settings.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/MainControllerBase.h"
#include "mainwindow/ProgressController.h"
#include "mainwindow/ToolbarButton.h"
#include "mainwindow/ToolbarController.h"
#include "player/UpdateBanner.h"
#include "player/VideoController.h"
#include "toolkit/NSLabel.h"
#include "toolkit/lists/ListView.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/ChannelNodeController.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeController.h"
#include "shared/TreeState.h"

#include <common/Container.h>
#include <common/Store.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <data/Database.h>
#include <data/Repository.h>
#include <data/Schema.h>
#include <data/sqlite/Connection.h>
#include <data/sqlite/Statement.h>
#include <services/ServiceHelper.h>
#include <services/Settings.h>
#include <services/SubscriptionService.h>
#include <services/VideoService.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QThreadPool>
#include <atomic>
#include <sqlite3.h>

using namespace quenlark;
using Helper = ::Services::ServiceHelper;

namespace {

constexpr int waitMs = downloadWaitMs;

QStringList rowIds(PlainOutlineView* outline)
{
    QStringList ids;
    for (int row = 0; row < outline->numberOfRows(); ++row)
        if (NodePtr node = nodeOf(outline->itemAtRow(row)))
            ids.append(node->id);
    return ids;
}

// While it lives, every connection opened gets the SQL function hook(), whose first call runs
// `action` on the main thread while the calling thread waits.
class SqlHook {
public:
    explicit SqlHook(std::function<void()> action) : _action(std::move(action))
    {
        instance = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&attach));
    }
    ~SqlHook()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&attach));
        instance = nullptr;
    }
    bool fired() const { return _fired; }

private:
    static int attach(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        return sqlite3_create_function_v2(db, "hook", 0, SQLITE_UTF8, nullptr, &call, nullptr, nullptr, nullptr);
    }
    static void call(sqlite3_context* context, int, sqlite3_value**)
    {
        if (instance && !instance->_fired.exchange(true))
            QMetaObject::invokeMethod(qApp, instance->_action, QThread::currentThread() == qApp->thread() ? Qt::DirectConnection
                                                                                       : Qt::BlockingQueuedConnection);
        sqlite3_result_null(context);
    }

    static inline SqlHook* instance = nullptr;
    std::function<void()> _action;
    std::atomic<bool> _fired = false;
};

// While it lives, `action` runs once on the main thread as soon as `ready` holds, checked before
// each queued call reaches the application: so between a store on a pool thread and the main
// thread's part of it.
class BeforeQueuedCall : public QObject {
public:
    BeforeQueuedCall(std::function<bool()> ready, std::function<void()> action)
        : _ready(std::move(ready)), _action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    bool fired = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!fired && watched == qApp && event->type() == QEvent::MetaCall && _ready()) {
            fired = true;
            _action();
        }
        return false;
    }

private:
    std::function<bool()> _ready;
    std::function<void()> _action;
};

// The video list, recording the selection that each reload shows.
struct RecordingVideos : VideoController {
    QList<QStringList> reloads;
    void reloadVideos() override { reloads.append(selectedChannels); }
};

// The signed-in user with the main window's pieces, the video list and the outlines of one
// layout registered and shown.
struct SignedIn : SignedInUser {
    MainControllerBase main;
    RecordingVideos videos;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<MixedNodeController> mixed;
    std::unique_ptr<FolderNodeController> folders;
    std::unique_ptr<ChannelNodeController> channels;

    explicit SignedIn(WindowLayout layout = WindowLayout::double_)
    {
        windowLayout = layout;
        // The test's own list and outlines register first, so that they are the ones found.
        videos.view();
        window = std::make_unique<QWidget>();
        auto* box = new QHBoxLayout(window.get());
        if (layout == WindowLayout::double_) {
            mixed = std::make_unique<MixedNodeController>();
            box->addWidget(mixed->view());
        } else {
            folders = std::make_unique<FolderNodeController>();
            channels = std::make_unique<ChannelNodeController>();
            box->addWidget(folders->view());
            box->addWidget(channels->view());
        }
        window->resize(500, 2400);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the outlines were not exposed");
        if (!QTest::qWaitFor([&] { return mixed ? mixed->isLoaded : folders->isLoaded; }, 3000))
            qWarning("the outlines did not appear");
        main.view();
    }

    ~SignedIn()
    {
        if (!waitEnd())
            qWarning("a run did not end");
        for (EditableNodeController* c : {static_cast<EditableNodeController*>(mixed.get()),
                                          static_cast<EditableNodeController*>(folders.get()),
                                          static_cast<EditableNodeController*>(channels.get())})
            if (c)
                c->view()->setParent(nullptr);
        mixed.reset();
        channels.reset();
        folders.reset();
        window.reset();
    }

    // The outline read afresh, as after a restart.
    void reloadOutline()
    {
        if (mixed)
            mixed->reload();
        else
            channels->reload();
    }

    QString footerCounts() const { return main.footerController->countLabel->text(); }
    PlainOutlineView* outline() const { return (mixed ? mixed->outlineView : channels->outlineView)->outlineView; }

    QString footerText() const { return main.footerController->progressLabel->text(); }

    // A first run, then one new upload for each of the first `count` channels.
    bool runThenAddVideos(int count)
    {
        populate();
        const bool ran = run();
        for (int i = 0; i < count; ++i)
            youtube.addVideo(youtube.channels[i]);
        return ran;
    }

    // The window as every end of a run leaves it; the footer tells a failure until the next run.
    void verifyIdleWindow(const QString& failure = {})
    {
        QVERIFY(!quenlark::Services::downloadInProgress);
        QVERIFY(!main.progressController->isShown());
        QCOMPARE(footerText(), failure);
        QCOMPARE(main.headerController->mainLabel->text(), QStringLiteral("Quenlark (Beta)"));
        QVERIFY(main.toolbarController->downloadButton->isEnabled());
    }
};

} // namespace

class tst_DownloadResults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A first run stores every channel with its videos and metadata and shows them; a second
    // run with nothing new stores nothing and changes no count.
    void firstAndSecondRun()
    {
        SignedIn s;
        showChannelActivity = true;
        const int total = s.populate();

        QVERIFY(s.run());
        QVERIFY2(reportLines().isEmpty(), qPrintable(reportLines().join('\n')));
        QCOMPARE(s.storedChannels(), 50);
        QCOMPARE(s.storedVideos(), total);
        QCOMPARE(scalar("SELECT count(*) FROM channel_metadata"), 50);
        QCOMPARE(scalar("SELECT count(*) FROM video_metadata"), total);
        const QString longest = s.youtube.channels[0].uploads[0].id;
        QCOMPARE(s.repository.videos.getIds({longest}, 0, 0).value(0).duration, QStringLiteral("1:02:03"));

        QCOMPARE(s.schema().channelCount(), 50);
        QCOMPARE(s.schema().videoCount(), total);
        QCOMPARE(s.footerCounts(), QStringLiteral("Subscriptions: 50 | Videos: %1").arg(total));
        QCOMPARE(s.badge.last(), QStringLiteral("badge %1").arg(total));
        QCOMPARE(rowIds(s.outline()).size(), 51); // the root and every channel
        QVERIFY(s.videos.channelCache.channels.contains(s.youtube.channels[49].id));
        QVERIFY(Helper::subscriptionInfo() > 0);
        QVERIFY(Helper::videoDate().isValid());
        s.verifyIdleWindow();
        // New videos rebuild the activity from the database.
        auto& activity = Common::Container::resolve<ChannelActivity>();
        QVERIFY(QTest::qWaitFor([&] { return activity.isReady && !activity.isRunning; }, waitMs));
        QCOMPARE(activity.cache.size(), 50);

        // The run's services stay in the fields, finished.
        auto subscription = std::dynamic_pointer_cast<ServiceHandle>(s.services().subscriptionService);
        auto video = std::dynamic_pointer_cast<ServiceHandle>(s.services().videoService);
        QVERIFY(subscription && subscription->service() && !subscription->service()->isCancelled());
        QVERIFY(video && video->service() && video->run() == subscription->run());

        const int badges = int(s.badge.size());
        s.reloadOutline();
        s.youtube.resetCounters();
        QVERIFY(s.run());
        QCOMPARE(reportLines(), QStringList());
        QCOMPARE(s.storedChannels(), 50);
        QCOMPARE(s.storedVideos(), total);
        QCOMPARE(s.schema().videoCount(), total);
        QCOMPARE(s.footerCounts(), QStringLiteral("Subscriptions: 50 | Videos: %1").arg(total));
        QCOMPARE(rowIds(s.outline()).size(), 51);
        QVERIFY(!s.videos.updateBanner->isShown);
        QVERIFY(s.badge.size() > badges);
        QCOMPARE(s.badge.last(), QStringLiteral("badge %1").arg(total));
        QVERIFY2(s.youtube.units() <= 10, qPrintable(QString::number(s.youtube.units())));

        // The video run asks the database about the ids the feeds name; it is not handed every
        // stored id.
        auto again = std::dynamic_pointer_cast<ServiceHandle>(s.services().videoService);
        QVERIFY(again && again->run()->video());
        const ::Services::VideoConfig& config = again->run()->video()->config;
        QVERIFY(config.videoIds.isEmpty());
        QVERIFY(config.storedVideos);
        QCOMPARE(config.storedVideos({longest, QStringLiteral("never-stored")}), QSet<QString>{longest});
    }

    // New videos of a selected channel are offered on the banner of a list that shows rows.
    void newVideosReachTheVideoList()
    {
        SignedIn s;
        s.populate();
        QVERIFY(s.run());
        auto& channel = s.youtube.channels[3];
        s.youtube.addVideo(channel);
        s.youtube.addVideo(channel);
        s.youtube.addVideo(s.youtube.channels[4]);
        selectedChannels = {channel.id};
        s.videos.videoCache.videos = {Data::Video{QStringLiteral("shown"), channel.id, {}, {}, {}, false}};
        const int before = s.schema().videoCount(channel.id);

        QVERIFY(s.run(false));
        QVERIFY(s.videos.updateBanner->isShown);
        QCOMPARE(s.videos.updateBanner->videoCount, 2);
        QCOMPARE(s.schema().videoCount(channel.id), before + 2);
        QCOMPARE(s.schema().videoCount(), s.storedVideos());
    }

    // A marking of every video after the run has stored its videos but before it counts them on
    // the main thread: they are marked and recorded, and no count takes them back as unwatched.
    void markBeforeTheNewVideosAreCounted()
    {
        SignedIn s;
        QVERIFY(s.runThenAddVideos(5));
        const int uploads = s.uploads();
        BeforeQueuedCall mark([&] { return scalar("SELECT count(*) FROM videos") == uploads; },
                              [&] { s.mixed->markAction->markAll(); });

        QVERIFY(s.run(false));
        QVERIFY(mark.fired);
        QCOMPARE(scalar("SELECT count(*) FROM videos WHERE watched = 0"), 0);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(s.schema().videoCount(s.youtube.channels[i].id), 0);
        QCOMPARE(s.schema().videoCount(), 0);
        QCOMPARE(s.footerCounts(), QStringLiteral("Subscriptions: 50 | Video: 0"));
        const auto& undos = Common::Container::resolve<Changes>().undos;
        QVERIFY(!undos.isEmpty());
        const auto record = std::dynamic_pointer_cast<MarkChange>(undos.last());
        QVERIFY(record);
        QCOMPARE(record->videos.size(), uploads);
    }

    // An unsubscribed channel leaves the database with its videos and metadata, the tree, the
    // video list's titles and the selection, and the list shows what is left selected; its
    // unwatched videos leave its category's count
    // before it leaves the tree.
    void unsubscribedChannelIsRemoved_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("two columns") << int(WindowLayout::double_);
        QTest::newRow("three columns") << int(WindowLayout::triple);
    }
    void unsubscribedChannelIsRemoved()
    {
        QFETCH(int, layout);
        SignedIn s{WindowLayout(layout)};
        s.populate();
        if (s.folders)
            selectedFolders = {Common::Identifier::empty};
        QVERIFY(s.run());
        const QString gone = s.youtube.channels[7].id;
        const QString kept = s.youtube.channels[8].id;
        const int goneVideos = int(s.youtube.channels[7].uploads.size());

        // The channel sits in a category of its own, and the application was started again.
        const Data::Folder folder{QStringLiteral("f-music"), Common::Identifier::empty, QStringLiteral("Music"), false};
        s.repository.folders.insert({folder});
        s.repository.channels.move({gone}, folder.id);
        if (s.folders)
            selectedFolders = {Common::Identifier::empty, folder.id};
        s.schema().set();
        s.reloadOutline();
        if (s.mixed)
            s.outline()->expandItem(s.outline()->itemAtRow(rowIds(s.outline()).indexOf(folder.id)));
        QCOMPARE(s.schema().videoCount(folder.id), goneVideos);
        QVERIFY2(rowIds(s.outline()).contains(gone), qPrintable(rowIds(s.outline()).join(' ')));
        selectedChannels = {gone, kept};
        s.videos.reloads.clear();

        s.youtube.channels[7].isSubscribed = false;
        const int total = s.uploads();
        QVERIFY(s.run());
        QCOMPARE(reportLines(), QStringList());
        QCOMPARE(s.storedChannels(), 49);
        QCOMPARE(scalar("SELECT count(*) FROM videos WHERE channel_id = '" + gone.toUtf8() + "'"), 0);
        QCOMPARE(scalar("SELECT count(*) FROM channel_metadata WHERE id = '" + gone.toUtf8() + "'"), 0);
        QCOMPARE(s.storedVideos(), total);
        QCOMPARE(s.schema().videoCount(folder.id), 0);
        QCOMPARE(s.schema().videoCount(), total);
        QCOMPARE(s.schema().channelCount(), 49);
        QVERIFY(!rowIds(s.outline()).contains(gone));
        QVERIFY(rowIds(s.outline()).contains(kept));
        QCOMPARE(selectedChannels, QStringList{kept});
        QCOMPARE(s.videos.reloads, QList<QStringList>{{kept}});
        QVERIFY(!s.videos.channelCache.channels.contains(gone));
        QCOMPARE(s.footerCounts(), QStringLiteral("Subscriptions: 49 | Videos: %1").arg(total));
        QCOMPARE(s.badge.last(), QStringLiteral("badge %1").arg(total));
    }

    // An open archive window reads its list again after a run that removed channels, and only
    // then.
    void archiveListFollowsRemovals()
    {
        SignedIn s;
        s.populate();
        QVERIFY(s.run());
        ArchiveController archive;
        archive.view();
        QVERIFY(archive.listView->items.isEmpty());
        const QString archived = s.youtube.channels[3].id;
        s.repository.channels.remove(archived, true);

        QVERIFY(s.run(false));
        QVERIFY(archive.listView->items.isEmpty());

        s.youtube.channels[7].isSubscribed = false;
        QVERIFY(s.run(false));
        QCOMPARE(archive.listView->items.size(), 1);
        QCOMPARE(archive.listView->items[0].id, archived);
    }

    // A listing that fails half-way cannot tell who unsubscribed: nothing is removed, the
    // error is reported and the videos are still fetched.
    void failedListingRemovesNothing()
    {
        SignedIn s;
        s.youtube.pageSize = 20;
        s.populate();
        QVERIFY(s.run());
        s.reloadOutline();
        s.youtube.channels[45].isSubscribed = false;
        s.youtube.addVideo(s.youtube.channels[1]);
        s.youtube.failures.insert(QStringLiteral("subscriptions"), {500, s.youtube.calls("subscriptions") + 1, -1});

        QVERIFY(s.run());
        QCOMPARE(s.storedChannels(), 50);
        QCOMPARE(s.schema().channelCount(), 50);
        QVERIFY(rowIds(s.outline()).contains(s.youtube.channels[45].id));
        QCOMPARE(reportedBy(QStringLiteral("subscriptionServiceFinished()")), 1);
        // The channel is still stored, so its videos are too.
        QCOMPARE(s.storedVideos(), s.uploads() + int(s.youtube.channels[45].uploads.size()));
        s.verifyIdleWindow(QStringLiteral("Download failed. YouTube did not send the whole list of your subscriptions."));

        // The next run that goes through says nothing.
        s.youtube.failures.clear();
        QVERIFY(s.run());
        QCOMPARE(s.storedChannels(), 49);
        s.verifyIdleWindow();
    }

    // A cancel (as at sign-out) in the middle of either service keeps nothing of that service
    // and ends the run: the flag and the fields cleared, the window reset. A later run works.
    void cancelInTheMiddle_data()
    {
        QTest::addColumn<int>("phase");
        QTest::newRow("subscriptions") << int(::Services::ServiceType::subscription);
        QTest::newRow("videos") << int(::Services::ServiceType::video);
    }
    void cancelInTheMiddle()
    {
        QFETCH(int, phase);
        SignedIn s;
        const int total = s.populate();
        s.youtube.latency = 40;
        s.youtube.pageSize = 10;

        Helper::reset();
        s.services().start(true);
        const auto handle = [&] {
            auto field = phase == int(::Services::ServiceType::subscription) ? s.services().subscriptionService
                                                                              : s.services().videoService;
            return std::dynamic_pointer_cast<ServiceHandle>(field);
        };
        QVERIFY(QTest::qWaitFor([&] { return handle() && handle()->service() && s.youtube.totalCalls() > 1; }, waitMs));
        QCOMPARE(int(handle()->type()), phase);
        const std::shared_ptr<::Services::Service> running = handle()->service();
        QVERIFY(s.main.progressController->isShown());

        if (s.services().subscriptionService)
            s.services().subscriptionService->cancel();
        if (s.services().videoService)
            s.services().videoService->cancel();
        QVERIFY(s.waitEnd());
        QVERIFY(running->isCancelled());
        QVERIFY(!s.services().subscriptionService && !s.services().videoService);
        s.verifyIdleWindow();
        QTest::qWait(200);
        QCOMPARE(s.storedVideos(), 0);
        QCOMPARE(s.schema().videoCount(), 0);
        const int channels = phase == int(::Services::ServiceType::subscription) ? 0 : 50;
        QCOMPARE(s.storedChannels(), channels);
        QCOMPARE(s.schema().channelCount(), channels);
        QCOMPARE(reportLines(), QStringList());

        s.youtube.latency = 0;
        QVERIFY(s.run());
        QCOMPARE(s.storedVideos(), total);
        QCOMPARE(s.schema().videoCount(), total);
    }

    // Google's quota runs out: the run stops, the error is reported, and what was stored
    // before stays as it was.
    void quotaErrorKeepsTheOldData()
    {
        SignedIn s;
        const int total = s.populate();
        QVERIFY(s.run());
        for (int i = 0; i < 5; ++i)
            s.youtube.addVideo(s.youtube.channels[i]);
        s.youtube.quotaLimit = s.youtube.units() + 1; // the listing passes, the video details do not

        QVERIFY(s.run());
        QCOMPARE(s.storedChannels(), 50);
        QCOMPARE(s.storedVideos(), total);
        QCOMPARE(s.schema().videoCount(), total);
        QCOMPARE(reportedBy(QStringLiteral("videoServiceFinished()")), 1);
        QVERIFY2(reportLines().join('\n').contains(QStringLiteral("quota")), qPrintable(reportLines().join('\n')));
        const QString footer = s.footerText();
        s.verifyIdleWindow(footer);
        const QDateTime until = Common::Store::value(::Services::Settings::quotaPausedUntil).toDateTime().toLocalTime();
        QVERIFY(until > QDateTime::currentDateTime());
        QVERIFY2(footer.startsWith(QStringLiteral("Download failed. YouTube's daily quota is used up; downloads resume "))
                     && footer.contains(until.toString(QStringLiteral("HH:mm"))),
                 qPrintable(footer));

        // An automatic run in the pause asks YouTube nothing and says the same.
        const int units = s.youtube.units();
        QVERIFY(s.run(false));
        QCOMPARE(s.youtube.units(), units);
        s.verifyIdleWindow(footer);
    }

    // A store call that fails takes back the calls before it: nothing of the result is kept,
    // the tree stays as it was, the failure is reported once and the run ends without its
    // video service.
    void failedStoreRollsBack()
    {
        SignedIn s;
        s.populate();
        Data::Database::connection()->execute(
            "CREATE TRIGGER injected BEFORE INSERT ON channel_metadata BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
        QVERIFY(s.run());
        QCOMPARE(s.storedChannels(), 0);
        QCOMPARE(s.schema().channelCount(), 0);
        QCOMPARE(rowIds(s.outline()).size(), 1);
        QCOMPARE(reportedBy(QStringLiteral("subscriptionServiceFinished()")), 1);
        QCOMPARE(Helper::subscriptionInfo(), 0);
        QCOMPARE(s.youtube.calls(QStringLiteral("feed")), 0);
        QCOMPARE(s.youtube.calls(QStringLiteral("videos")), 0);
        QVERIFY(!s.services().videoService);
        s.verifyIdleWindow(QStringLiteral("Download failed. What was downloaded could not be saved on this computer."));
    }

    // A run that cannot start its services says why: the sign-in, or the database.
    void failureBeforeTheServices_data()
    {
        QTest::addColumn<bool>("revoked");
        QTest::addColumn<QString>("footer");
        QTest::newRow("sign-in revoked")
            << true << "Download failed. Your Google sign-in has expired or was revoked. Please sign in again.";
        QTest::newRow("database unreadable") << false << "Download failed. Your subscriptions on this computer could not be read.";
    }
    void failureBeforeTheServices()
    {
        QFETCH(bool, revoked);
        QFETCH(QString, footer);
        SignedIn s;
        s.populate();
        if (revoked)
            s.google.revokeAll();
        else
            Data::Database::connection()->execute("DROP TABLE channel_metadata; DROP TABLE channels;");
        QVERIFY(s.run());
        QCOMPARE(reportedBy(QStringLiteral("startSubscriptionService()")), 1);
        QCOMPARE(s.youtube.totalCalls(), 0);
        s.verifyIdleWindow(footer);
    }

    // A sign-out and a quick sign-in while a result is being stored: the store's calls stay on
    // the connection that holds its transaction, which the cancel takes back; the next user's
    // database gets nothing of it.
    void signOutDuringTheStoreWritesNothingElsewhere()
    {
        SignedIn s;
        s.populate();
        const QString first = Common::FileSystem::user();
        const auto signInAs = [](const QString& id) {
            DataConnection::close();
            Common::FileSystem::setUser(id);
            QVERIFY(DataConnection::open());
        };
        Data::Database::connection()->execute("CREATE TRIGGER hook AFTER INSERT ON channels BEGIN SELECT hook(); END;");
        SqlHook hook([&] {
            s.services().cancel();
            signInAs(QStringLiteral("UCsomebodyElse"));
        });

        Helper::reset();
        s.services().start(true);
        QVERIFY(s.waitEnd());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(waitMs));
        QVERIFY(hook.fired());
        QCOMPARE(s.storedChannels(), 0);
        QCOMPARE(scalar("SELECT count(*) FROM channel_metadata"), 0);

        signInAs(first);
        QCOMPARE(s.storedChannels(), 0);
        QCOMPARE(scalar("SELECT count(*) FROM channel_metadata"), 0);
        QCOMPARE(reportLines(), QStringList());
    }

    // YouTube refuses a token that has not run out: the run gets a new one and goes on.
    void refusedTokenIsRenewed()
    {
        SignedIn s;
        const int total = s.populate();
        s.youtube.authorize = [&s](const LoopbackServer::Request& request) {
            return s.google.accessTokens().size() > 1 && s.google.isAuthorized(request);
        };
        QVERIFY(s.run());
        QCOMPARE(s.google.calls(QStringLiteral("refresh")), 2);
        QCOMPARE(s.storedChannels(), 50);
        QCOMPARE(s.storedVideos(), total);
    }

    // Quitting while a refused token is being renewed: no pool thread waits for the renewal
    // (which needs the main loop), so termination does not sit out its clean-up wait.
    void quitDuringRenewalWaitsForNothing()
    {
        SignedIn s;
        s.populate();
        s.youtube.authorize = [&s](const LoopbackServer::Request& request) {
            return s.google.accessTokens().size() > 1 && s.google.isAuthorized(request);
        };
        s.google.hangFrom.insert(QStringLiteral("refresh"), 2);
        s.services().start(true);
        QVERIFY(QTest::qWaitFor([&] { return s.google.calls(QStringLiteral("refresh")) == 2; }, waitMs));
        QVERIFY(QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 2000));

        QElapsedTimer clock;
        clock.start();
        Common::Container::resolve<LifeCycle>().stop();
        QVERIFY2(clock.elapsed() < LifeCycle::cleanupTimeout / 2, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(s.waitEnd());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(2000));
    }

    // Starts of both kinds while an automatic run goes on do nothing, so no new video is counted
    // twice.
    void startsDuringARunCountNothingTwice()
    {
        SignedIn s;
        QVERIFY(s.runThenAddVideos(10));
        s.youtube.latency = 20;

        Helper::reset();
        s.services().start(false);
        QVERIFY(QTest::qWaitFor([&] { return s.services().videoService != nullptr; }, waitMs));
        s.services().start(true);
        s.services().start(false);
        QCOMPARE(Helper::runs.load(), 3);
        QVERIFY(!quenlark::Services::downloadInProgress);
        QVERIFY(s.waitEnd());
        QCOMPARE(s.storedVideos(), s.uploads());
        QCOMPARE(s.schema().videoCount(), s.storedVideos());
    }
};

QTEST_MAIN(tst_DownloadResults)

#include "tst_DownloadResults.moc"
