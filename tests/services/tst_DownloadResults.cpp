#include <QtTest>

#include "core/CoreFixture.h"
#include "support/FakeGoogle.h"
#include "support/FakeYouTube.h"

#include "core/ChannelActivity.h"
#include "core/DataConnection.h"
#include "core/DownloadRun.h"
#include "core/NotificationManager.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/MainControllerBase.h"
#include "mainwindow/ProgressController.h"
#include "mainwindow/ToolbarController.h"
#include "player/VideoController.h"
#include "toolkit/NSLabel.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/ChannelNodeController.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeController.h"
#include "tree/TreeState.h"

#include <auth/TokenStore.h>
#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <data/Database.h>
#include <data/Repository.h>
#include <data/Schema.h>
#include <data/sqlite/Connection.h>
#include <data/sqlite/Statement.h>
#include <services/ServiceHelper.h>
#include <services/SubscriptionService.h>
#include <services/VideoService.h>

#include <QAbstractButton>
#include <QHBoxLayout>

using namespace quenlark;
using Helper = ::Services::ServiceHelper;

namespace {

constexpr int waitMs = 30000;

qint64 scalar(const QByteArray& sql)
{
    auto connection = Data::Database::connection();
    auto statement = connection->prepare(sql);
    return statement.step() ? statement.integer(0) : -1;
}

QStringList rowIds(PlainOutlineView* outline)
{
    QStringList ids;
    for (int row = 0; row < outline->numberOfRows(); ++row)
        if (NodePtr node = nodeOf(outline->itemAtRow(row)))
            ids.append(node->id);
    return ids;
}

int lines(const QString& function)
{
    int n = 0;
    for (const QString& line : reportLines())
        n += line.contains(QStringLiteral(" Quenlark/Services ") + function + QStringLiteral(": "));
    return n;
}

// A signed-in user with an open, empty database; Google and YouTube on one loopback server; the
// main window's pieces, the video list and the outlines of one layout registered and shown.
struct SignedIn {
    Launch launch;
    FakeGoogle google;
    FakeYouTube youtube;
    QStringList badge;
    MainControllerBase main;
    VideoController videos;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<MixedNodeController> mixed;
    std::unique_ptr<FolderNodeController> folders;
    std::unique_ptr<ChannelNodeController> channels;
    Data::Repository repository;

    explicit SignedIn(WindowLayout layout = WindowLayout::double_)
    {
        Helper::reset();
        google.start();
        google.configureAuth();
        youtube.mount(google.server());
        youtube.authorize = [this](const LoopbackServer::Request& request) { return google.isAuthorized(request); };
        youtube.configure();

        const QString id = google.grant.userId;
        // The profile's memory store is the one the sign-in object reads.
        Auth::TokenStore::shared()->write(id, google.issueRefreshToken(), [](const QString&) {});
        isUserLoggedIn = true;
        user = id;
        Common::FileSystem::setUser(id);
        QString reason;
        if (!DataConnection::open(&reason))
            qFatal("database: %s", qPrintable(reason));
        schema().set();
        NotificationManager::setCenter(std::make_unique<RecordingCenter>(&badge));
        showDockBadge = true;
        resetTreeState();

        windowLayout = layout;
        main.view();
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
        quenlark::Services::downloadInProgress = false;
        Helper::reset();
        resetTreeState();
    }

    static void resetTreeState()
    {
        selectedChannels = {};
        selectedFolders = {};
    }

    static quenlark::Services& services() { return Common::Container::resolve<quenlark::Services>(); }
    static Data::Schema& schema() { return Common::Container::resolve<Data::Schema>(); }

    static bool waitEnd() { return QTest::qWaitFor([] { return !services().isRunning(); }, waitMs); }
    // A manual run to its end.
    bool run(bool manual = true)
    {
        Helper::reset();
        services().start(manual);
        if (!services().isRunning() || !waitEnd())
            return false;
        // The badge is set from the notification centre's answer, just after the run's end.
        QCoreApplication::processEvents();
        return true;
    }

    // The outline read afresh, as after a restart.
    void reloadOutline()
    {
        if (mixed)
            mixed->reload();
        else
            channels->reload();
    }

    // 50 channels of 2 to 4 videos, one of them an hour long.
    int populate()
    {
        for (int i = 0; i < 50; ++i)
            youtube.addChannel(2 + i % 3);
        youtube.channels[0].uploads[0].duration = QStringLiteral("PT1H2M3S");
        return uploads();
    }
    int uploads() const
    {
        int n = 0;
        for (const auto& c : youtube.channels)
            n += c.isSubscribed ? int(c.uploads.size()) : 0;
        return n;
    }

    int storedVideos() const { return int(scalar("SELECT count(*) FROM videos")); }
    int storedChannels() const { return int(scalar("SELECT count(*) FROM channels")); }
    QString footerCounts() const { return main.footerController->countLabel->text(); }
    PlainOutlineView* outline() const { return (mixed ? mixed->outlineView : channels->outlineView)->outlineView; }

    // The window as every end of a run leaves it.
    void verifyIdleWindow()
    {
        QVERIFY(!quenlark::Services::downloadInProgress);
        QVERIFY(!main.progressController->isShown());
        QCOMPARE(main.footerController->progressLabel->text(), QString());
        QCOMPARE(main.headerController->mainLabel->text(), QStringLiteral("Quenlark (Beta)"));
        QVERIFY(main.toolbarController->downloadButton()->isEnabled());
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
        QVERIFY(s.videos.channelCache.contains(s.youtube.channels[49].id));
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
        QCOMPARE(s.videos.newVideoCount, 0);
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
        s.videos.videos = {Data::Video{QStringLiteral("shown"), channel.id, {}, {}, {}, false}};
        const int before = s.schema().videoCount(channel.id);

        QVERIFY(s.run(false));
        QCOMPARE(s.videos.newVideoCount, 2);
        QCOMPARE(s.schema().videoCount(channel.id), before + 2);
        QCOMPARE(s.schema().videoCount(), s.storedVideos());
    }

    // An unsubscribed channel leaves the database with its videos and metadata, the tree, the
    // video list's titles and the selection; its unwatched videos leave its category's count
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
        QVERIFY(!s.videos.channelCache.contains(gone));
        QCOMPARE(s.footerCounts(), QStringLiteral("Subscriptions: 49 | Videos: %1").arg(total));
        QCOMPARE(s.badge.last(), QStringLiteral("badge %1").arg(total));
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
        QCOMPARE(lines(QStringLiteral("subscriptionServiceFinished()")), 1);
        // The channel is still stored, so its videos are too.
        QCOMPARE(s.storedVideos(), s.uploads() + int(s.youtube.channels[45].uploads.size()));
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
        QCOMPARE(lines(QStringLiteral("videoServiceFinished()")), 1);
        QVERIFY2(reportLines().join('\n').contains(QStringLiteral("quota")), qPrintable(reportLines().join('\n')));
        s.verifyIdleWindow();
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
        QCOMPARE(lines(QStringLiteral("subscriptionServiceFinished()")), 1);
        QCOMPARE(Helper::subscriptionInfo(), 0);
        QCOMPARE(s.youtube.calls(QStringLiteral("feed")), 0);
        QCOMPARE(s.youtube.calls(QStringLiteral("videos")), 0);
        QVERIFY(!s.services().videoService);
        s.verifyIdleWindow();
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

    // Starts of both kinds while an automatic run goes on do nothing, so no new video is counted
    // twice.
    void startsDuringARunCountNothingTwice()
    {
        SignedIn s;
        s.populate();
        QVERIFY(s.run());
        for (int i = 0; i < 10; ++i)
            s.youtube.addVideo(s.youtube.channels[i]);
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
