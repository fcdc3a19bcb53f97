/*
 * Runs the subscription and video services against a fake YouTube server and checks their results,
 * their delegate callbacks and the number of requests and quota units they cost. A test opens a
 * temporary profile, builds a Harness, shapes the fake's channels and uploads, runs one or both
 * services and compares. The Harness ties the parts together: it builds services from the Account,
 * records their callbacks in one shared Recorder and stores results back, so a second refresh
 * starts from what the first one found. Order matters there: the subscription result has to be
 * stored before the video service is built, because that service gets its channels from the
 * Account. Counters on the fake are reset between runs, so that the expected numbers cover just
 * the run under test.
 */
#include <QtTest>

#include "support/FakeYouTube.h"
#include "support/TempProfile.h"

#include <common/Exception.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <common/Store.h>
#include <services/ServiceHelper.h>
#include <services/Settings.h>
#include <services/SubscriptionService.h>
#include <services/VideoService.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPromise>
#include <QTimer>
#include <atomic>
#include <limits>

using namespace Services;

namespace {

// An upper limit, not a delay: the waits that use it return as soon as their condition holds, so a
// high value costs time only when a test is about to fail.
constexpr int waitMs = 30000;

// The delegate's side: every callback, with the thread it came on.
class Recorder : public ServiceDelegate {
public:
    // One recorder serves both services, so an event carries its service type. The value means
    // something only for progress; the other callbacks store 0.
    struct Event {
        QString name;
        ServiceType type;
        int value = 0;
        bool onMain = false;
    };

    void serviceStarted(ServiceType type) override { add(QStringLiteral("started"), type, 0); }
    void serviceProgress(ServiceType type, int value) override { add(QStringLiteral("progress"), type, value); }
    void serviceFinished(ServiceType type) override { add(QStringLiteral("finished"), type, 0); }
    void serviceCancelled(ServiceType type) override { add(QStringLiteral("cancelled"), type, 0); }

    // Returns a copy taken under the lock, so a test can loop over it while callbacks still arrive
    // on other threads.
    QList<Event> events(ServiceType type) const
    {
        QMutexLocker lock(&_mutex);
        QList<Event> list;
        for (const Event& e : _events)
            if (e.type == type)
                list.append(e);
        return list;
    }
    // The callbacks in order, repeated progress reports folded into one.
    QStringList names(ServiceType type) const
    {
        QStringList list;
        // Only progress is folded. Started, progress 0, progress 33, progress 100, finished
        // becomes started, progress, finished, while a second "finished" would show up as a second
        // entry and fail the comparison. The lock is taken inside events(), and the mutex is not
        // recursive, so it must not be held here as well.
        for (const Event& e : events(type))
            if (list.isEmpty() || list.last() != e.name || e.name != QLatin1String("progress"))
                list.append(e.name);
        return list;
    }
    int count(ServiceType type, const QString& name) const
    {
        int n = 0;
        // Adds 1 for a matching name and 0 otherwise. Unlike names(), this counts repeated
        // callbacks one by one, which is how the tests prove that a run ended exactly once.
        for (const Event& e : events(type))
            n += e.name == name;
        return n;
    }
    void clear()
    {
        QMutexLocker lock(&_mutex);
        _events.clear();
    }

private:
    void add(const QString& name, ServiceType type, int value)
    {
        QMutexLocker lock(&_mutex);
        // The thread has to be compared here, inside the callback, because a test that reads the
        // event later is itself on the main thread. The application object lives on the main
        // thread, so its thread serves as the reference.
        _events.append(Event{name, type, value, QThread::currentThread() == QCoreApplication::instance()->thread()});
    }
    // Guards _events, which service threads append to while the test thread reads. Mutable so that
    // the const readers can lock it.
    mutable QMutex _mutex;
    QList<Event> _events;
};

// What the application keeps between runs.
struct Account {
    // Holds archived channels too, those with removed set. The subscription service is given the
    // whole list, the video service only the ids from active().
    QList<Data::Channel> channels;
    QSet<QString> videos;

    // Archived channels are skipped, so a video run reads no uploads for them, though they stay in
    // the list and still count as known when subscriptions are compared.
    QStringList active() const
    {
        QStringList ids;
        for (const Data::Channel& c : channels)
            if (!c.removed)
                ids.append(c.id);
        return ids;
    }
    // Appends what is new, then drops the channels whose ids were reported gone. Channels already
    // stored are left as they are, so a local change such as the archived flag survives a refresh.
    void store(const SubscriptionResult& result)
    {
        channels.append(result.channels);
        channels.removeIf([&](const Data::Channel& c) { return result.removed.contains(c.id); });
    }
    // Only the ids are kept, since that is all a later run needs to tell known videos from new
    // ones. A set makes storing the same id twice harmless.
    void store(const VideoResult& result)
    {
        for (const Data::Video& v : result.videos)
            videos.insert(v.id);
    }
};

// What the application's look-up of stored ids was asked, call by call.
struct Lookups {
    // Mutable so that calls() can lock it while const. The look-up takes the same mutex when a
    // service calls it.
    mutable QMutex mutex;
    QList<QStringList> asked;
    // Set it between runs, before the next service starts. An empty string means that the look-up
    // answers normally.
    QString failure; // thrown instead of an answer when set

    QList<QStringList> calls() const
    {
        QMutexLocker lock(&mutex);
        return asked;
    }
};

// A look-up over a copy of the stored ids that records its calls in `log`.
std::function<QSet<QString>(const QStringList&)> lookupOver(QSet<QString> stored, std::shared_ptr<Lookups> log)
{
    // The stored ids are fixed when the look-up is made: videos stored afterwards are unknown to
    // it, so a new run needs a new look-up. The log is shared and kept alive by the lambda, so it
    // collects the calls of several look-ups.
    return [stored = std::move(stored), log = std::move(log)](const QStringList& ids) {
        QMutexLocker lock(&log->mutex);
        // Recorded before the failure check, so a question that ends in an exception is in the log
        // too.
        log->asked.append(ids);
        if (!log->failure.isEmpty())
            throw Common::Exception(log->failure, QStringLiteral("Data/Videos"), QStringLiteral("stored(_:)"));
        // The answer is the part of the asked ids that is stored: asked for a, b and c with b
        // stored, it returns just b. An id missing from the answer is a new video.
        QSet<QString> found;
        for (const QString& id : ids)
            if (stored.contains(id))
                found.insert(id);
        return found;
    };
}

struct Harness {
    FakeYouTube fake;
    // Shared by the services built from this harness, so events of successive runs add up. A test
    // with two runs of one type sees two "finished" events.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    Account account;
    // The filter settings are read when a video service is built, so a change takes effect with
    // the next service or refresh, not with one that exists already.
    bool filter = false;
    int filterSeconds = 90;
    // The stored ids reach the video run through `lookups` instead of the full set.
    bool lookup = false;
    std::shared_ptr<Lookups> lookups = std::make_shared<Lookups>();

    Harness()
    {
        fake.start();
        fake.configure();
    }

    // Builds a fresh service with an empty result from the token and channels as they stand now.
    // Change the fake or the account before this call, not after it.
    std::shared_ptr<SubscriptionService> subscriptionService()
    {
        return std::make_shared<SubscriptionService>(recorder, SubscriptionConfig(fake.accessToken, account.channels),
                                                     std::make_shared<SubscriptionResult>());
    }
    VideoConfig videoConfig() const
    {
        // In look-up mode the full set is left empty on purpose: the service can then learn of
        // stored ids only by asking, and a run that failed to ask would treat every video as new.
        VideoConfig config(fake.accessToken, lookup ? QSet<QString>() : account.videos, account.active(), filter, filterSeconds);
        if (lookup)
            config.storedVideos = lookupOver(account.videos, lookups);
        return config;
    }
    std::shared_ptr<VideoService> videoService()
    {
        return std::make_shared<VideoService>(recorder, videoConfig(), std::make_shared<VideoResult>());
    }

    // Starts the service and waits while the event loop keeps running, which a token renewal
    // answered on the main thread depends on. True means only that the run ended in time; it may
    // have been cancelled or have collected errors, so callers check the result themselves.
    static bool finished(Service& service)
    {
        const QFuture<void> future = service.start();
        return QTest::qWaitFor([&] { return future.isFinished(); }, waitMs);
    }

    // One refresh as the application runs it: subscriptions, stored, then videos, stored.
    bool refresh(std::shared_ptr<SubscriptionResult>* subscriptions = nullptr, std::shared_ptr<VideoResult>* videos = nullptr)
    {
        auto s = subscriptionService();
        if (!finished(*s))
            return false;
        // Must come before the video service is built, otherwise channels found in this refresh
        // would have no videos read until the next one.
        account.store(*s->result);
        auto v = videoService();
        if (!finished(*v))
            return false;
        account.store(*v->result);
        // The out parameters are set only after both runs ended in time. On a false return they
        // keep their old value, and the subscription result may already be stored.
        if (subscriptions)
            *subscriptions = s->result;
        if (videos)
            *videos = v->result;
        return true;
    }
};

// Gives the tests one string to search or to print on failure. It is empty when there are no
// errors.
QString messages(const QList<ServiceError>& errors)
{
    QStringList list;
    for (const ServiceError& e : errors)
        list.append(e.message);
    return list.join(QLatin1String(" | "));
}

// Counts the uploads of all channels on the fake, subscribed or not, so it equals the expected
// number of videos only when every channel takes part in the run.
int videoCount(const FakeYouTube& fake)
{
    int n = 0;
    for (const auto& c : fake.channels)
        n += int(c.uploads.size());
    return n;
}

// 50 channels of 3 to 10 videos, one with 30 (more than its feed shows), one whose feed fails,
// one without uploads, one without uploads whose feed fails too (the playlist answers 404).
void populate(FakeYouTube& fake)
{
    // Gives 3 + i % 8 uploads: channel 0 gets 3, channel 7 gets 10, channel 8 gets 3 again. After
    // the changes below 332 videos remain in total. Tests rely on the positions of the special
    // channels (0, 10, 20, 30 and 40), so keep them when changing this set.
    for (int i = 0; i < 50; ++i)
        fake.addChannel(3 + i % 8);
    while (fake.channels[10].uploads.size() < 30)
        fake.addVideo(fake.channels[10]);
    fake.channels[20].feedFails = true;
    fake.channels[30].uploads.clear();
    fake.channels[40].uploads.clear();
    fake.channels[40].feedFails = true;
    fake.channels[40].hasPlaylist = false;
    // Three forms of duration: with hours, seconds only, and with a day part. The day must be
    // carried into the hours, so one day, two hours and three minutes is expected as 26:03:00.
    fake.channels[0].uploads[0].duration = QStringLiteral("PT1H2M3S");
    fake.channels[0].uploads[1].duration = QStringLiteral("PT45S");
    fake.channels[0].uploads[2].duration = QStringLiteral("P1DT2H3M");
}

// Makes every remembered live stream and missing id due for its next look-up.
void expirePending()
{
    const QString path = Common::FileSystem::userFolder() + QStringLiteral("/services.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject pending = object.value(QStringLiteral("pending")).toObject();
    for (auto it = pending.begin(); it != pending.end(); ++it)
        it.value() = QJsonArray{0, QDateTime::currentSecsSinceEpoch()};
    object.insert(QStringLiteral("pending"), pending);
    // Truncating matters because the new text can be shorter than the old, and leftover bytes at
    // the end would make the file invalid JSON. The file is closed when the function returns,
    // before the next run reads it.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(object).toJson());
}

} // namespace

// Lets ServiceType be a data column and be fetched with QFETCH. It has to stand at global scope,
// outside the anonymous namespace above.
Q_DECLARE_METATYPE(ServiceType)

class tst_Services : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, ahead of the other test functions, so the process is isolated
    // before the first profile or service exists.
    void initTestCase() { TempProfile::isolateProcess(); }

    // Runs the two services one after the other by hand instead of through refresh(), so that the
    // cost and the content of each can be checked separately.
    void firstRunListsChannelsAndTheirVideos()
    {
        TempProfile profile;
        Harness h;
        populate(h.fake);

        auto subscriptions = h.subscriptionService();
        QVERIFY(Harness::finished(*subscriptions));
        const SubscriptionResult& s = *subscriptions->result;
        QVERIFY2(s.errors.isEmpty(), qPrintable(messages(s.errors)));
        QCOMPARE(s.channels.size(), 50);
        QCOMPARE(s.channelMetadata.size(), 50);
        QVERIFY(s.removed.isEmpty());
        const auto& source = h.fake.channels[7];
        // Comparing by position works because the channels are expected in the order in which the
        // fake lists them, with the metadata at the same index.
        const Data::Channel& seventh = s.channels[7];
        QCOMPARE(seventh.id, source.id);
        QCOMPARE(seventh.title, source.title);
        QCOMPARE(seventh.parent, Common::Identifier::empty);
        QCOMPARE(seventh.thumbnail, std::optional<QString>(source.thumbnail + "-medium"));
        QCOMPARE(seventh.subscribed, std::optional<QDateTime>(source.subscribed));
        QVERIFY(!seventh.removed);
        QCOMPARE(s.channelMetadata[7], (Data::ChannelMetadata{source.id, source.description}));
        // All 50 subscriptions fit on one page, and the page costs one unit.
        QCOMPARE(h.fake.units(), 1);
        h.account.store(s);

        h.fake.resetCounters();
        auto videos = h.videoService();
        QVERIFY(Harness::finished(*videos));
        const VideoResult& v = *videos->result;
        QVERIFY2(v.errors.isEmpty(), qPrintable(messages(v.errors)));
        const int total = videoCount(h.fake);
        QCOMPARE(v.videos.size(), total);
        QCOMPARE(v.videoMetadata.size(), total);
        int counted = 0;
        for (const auto& c : h.fake.channels) {
            QCOMPARE(v.idCount.value(c.id), int(c.uploads.size()));
            counted += v.idCount.value(c.id);
        }
        QCOMPARE(counted, total);
        QVERIFY(!v.idCount.contains(h.fake.channels[30].id)); // no uploads, no entry

        QHash<QString, Data::Video> byId;
        for (const Data::Video& video : v.videos)
            byId.insert(video.id, video);
        // The list was found to have the right length above. The same size after keying by id
        // shows that no video came twice, as duplicates would collapse in the hash.
        QCOMPARE(byId.size(), total);
        const auto& first = h.fake.channels[0];
        QCOMPARE(byId[first.uploads[0].id].duration, QStringLiteral("1:02:03"));
        QCOMPARE(byId[first.uploads[1].id].duration, QStringLiteral("0:45"));
        QCOMPARE(byId[first.uploads[2].id].duration, QStringLiteral("26:03:00"));
        QCOMPARE(byId[first.uploads[0].id].channelId, first.id);
        QCOMPARE(byId[first.uploads[0].id].title, first.uploads[0].title);
        QCOMPARE(byId[first.uploads[0].id].published, first.uploads[0].published);
        QVERIFY(!byId[first.uploads[0].id].watched);
        QVERIFY(byId.contains(h.fake.channels[10].uploads.last().id)); // beyond its feed
        QVERIFY(byId.contains(h.fake.channels[20].uploads.last().id)); // its feed failed
        // Videos and their metadata are parallel lists, so the index of a video is used to find
        // its metadata. Both must be filled in the same order.
        const Data::VideoMetadata meta = v.videoMetadata[v.videos.indexOf(byId[first.uploads[0].id])];
        QCOMPARE(meta.description, first.uploads[0].description);
        QCOMPARE(meta.tags, first.uploads[0].tags);

        // Feeds are free; the playlist only for the channels the feed cannot serve.
        QCOMPARE(h.fake.calls("feed"), 50);
        // The three are channel 10, whose feed is too short for its 30 uploads, and channels 20
        // and 40, whose feeds fail. Channel 30 has a working but empty feed and needs no playlist
        // call.
        QCOMPARE(h.fake.calls("playlistItems"), 3);
        // Rounds up to whole batches of 50 ids: 332 videos give 381 / 50 = 7 calls. Together with
        // the three playlist calls that makes 10 units, and the 50 feeds add nothing.
        QCOMPARE(h.fake.calls("videos"), (total + 49) / 50);
        QCOMPARE(h.fake.units(), 3 + (total + 49) / 50);

        for (ServiceType type : {ServiceType::subscription, ServiceType::video}) {
            QCOMPARE(h.recorder->names(type), QStringList({"started", "progress", "finished"}));
            // Starts below zero so that a first report of 0 passes the strict comparison. Reports
            // have to rise each time and end at 100.
            int last = -1;
            for (const auto& e : h.recorder->events(type)) {
                QVERIFY2(!e.onMain, "a callback on the main thread");
                if (e.name == QLatin1String("progress")) {
                    QVERIFY(e.value > last);
                    last = e.value;
                }
            }
            QCOMPARE(last, 100);
        }
    }

    void laterRunsSpendQuotaOnlyOnWhatIsNew_data()
    {
        QTest::addColumn<bool>("lookup");
        QTest::newRow("every stored id") << false;
        QTest::newRow("look-up of the feeds' ids") << true;
    }

    // Three refreshes on one account: the first fills it, the second must find nothing, the third
    // must find exactly the added uploads. Both data rows expect the same cost, so the look-up
    // must be as good as handing over the full set.
    void laterRunsSpendQuotaOnlyOnWhatIsNew()
    {
        QFETCH(bool, lookup);
        TempProfile profile;
        Harness h;
        h.lookup = lookup;
        populate(h.fake);
        QVERIFY(h.refresh());

        // Nothing new: the listing and the two channels whose feed fails.
        h.fake.resetCounters();
        std::shared_ptr<SubscriptionResult> s;
        std::shared_ptr<VideoResult> v;
        QVERIFY(h.refresh(&s, &v));
        QVERIFY2(s->errors.isEmpty() && v->errors.isEmpty(), qPrintable(messages(s->errors + v->errors)));
        QVERIFY(s->channels.isEmpty() && s->channelMetadata.isEmpty() && s->removed.isEmpty());
        // idCount must be empty as well: a channel without new videos gets no entry, not an entry
        // of zero.
        QVERIFY(v->videos.isEmpty() && v->videoMetadata.isEmpty() && v->idCount.isEmpty());
        QCOMPARE(h.fake.calls("videos"), 0);
        // One unit for the subscription listing and one playlist call each for channels 20 and 40.
        // Channel 10 no longer needs its playlist, since its feed now leads to videos that are
        // already stored.
        QCOMPARE(h.fake.units(), 1 + 2);
        if (lookup) {
            // One question per feed or page read, never more than a page of ids.
            const QList<QStringList> calls = h.lookups->calls();
            QVERIFY(!calls.isEmpty());
            // The log holds the questions of both refreshes while the counters were reset after
            // the first, hence the factor of two. With 50 feeds and 2 playlist calls the limit is
            // 104.
            QVERIFY(calls.size() <= 2 * (h.fake.calls("feed") + h.fake.calls("playlistItems")));
            for (const QStringList& ids : calls)
                QVERIFY(!ids.isEmpty() && ids.size() <= 50);
        }

        // Two new uploads on three channels, one of them behind a failing feed.
        QStringList added;
        for (int i : {1, 20, 33})
            for (int k = 0; k < 2; ++k)
                added.append(h.fake.addVideo(h.fake.channels[i]).id);
        h.fake.resetCounters();
        QVERIFY(h.refresh(&s, &v));
        QVERIFY2(v->errors.isEmpty(), qPrintable(messages(v->errors)));
        QStringList found;
        for (const auto& video : v->videos)
            found.append(video.id);
        // Both lists are sorted because the order of videos across channels is not part of what is
        // checked here.
        std::sort(found.begin(), found.end());
        std::sort(added.begin(), added.end());
        QCOMPARE(found, added);
        QCOMPARE(v->idCount.size(), 3);
        QCOMPARE(v->idCount.value(h.fake.channels[20].id), 2);
        QCOMPARE(h.fake.calls("videos"), 1);
        // One unit for the listing, two for the playlists behind the failing feeds, and one for
        // the single call that looks up all six new videos.
        QCOMPARE(h.fake.units(), 1 + 2 + 1);
    }

    // The account is filled directly, so only the video run is measured and no listing takes part
    // in the count.
    void requestsRunInParallelWithinTheBound()
    {
        TempProfile profile;
        Harness h;
        for (int i = 0; i < 64; ++i) {
            const auto& c = h.fake.addChannel(2);
            h.account.channels.append(Data::Channel{c.id, Common::Identifier::empty, c.title, {}, {}, false});
        }
        // Holds the answers back long enough for requests to overlap. With instant answers the
        // highest number in flight could stay low even when the service sends in parallel.
        h.fake.latency = 100;
        auto v = h.videoService();
        QVERIFY(Harness::finished(*v));
        QCOMPARE(v->result->videos.size(), 128);
        // More than one connection pool's six, never more than the bound of 16.
        const int most = h.fake.maxConcurrent();
        QVERIFY2(most > 6 && most <= 16, qPrintable(QString::number(most)));
    }

    // Checks one vanished, one new and one archived channel in a single listing. The exact results
    // also show that the archived channel is reported neither as removed nor as new.
    void unsubscribedChannelIsReportedRemoved()
    {
        TempProfile profile;
        Harness h;
        for (int i = 0; i < 5; ++i)
            h.fake.addChannel(2);
        QVERIFY(h.refresh());
        QCOMPARE(h.account.channels.size(), 5);

        h.fake.channels[2].isSubscribed = false;
        const QString gone = h.fake.channels[2].id;
        const QString fresh = h.fake.addChannel(1).id;
        // An archived channel is still a subscription.
        h.account.channels[3].removed = true;
        auto s = h.subscriptionService();
        QVERIFY(Harness::finished(*s));
        QVERIFY2(s->result->errors.isEmpty(), qPrintable(messages(s->result->errors)));
        QCOMPARE(s->result->removed, QStringList{gone});
        QCOMPARE(s->result->channels.size(), 1);
        QCOMPARE(s->result->channels[0].id, fresh);
    }

    void failedListingReportsNoRemovals_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("server error on page two") << 500;
        QTest::newRow("refused page two") << 400;
        QTest::newRow("page two not found") << 404;
    }

    // An incomplete listing looks the same as many missing subscriptions, and storing such a
    // result would delete channels the user still follows. The first run stores all 120 channels,
    // so there is something that could wrongly be reported as removed.
    void failedListingReportsNoRemovals()
    {
        QFETCH(int, status);
        TempProfile profile;
        Harness h;
        for (int i = 0; i < 120; ++i)
            h.fake.addChannel();
        auto first = h.subscriptionService();
        QVERIFY(Harness::finished(*first));
        h.account.store(*first->result);
        QCOMPARE(h.account.channels.size(), 120);

        h.fake.channels[0].isSubscribed = false; // would be reported removed after a whole listing
        h.fake.failures.insert("subscriptions", FakeYouTube::Failure{status, 1});
        h.fake.resetCounters();
        auto s = h.subscriptionService();
        QVERIFY(Harness::finished(*s));
        QVERIFY(!s->result->errors.isEmpty());
        QVERIFY(s->result->removed.isEmpty());
        // One event from the successful first run and one from the failed run. A run with errors
        // still ends with "finished"; the errors are in its result.
        QCOMPARE(h.recorder->count(ServiceType::subscription, "finished"), 2);
        // Server errors are tried again, other refusals are not; page three is never asked for.
        QCOMPARE(h.fake.calls("subscriptions"), status >= 500 ? 1 + 3 : 1 + 1);
    }

    void cancelStopsTheRequestsInFlight_data()
    {
        QTest::addColumn<ServiceType>("type");
        QTest::newRow("subscriptions") << ServiceType::subscription;
        QTest::newRow("videos") << ServiceType::video;
    }

    // Uses enough channels and latency that plenty of work is left when the cancel comes; a run
    // that had already ended would prove nothing.
    void cancelStopsTheRequestsInFlight()
    {
        QFETCH(ServiceType, type);
        TempProfile profile;
        Harness h;
        for (int i = 0; i < 400; ++i)
            h.fake.addChannel(3);
        // Only the video run needs known channels. For the subscription run the account stays
        // empty, so every listed channel would be new and an uncleared result would show.
        if (type == ServiceType::video)
            for (const auto& c : h.fake.channels)
                h.account.channels.append(Data::Channel{c.id, Common::Identifier::empty, c.title, {}, {}, false});
        h.fake.latency = 150;

        std::shared_ptr<Service> service;
        QString endpoint;
        if (type == ServiceType::subscription) {
            service = h.subscriptionService();
            endpoint = "subscriptions";
        } else {
            service = h.videoService();
            endpoint = "feed";
        }
        const QFuture<void> future = service->start();
        // Waits for a second request so that the cancel hits a run that is really under way, after
        // at least one request has been sent.
        QVERIFY(QTest::qWaitFor([&] { return h.fake.calls(endpoint) >= 2; }, waitMs));
        const int atCancel = h.fake.totalCalls();
        service->cancel();
        QVERIFY(service->isCancelled());
        QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, waitMs));
        QCOMPARE(h.recorder->names(type).last(), QStringLiteral("cancelled"));
        QCOMPARE(h.recorder->count(type, "finished"), 0);
        QCOMPARE(h.recorder->count(type, "cancelled"), 1);

        // What was sent before the cancel may still arrive; nothing is sent after it.
        QTest::qWait(300);
        const int settled = h.fake.totalCalls();
        // The allowance of 16 is the bound on parallel requests: those already started may still
        // reach the server after the count was taken. The second wait then shows that the number
        // stays put.
        QVERIFY2(settled <= atCancel + 16, qPrintable(QString::number(settled - atCancel)));
        QTest::qWait(700);
        QCOMPARE(h.fake.totalCalls(), settled);

        // The result stays empty, and a second cancel reports nothing more.
        if (type == ServiceType::subscription) {
            const auto& r = *std::static_pointer_cast<SubscriptionService>(service)->result;
            QVERIFY(r.channels.isEmpty() && r.removed.isEmpty() && r.errors.isEmpty());
        } else {
            const auto& r = *std::static_pointer_cast<VideoService>(service)->result;
            QVERIFY(r.videos.isEmpty() && r.idCount.isEmpty() && r.errors.isEmpty());
        }
        // Cancelling a run that has already ended must be harmless and must not call the delegate
        // again.
        service->cancel();
        QTest::qWait(100);
        QCOMPARE(h.recorder->count(type, "cancelled"), 1);
    }

    // The service is still started after the cancel, and its future has to finish so that a caller
    // waiting on it is not left hanging. The delegate hears only "cancelled", without a "started"
    // before it.
    void cancelBeforeStartSendsNothing()
    {
        TempProfile profile;
        Harness h;
        h.fake.addChannel(3);
        auto s = h.subscriptionService();
        s->cancel();
        QVERIFY(Harness::finished(*s));
        QCOMPARE(h.recorder->names(ServiceType::subscription), QStringList{"cancelled"});
        QCOMPARE(h.fake.totalCalls(), 0);
    }

    void quotaErrorStopsTheRun_data()
    {
        QTest::addColumn<ServiceType>("type");
        QTest::newRow("while listing subscriptions") << ServiceType::subscription;
        QTest::newRow("while reading uploads") << ServiceType::video;
    }

    void quotaErrorStopsTheRun()
    {
        QFETCH(ServiceType, type);
        TempProfile profile;
        Harness h;
        // More uploads than the feeds show: every channel needs its playlist.
        for (int i = 0; i < 120; ++i)
            h.fake.addChannel(type == ServiceType::video ? 20 : 0);
        if (type == ServiceType::video) {
            for (const auto& c : h.fake.channels)
                h.account.channels.append(Data::Channel{c.id, Common::Identifier::empty, c.title, {}, {}, false});
            h.fake.quotaLimit = 10;
        } else {
            // This channel is not on the fake, so a complete listing would report it as removed.
            // That it is not reported shows that the cut-off listing was not used. It also gives
            // the video run further down a channel it would otherwise read.
            h.account.channels.append(Data::Channel{FakeYouTube::channelId(9999), Common::Identifier::empty, "gone", {}, {}, false});
            h.fake.quotaLimit = 1;
        }

        std::shared_ptr<Service> service = type == ServiceType::subscription ? std::static_pointer_cast<Service>(h.subscriptionService())
                                                                             : std::static_pointer_cast<Service>(h.videoService());
        QVERIFY(Harness::finished(*service));
        QList<ServiceError> errors;
        if (type == ServiceType::subscription) {
            const auto& r = *std::static_pointer_cast<SubscriptionService>(service)->result;
            errors = r.errors;
            QVERIFY(r.removed.isEmpty());
            // The one unit pays for page one, and the refusal of page two is the second call.
            QCOMPARE(h.fake.calls("subscriptions"), 2); // no retry, no third page
        } else {
            // Ten calls fit into the quota, and up to 16 more may have been in flight when the
            // first refusal came back.
            errors = std::static_pointer_cast<VideoService>(service)->result->errors;
            // Calls already in flight come back refused too; no new one goes out after that.
            QVERIFY2(h.fake.calls("playlistItems") <= 10 + 16, qPrintable(QString::number(h.fake.calls("playlistItems"))));
        }
        QVERIFY(messages(errors).contains("quota"));
        QCOMPARE(h.recorder->names(type).last(), QStringLiteral("finished"));
        // What was on its way may still arrive; nothing is sent after the stop.
        QTest::qWait(300);
        const int calls = h.fake.totalCalls();
        QTest::qWait(500);
        QCOMPARE(h.fake.totalCalls(), calls);

        // Until Google's reset no run asks again, not even for the free feeds.
        h.fake.quotaLimit = -1;
        auto again = h.videoService();
        QVERIFY(Harness::finished(*again));
        QVERIFY(messages(again->result->errors).contains("quota"));
        QCOMPARE(h.fake.totalCalls(), calls);
        auto listing = h.subscriptionService();
        QVERIFY(Harness::finished(*listing));
        QVERIFY(messages(listing->result->errors).contains("quota"));
        QCOMPARE(h.fake.totalCalls(), calls);
    }

    void expiredTokenIsRenewedOnce_data()
    {
        QTest::addColumn<QString>("renewal"); // "valid", "later", "refused", "fails", "throws", "none"
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("renewed") << "valid" << true;
        QTest::newRow("renewed later by the main thread") << "later" << true;
        QTest::newRow("renewed token refused too") << "refused" << false;
        QTest::newRow("renewal fails") << "fails" << false;
        QTest::newRow("renewal call throws") << "throws" << false;
        QTest::newRow("no renewal") << "none" << false;
    }

    // Forty channels meet the refused token at about the same time, and the run must still ask for
    // a renewal only once. The rows cover a token that works, one that is refused again, and the
    // ways in which getting one can fail.
    void expiredTokenIsRenewedOnce()
    {
        QFETCH(QString, renewal);
        QFETCH(bool, succeeds);
        TempProfile profile;
        Harness h;
        // Feeds that fail send every channel to the API at once.
        for (int i = 0; i < 40; ++i) {
            auto& c = h.fake.addChannel(2);
            c.feedFails = true;
            h.account.channels.append(Data::Channel{c.id, Common::Identifier::empty, c.title, {}, {}, false});
        }
        h.fake.accessToken = "renewed-token";
        // Atomic so that the count holds whichever thread the renewal is asked on. The callback
        // refers to this variable, so it has to outlive the run.
        std::atomic<int> renewals = 0;
        // Built by hand because videoConfig() would pass the token the fake accepts. Here the
        // service has to start with one that is refused.
        VideoConfig config("expired-token", {}, h.account.active(), false, 90);
        if (renewal != QLatin1String("none"))
            config.refreshToken = [&renewals, renewal]() -> QFuture<QString> {
                ++renewals;
                // The same error is delivered in two ways, thrown straight from the call or stored
                // in the returned future. In both cases its text has to reach the result.
                const Common::Exception signIn("The user must sign in again.", "Auth/Access", "token()");
                if (renewal == QLatin1String("throws"))
                    throw signIn;
                if (renewal == QLatin1String("fails"))
                    return QtFuture::makeExceptionalFuture<QString>(signIn);
                if (renewal == QLatin1String("later")) {
                    // As the sign-in does it: answered on the main thread, after this call returned.
                    auto promise = std::make_shared<QPromise<QString>>();
                    // The promise is shared because a QPromise can only be moved while the lambdas
                    // need copies. The copies also keep it alive until the timer fires; a promise
                    // destroyed unfinished would cancel its future.
                    promise->start();
                    QMetaObject::invokeMethod(QCoreApplication::instance(), [promise] {
                        QTimer::singleShot(50, [promise] {
                            promise->addResult(QStringLiteral("renewed-token"));
                            promise->finish();
                        });
                    });
                    return promise->future();
                }
                // The "refused" row gets a token the fake does not accept either. The run must
                // then give up instead of renewing again, which the count of one below confirms.
                return QtFuture::makeReadyFuture(renewal == QLatin1String("valid") ? QStringLiteral("renewed-token")
                                                                                   : QStringLiteral("other-token"));
            };
        auto service = std::make_shared<VideoService>(h.recorder, config, std::make_shared<VideoResult>());
        QVERIFY(Harness::finished(*service));
        const VideoResult& r = *service->result;
        QCOMPARE(renewals.load(), renewal == QLatin1String("none") ? 0 : 1);
        if (succeeds) {
            QVERIFY2(r.errors.isEmpty(), qPrintable(messages(r.errors)));
            QCOMPARE(r.videos.size(), 80);
        } else {
            QVERIFY(messages(r.errors).contains("sign-in"));
            if (renewal == QLatin1String("throws") || renewal == QLatin1String("fails"))
                QVERIFY(messages(r.errors).contains("The user must sign in again."));
            QVERIFY(r.videos.isEmpty());
            // Without an accepted token no playlist can be read, so there are no ids to look up.
            QCOMPARE(h.fake.calls("videos"), 0);
        }
        QCOMPARE(h.recorder->names(ServiceType::video).last(), QStringLiteral("finished"));
    }

    // Four refreshes on one channel with six uploads: three are delivered at first, the next run
    // costs no look-up, then the premiere arrives and at last the short video. The remembered
    // state lives in the profile, so all runs must share it.
    void shortLiveAndMissingVideosAreLeftOutAndRemembered()
    {
        TempProfile profile;
        Harness h;
        h.filter = true;
        h.filterSeconds = 90;
        auto& c = h.fake.addChannel(6);
        auto& u = c.uploads;
        u[0].duration = "PT45S";                         // too short
        u[1].duration = "PT15M33S";
        u[2].duration = "P0D", u[2].live = "upcoming";   // a premiere
        u[3].duration = "P1DT2H3M";
        u[4].listed = false;                             // private by now
        u[5].duration = "PT1M30S";                       // exactly at the filter: kept
        const QString shortId = u[0].id, premiereId = u[2].id;

        std::shared_ptr<VideoResult> v;
        QVERIFY(h.refresh(nullptr, &v));
        QVERIFY2(v->errors.isEmpty(), qPrintable(messages(v->errors)));
        QStringList durations;
        for (const auto& video : v->videos)
            durations.append(video.duration);
        // Of the six uploads the second, fourth and sixth remain, in upload order. The last one is
        // exactly 90 seconds long, so the filter drops only what is shorter than its limit.
        QCOMPARE(durations, QStringList({"15:33", "26:03:00", "1:30"}));
        QCOMPARE(v->idCount.value(c.id), 3);

        // Nothing changed: no lookups of the same ids again.
        h.fake.resetCounters();
        QVERIFY(h.refresh(nullptr, &v));
        QVERIFY(v->videos.isEmpty());
        QCOMPARE(h.fake.calls("videos"), 0);
        // The single unit is the subscription listing. The three left-out videos are not stored in
        // the account, so without the service's own memory they would look new and be looked up on
        // each run.
        QCOMPARE(h.fake.units(), 1);

        // The premiere is over: once due, it is looked up again and comes with its length.
        h.fake.channel(c.id)->uploads[2].live = "none";
        h.fake.channel(c.id)->uploads[2].duration = "PT1H2M3S";
        // This makes the missing video due too, but it is still unlisted, so the look-up brings
        // back only the premiere.
        expirePending();
        h.fake.resetCounters();
        QVERIFY(h.refresh(nullptr, &v));
        QCOMPARE(v->videos.size(), 1);
        QCOMPARE(v->videos[0].id, premiereId);
        QCOMPARE(v->videos[0].duration, QStringLiteral("1:02:03"));
        QCOMPARE(h.fake.calls("videos"), 1);

        // With the filter off the short video comes too.
        h.filter = false;
        h.fake.resetCounters();
        QVERIFY(h.refresh(nullptr, &v));
        // Only the short video comes: the premiere was stored by the previous refresh and the
        // unlisted one is still unavailable.
        QCOMPARE(v->videos.size(), 1);
        QCOMPARE(v->videos[0].id, shortId);
        QCOMPARE(v->videos[0].duration, QStringLiteral("0:45"));
    }

    void fullFeedFallsBackToThePlaylist_data()
    {
        QTest::addColumn<int>("before");   // uploads already read; 0: a channel never read
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("delivered");
        QTest::addColumn<int>("playlistCalls");
        QTest::addColumn<bool>("lookup");
        // The 25 new uploads take pages of 10, 10 and 5, and the third page reaches ids that are
        // already stored, where reading stops. A channel without any earlier read gets just one
        // page, so 50 of its 120 uploads are delivered.
        QTest::newRow("channel read before, 25 new") << 10 << 25 << 10 << 25 << 3 << false;
        QTest::newRow("new channel, 120 uploads") << 0 << 120 << 50 << 50 << 1 << false;
        QTest::newRow("channel read before, 25 new, look-up") << 10 << 25 << 10 << 25 << 3 << true;
        QTest::newRow("new channel, 120 uploads, look-up") << 0 << 120 << 50 << 50 << 1 << true;
    }

    void fullFeedFallsBackToThePlaylist()
    {
        QFETCH(int, before);
        QFETCH(int, added);
        QFETCH(int, pageSize);
        QFETCH(int, delivered);
        QFETCH(int, playlistCalls);
        QFETCH(bool, lookup);
        TempProfile profile;
        Harness h;
        h.lookup = lookup;
        auto& c = h.fake.addChannel(before);
        // With no earlier uploads this refresh is skipped, which leaves the channel itself unknown
        // to the account and makes it a new one in the measured run.
        if (before > 0)
            QVERIFY(h.refresh());
        QStringList fresh;
        // Prepending puts the newest upload first, the order in which the service is expected to
        // deliver. The first entries of this list are then the ones that must arrive.
        for (int i = 0; i < added; ++i)
            fresh.prepend(h.fake.addVideo(*h.fake.channel(c.id)).id);
        h.fake.pageSize = pageSize;
        h.fake.resetCounters();
        std::shared_ptr<VideoResult> v;
        QVERIFY(h.refresh(nullptr, &v));
        QVERIFY2(v->errors.isEmpty(), qPrintable(messages(v->errors)));
        QStringList found;
        for (const auto& video : v->videos)
            found.append(video.id);
        QCOMPARE(found, fresh.mid(0, delivered)); // newest first
        QCOMPARE(h.fake.calls("playlistItems"), playlistCalls);
    }

    void videosAreStoredUnderTheirOwnChannel_data()
    {
        QTest::addColumn<bool>("feedMixup");  // the first channel's feed is another channel's
        QTest::addColumn<int>("ownerOfFirst"); // -1: its uploader; else the channel `videos` names
        QTest::newRow("feed of a channel outside the run") << true << -1;
        QTest::newRow("video of another channel of the run") << false << 1;
        QTest::newRow("video of a channel outside the run") << false << 2;
    }

    // The expected result is worked out from the fake by the rule under test: a video belongs to
    // the owner that is named for it, or else to its uploader, and it is kept only if that channel
    // is part of the run.
    void videosAreStoredUnderTheirOwnChannel()
    {
        QFETCH(bool, feedMixup);
        QFETCH(int, ownerOfFirst);
        TempProfile profile;
        Harness h;
        for (int i = 0; i < 3; ++i)
            h.fake.addChannel(3);
        // The third is not subscribed: the run reads only the first two.
        for (int i = 0; i < 2; ++i)
            h.account.channels.append(Data::Channel{h.fake.channels[i].id, Common::Identifier::empty, "c", {}, {}, false});
        if (feedMixup)
            h.fake.channels[0].feedOf = h.fake.channels[2].id;
        if (ownerOfFirst >= 0)
            h.fake.channels[0].uploads[0].owner = h.fake.channels[ownerOfFirst].id;

        QHash<QString, QString> expected; // video id -> channel id
        QHash<QString, int> counts;
        for (const auto& c : h.fake.channels)
            for (const auto& video : c.uploads) {
                const QString owner = video.owner.isEmpty() ? c.id : video.owner;
                if (h.account.active().contains(owner)) {
                    expected.insert(video.id, owner);
                    // With three uploads per channel, naming channel 1 as owner of the first video
                    // gives counts of 2 and 4. Naming channel 2, which is outside the run, drops
                    // the video and gives 2 and 3.
                    counts[owner] += 1;
                }
            }

        auto v = h.videoService();
        QVERIFY(Harness::finished(*v));
        QVERIFY2(v->result->errors.isEmpty(), qPrintable(messages(v->result->errors)));
        QHash<QString, QString> stored;
        for (const auto& video : v->result->videos)
            stored.insert(video.id, video.channelId);
        QCOMPARE(stored, expected);
        QCOMPARE(v->result->idCount, counts);
        // A feed of the wrong channel counts as no feed: the uploads come from the playlist.
        QCOMPARE(h.fake.calls("playlistItems"), feedMixup ? 1 : 0);
    }

    void progressIgnoresAnImpossibleTotal_data()
    {
        // A double because one row exceeds what an int can hold. A negative value leaves the
        // fake's own count in place.
        QTest::addColumn<double>("total"); // -1: the true count
        QTest::addColumn<QList<int>>("progress");
        // The true count yields 0 at the start, one step for each of the three pages, and 100 at
        // the end. With an unusable total the steps between are left out.
        QTest::newRow("true count") << -1.0 << QList<int>{0, 33, 66, 99, 100};
        QTest::newRow("near the int limit") << double(std::numeric_limits<int>::max() - 10) << QList<int>{0, 100};
        QTest::newRow("the int limit") << double(std::numeric_limits<int>::max()) << QList<int>{0, 100};
        QTest::newRow("beyond an int") << 5e12 << QList<int>{0, 100};
    }

    void progressIgnoresAnImpossibleTotal()
    {
        QFETCH(double, total);
        QFETCH(QList<int>, progress);
        TempProfile profile;
        Harness h;
        for (int i = 0; i < 120; ++i)
            h.fake.addChannel();
        if (total >= 0)
            h.fake.reportedTotal = total;
        auto s = h.subscriptionService();
        QVERIFY(Harness::finished(*s));
        QVERIFY2(s->result->errors.isEmpty(), qPrintable(messages(s->result->errors)));
        // A wrong total may affect only the progress reports; the listing itself still has to read
        // all pages.
        QCOMPARE(s->result->channels.size(), 120);
        QList<int> reported;
        for (const auto& e : h.recorder->events(ServiceType::subscription))
            if (e.name == QLatin1String("progress"))
                reported.append(e.value);
        QCOMPARE(reported, progress);
    }

    // Without an answer on what is stored, every id would look new and cost quota: the run
    // stops with the error instead.
    void failedLookupStopsTheRun()
    {
        TempProfile profile;
        Harness h;
        h.lookup = true;
        populate(h.fake);
        QVERIFY(h.refresh());
        h.fake.addVideo(h.fake.channels[3]);
        h.lookups->failure = QStringLiteral("disk I/O error");
        h.fake.resetCounters();
        auto videos = h.videoService();
        QVERIFY(Harness::finished(*videos));
        const VideoResult& v = *videos->result;
        // Many channels ask the look-up in one run, yet the failure is to be reported once, with
        // the text of the exception after the service's own words.
        QCOMPARE(v.errors.size(), 1);
        QCOMPARE(v.errors[0].message, QStringLiteral("The stored videos could not be read: disk I/O error"));
        QVERIFY(v.videos.isEmpty());
        QCOMPARE(h.fake.calls("videos"), 0);
        QCOMPARE(h.recorder->names(ServiceType::video).last(), QStringLiteral("finished"));
    }

    void tokenGoesOnlyToSecureAddresses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<ServiceType>("type");
        QTest::newRow("api over http") << Settings::apiEndpoint << ServiceType::subscription;
        QTest::newRow("feed over http") << Settings::feedEndpoint << ServiceType::video;
    }

    // The setting is replaced before the service is built, and the account already holds a channel
    // so that the video run has a feed to read.
    void tokenGoesOnlyToSecureAddresses()
    {
        QFETCH(QString, key);
        QFETCH(ServiceType, type);
        TempProfile profile;
        Harness h;
        h.fake.addChannel(2);
        h.account.channels.append(Data::Channel{h.fake.channels[0].id, Common::Identifier::empty, "c", {}, {}, false});
        Common::Store::setValue(key, "http://example.com/youtube/v3/");
        QList<ServiceError> errors;
        if (type == ServiceType::subscription) {
            auto s = h.subscriptionService();
            QVERIFY(Harness::finished(*s));
            errors = s->result->errors;
            QVERIFY(s->result->removed.isEmpty());
        } else {
            auto v = h.videoService();
            QVERIFY(Harness::finished(*v));
            errors = v->result->errors;
        }
        QVERIFY(messages(errors).contains("not a secure address"));
        // The API endpoint still points at the fake in the feed row, so zero calls also shows that
        // the run does not fall back to the playlist after refusing the feed address.
        QCOMPARE(h.fake.totalCalls(), 0);
    }
};

// Provides a QCoreApplication without a GUI, which the thread check in Recorder and the delayed
// token renewal need. The include after it is required because the class with Q_OBJECT is defined
// in a source file, not a header.
QTEST_GUILESS_MAIN(tst_Services)
#include "tst_Services.moc"
