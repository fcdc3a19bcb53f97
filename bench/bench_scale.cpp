// What must not grow with the database: the database side of a refresh that finds nothing new,
// and the channel activity's scan, on generated files of 50,000, 500,000 and 2,000,000 videos.
#include "DataGenerator.h"
#include "Figures.h"
#include "PageCache.h"

#include "core/ChannelActivity.h"

#include <common/Container.h>
#include <common/Store.h>
#include <data/Data.h>
#include <data/sqlite/Connection.h>
#include <data/sqlite/Statement.h>
#include <services/api/Feed.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int rounds = 5;

// What each channel's feed names when nothing is new: its newest stored uploads, in the order
// the feeds come back (any).
QList<QStringList> idleFeeds(const QStringList& channels)
{
    QList<QStringList> feeds;
    auto connection = Data::Database::connection();
    auto statement = connection->prepare("SELECT id FROM videos WHERE channel_id = ?1 ORDER BY published DESC LIMIT ?2");
    for (const QString& channel : channels) {
        statement.bind(1, channel).bind(2, Services::api::Feed::capacity);
        QStringList ids;
        while (statement.step())
            ids.append(statement.text(0));
        statement.reset();
        feeds.append(ids);
    }
    std::shuffle(feeds.begin(), feeds.end(), std::mt19937(7));
    return feeds;
}

// The application's database calls for one refresh with nothing new: the channels for the two
// configurations, then what the video run asks about the ids the feeds name.
int idleRefresh(const QList<QStringList>& feeds)
{
    const Data::Repository repository;
    int known = int(repository.channels.get(0, 0).size());
    QStringList active;
    for (const Data::Channel& channel : repository.channels.get(0, 2))
        active.append(channel.id);
    for (const QStringList& feed : feeds)
        known += int(repository.videos.stored(feed).size());
    return known;
}

qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The scan of a fresh activity, with the growth of the process's peak memory it causes.
struct ActivityRun {
    double ms = 0;
    double megabytes = 0;
    qsizetype channels = 0;
};

ActivityRun runActivity()
{
    // Writing 5 resets the peak to the current size.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    const bool peakReset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    const qint64 before = statusKb("VmRSS:");

    auto activity = std::make_shared<quenlark::ChannelActivity>();
    ActivityRun run;
    run.ms = milliseconds([&] {
        activity->start();
        while (activity->isRunning)
            QThread::usleep(200);
    });
    QCoreApplication::processEvents(); // the recolouring it queues
    run.megabytes = peakReset ? double(statusKb("VmHWM:") - before) / 1024.0 : -1;
    run.channels = activity->cache.size();
    return run;
}

struct Case {
    int videos;
    bool scatteredIds;
    const char* suffix; // of the refresh figures
    bool cold;          // also with the file out of the page cache
    bool activity;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Common::Store::reset(dir.path() + "/settings.ini");
    Common::Container::registerType<Data::Repository>();

    // The generator gives a channel's videos neighbouring ids, so its newest ones share index
    // pages; YouTube's ids are random. The last case shows what that costs the look-ups.
    const Case cases[] = {
        {50'000, false, "_50k", false, false},
        {500'000, false, "", true, false},
        {2'000'000, false, "_2m", false, true},
        {2'000'000, true, "_2m_scattered", false, false},
    };
    bool complete = true;
    for (const Case& c : cases) {
        GeneratedData data;
        const double generated = milliseconds([&] {
            data = generateDatabase(dir.path() + "/scale.sqlite",
                                    DataShape{.videos = c.videos, .bigCategoryVideos = c.videos / 10, .scatteredIds = c.scatteredIds});
        });
        // Measured as the application opens it: a new connection, nothing of the writing left.
        Data::Database::close();
        Data::Database::open(data.path);
        std::printf("generated %d videos%s in %.0f ms\n", data.videos, c.scatteredIds ? " with scattered ids" : "", generated);
        std::fflush(stdout);

        const QList<QStringList> feeds = idleFeeds(data.channels);
        int named = 0;
        for (const QStringList& feed : feeds)
            named += int(feed.size());
        const auto refresh = [&] {
            bool allKnown = false;
            const double ms = milliseconds([&] { allKnown = idleRefresh(feeds) - int(data.channels.size()) == named; });
            complete = complete && allKnown;
            return ms;
        };
        refresh();
        std::vector<double> warm;
        for (int i = 0; i < rounds; ++i)
            warm.push_back(refresh());
        figure(QStringLiteral("refresh_idle_db%1_ms").arg(QLatin1String(c.suffix)), median(warm), "ms");
        if (c.cold) {
            std::vector<double> cold;
            for (int i = 0; i < 3; ++i) {
                Data::Database::close();
                complete = evictDatabase(data.path) && complete;
                Data::Database::open(data.path);
                cold.push_back(refresh());
            }
            figure(QStringLiteral("refresh_idle_db%1_cold_ms").arg(QLatin1String(c.suffix)), median(cold), "ms");
        }

        if (c.activity) {
            const ActivityRun first = runActivity();
            std::vector<double> build{first.ms};
            for (int i = 1; i < rounds; ++i)
                build.push_back(runActivity().ms);
            complete = complete && first.channels == data.channels.size();
            figure("activity_build_ms", median(build), "ms");
            figure("activity_rss_mb", first.megabytes, "MB");
        }
        Data::Database::close();
        for (const char* file : {"", "-wal", "-shm"})
            QFile::remove(data.path + QLatin1String(file));
    }
    if (!complete)
        std::fprintf(stderr, "bench_scale: a look-up missed stored videos, a file stayed cached, or the activity missed channels\n");
    return complete ? 0 : 1;
}
