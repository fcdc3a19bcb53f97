// A refresh every 15 minutes must fit Google's daily quota (10,000 units, shared by every
// installation) and must not keep the user waiting: the subscription listing, the 500 channels'
// feeds and the lookups of what is new, against the YouTube fake on loopback with 50 ms latency.
#include "Figures.h"

#include "support/FakeYouTube.h"

#include <common/Identifier.h>
#include <common/Store.h>
#include <services/SubscriptionService.h>
#include <services/VideoService.h>
#include <services/api/Feed.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

class Quiet : public Services::ServiceDelegate {
public:
    void serviceStarted(Services::ServiceType) override {}
    void serviceProgress(Services::ServiceType, int) override {}
    void serviceFinished(Services::ServiceType) override {}
    void serviceCancelled(Services::ServiceType) override {}
};

void wait(Services::Service& service)
{
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(service.start());
    if (!watcher.isFinished())
        loop.exec();
}

// The application's side: what it stores between runs.
struct Account {
    QList<Data::Channel> channels;
    QSet<QString> videos;
    std::shared_ptr<Quiet> delegate = std::make_shared<Quiet>();
    int errors = 0;

    // One refresh as the application runs it; returns the number of new videos.
    int refresh(const FakeYouTube& fake)
    {
        auto subscriptions = std::make_shared<Services::SubscriptionService>(
            delegate, Services::SubscriptionConfig(fake.accessToken, channels), std::make_shared<Services::SubscriptionResult>());
        wait(*subscriptions);
        const auto& s = *subscriptions->result;
        errors += int(s.errors.size());
        channels.append(s.channels);
        channels.removeIf([&](const Data::Channel& c) { return s.removed.contains(c.id); });

        QStringList active;
        for (const auto& c : std::as_const(channels))
            active.append(c.id);
        auto videoService = std::make_shared<Services::VideoService>(
            delegate, Services::VideoConfig(fake.accessToken, videos, active, false, 90), std::make_shared<Services::VideoResult>());
        wait(*videoService);
        const auto& v = *videoService->result;
        errors += int(v.errors.size());
        for (const auto& video : v.videos)
            videos.insert(video.id);
        return int(v.videos.size());
    }
};

struct Measured {
    double seconds = 0;
    int units = 0;
    int found = 0;
};

Measured measure(FakeYouTube& fake, Account& account)
{
    fake.resetCounters();
    QElapsedTimer timer;
    timer.start();
    Measured m;
    m.found = account.refresh(fake);
    m.seconds = timer.nsecsElapsed() / 1e9;
    m.units = fake.units();
    return m;
}

QByteArray sampleFeed;

void BM_FeedParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Services::api::Feed::parse(sampleFeed));
}
BENCHMARK(BM_FeedParse);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(home.path() + '/' + variable));
    QCoreApplication app(argc, argv);
    Common::Store::reset(home.path() + "/settings.ini");

    constexpr int channelCount = 500;
    FakeYouTube fake;
    fake.start();
    fake.configure();
    for (int i = 0; i < channelCount; ++i)
        fake.addChannel(20); // more than a feed shows: the first run reads each channel's playlist

    sampleFeed = fake.fixture("feed.xml");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    fake.latency = 50;
    Account account;
    const Measured first = measure(fake, account);
    const Measured idle = measure(fake, account);

    // 1,000 new videos, two on every channel.
    for (auto& channel : fake.channels)
        for (int k = 0; k < 2; ++k)
            fake.addVideo(channel);
    const Measured fresh = measure(fake, account);

    // A day: 96 refreshes, 100 new videos spread over it. Latency changes no unit, so the day
    // runs without it.
    fake.latency = 0;
    fake.resetCounters();
    int dayFound = 0;
    int added = 0;
    QElapsedTimer day;
    day.start();
    for (int refresh = 0; refresh < 96; ++refresh) {
        while (added < 100 && added * 96 / 100 <= refresh) {
            fake.addVideo(fake.channels[(added * 37) % channelCount]);
            ++added;
        }
        dayFound += account.refresh(fake);
    }
    const int dayUnits = fake.units();

    std::printf("first run found %d videos, the new run %d of 1000, the day %d of 100; %d error(s); the day took %.1f s\n",
                first.found, fresh.found, dayFound, account.errors, day.nsecsElapsed() / 1e9);
    figure("refresh_first_s", first.seconds, "s");
    figure("refresh_first_units", first.units, "units");
    figure("refresh_idle_s", idle.seconds, "s");
    figure("refresh_idle_units", idle.units, "units");
    figure("refresh_new_s", fresh.seconds, "s");
    figure("refresh_new_units", fresh.units, "units");
    figure("day_units", dayUnits, "units");
    return account.errors == 0 && fresh.found == 1000 && dayFound == 100 ? 0 : 1;
}
