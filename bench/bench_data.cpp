// The Data framework against plain SQLite on the same file: building the tree, storing a
// download's videos, and listing a large category.
#include "DataGenerator.h"
#include "Figures.h"

#include <common/Identifier.h>
#include <data/Data.h>
#include <data/sqlite/Connection.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

GeneratedData generated;

// The floor for Schema::set(): the grouped count it is built from, with nothing around it.
void bareCount()
{
    sqlite3* db = Data::Database::connection()->handle();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT channel_id, count(*) FROM videos WHERE watched = 0 GROUP BY channel_id", -1, &statement, nullptr);
    qint64 total = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
        total += sqlite3_column_int64(statement, 1);
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(total);
}

QList<Data::Video> newVideos(int round, int count)
{
    QList<Data::Video> videos;
    const QDateTime published = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < count; ++i) {
        const QString& channel = generated.channels[(i * 7 + round) % generated.channels.size()];
        videos.append(Data::Video{QStringLiteral("new-%1-%2").arg(round).arg(i), channel,
                                  QStringLiteral("A new video about things, part %1").arg(i), QStringLiteral("12:34"), published, false});
    }
    return videos;
}

// The floor for Videos::insert(): one prepared insert in one transaction, from ready UTF-8.
double bareInsert(const QList<Data::Video>& videos)
{
    struct Row {
        QByteArray id, channel, title, duration;
        qint64 published;
    };
    std::vector<Row> rows;
    rows.reserve(size_t(videos.size()));
    for (const Data::Video& v : videos)
        rows.push_back(Row{v.id.toUtf8(), v.channelId.toUtf8(), v.title.toUtf8(), v.duration.toUtf8(), v.published.toSecsSinceEpoch()});
    sqlite3* db = Data::Database::connection()->handle();
    const double ms = milliseconds([&] {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO videos (id, channel_id, title, duration, published, watched) VALUES (?1, ?2, ?3, ?4, ?5, 0)", -1,
                           &statement, nullptr);
        for (const Row& row : rows) {
            sqlite3_bind_text(statement, 1, row.id.constData(), int(row.id.size()), SQLITE_STATIC);
            sqlite3_bind_text(statement, 2, row.channel.constData(), int(row.channel.size()), SQLITE_STATIC);
            sqlite3_bind_text(statement, 3, row.title.constData(), int(row.title.size()), SQLITE_STATIC);
            sqlite3_bind_text(statement, 4, row.duration.constData(), int(row.duration.size()), SQLITE_STATIC);
            sqlite3_bind_int64(statement, 5, row.published);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    // Only the database work counts: the conversion to UTF-8 above is left out of the floor.
    return ms;
}

void BM_SchemaSet(benchmark::State& state)
{
    Data::Schema schema;
    for (auto _ : state)
        schema.set();
}
BENCHMARK(BM_SchemaSet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CategoryVideos(benchmark::State& state)
{
    Data::Schema schema;
    schema.set();
    const QStringList channels = schema.descendants(generated.bigCategory, Data::SchemaFilter::channels);
    Data::Videos videos;
    for (auto _ : state)
        benchmark::DoNotOptimize(videos.getChannels(channels, Data::Sort::date, Data::VideoFilter::all));
}
BENCHMARK(BM_CategoryVideos)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const double generateMs = milliseconds([&] { generated = generateDatabase(dir.path() + "/bench.sqlite"); });
    figure(QStringLiteral("data_generate_ms"), generateMs, QStringLiteral("ms"));
    // Measured as the application opens it: a new connection, nothing of the writing left.
    Data::Database::close();
    Data::Database::open(generated.path);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Each pair runs alternately, so both sides see the same cache and machine load.
    constexpr int rounds = 7;
    Data::Schema schema;
    schema.set();
    bareCount();
    std::vector<double> set, bare;
    for (int i = 0; i < rounds; ++i) {
        set.push_back(milliseconds([&] { schema.set(); }));
        bare.push_back(milliseconds(bareCount));
    }
    figure(QStringLiteral("schema_set_ms"), median(set), QStringLiteral("ms"));
    figure(QStringLiteral("schema_set_bare_ms"), median(bare), QStringLiteral("ms"));
    figure(QStringLiteral("schema_set_ratio"), median(set) / median(bare), QStringLiteral("x"));

    // Before the inserts below, which add videos to the category's channels.
    Data::Videos videos;
    const QStringList channels = schema.descendants(generated.bigCategory, Data::SchemaFilter::channels);
    QList<Data::Video> listed;
    std::vector<double> category;
    for (int i = 0; i < 2 * rounds; ++i) {
        listed.clear(); // the list on screen is released before the next load, not during it
        category.push_back(milliseconds([&] { listed = videos.getChannels(channels, Data::Sort::date, Data::VideoFilter::all); }));
    }
    if (listed.size() != generated.bigCategoryVideos)
        qWarning("the category lists %lld videos instead of %d", qlonglong(listed.size()), generated.bigCategoryVideos);
    figure(QStringLiteral("category_videos_ms"), median(category), QStringLiteral("ms"));

    // The whole tree: every channel's videos, as the list shows them for the root.
    const QStringList everyChannel = schema.descendants(Common::Identifier::empty, Data::SchemaFilter::channels);
    std::vector<double> tree;
    for (int i = 0; i < rounds; ++i) {
        listed.clear();
        tree.push_back(milliseconds([&] { listed = videos.getChannels(everyChannel, Data::Sort::date, Data::VideoFilter::all); }));
    }
    if (listed.size() != generated.videos)
        qWarning("the tree lists %lld videos instead of %d", qlonglong(listed.size()), generated.videos);
    listed.clear();
    figure(QStringLiteral("tree_videos_ms"), median(tree), QStringLiteral("ms"));

    std::vector<double> insert, bareInserts;
    for (int i = 0; i < 5; ++i) {
        const QList<Data::Video> ours = newVideos(2 * i, 10000);
        const QList<Data::Video> theirs = newVideos(2 * i + 1, 10000);
        insert.push_back(milliseconds([&] { videos.insert(ours); }));
        bareInserts.push_back(bareInsert(theirs));
    }
    figure(QStringLiteral("insert_10k_ms"), median(insert), QStringLiteral("ms"));
    figure(QStringLiteral("insert_10k_bare_ms"), median(bareInserts), QStringLiteral("ms"));
    figure(QStringLiteral("insert_ratio"), median(insert) / median(bareInserts), QStringLiteral("x"));

    Data::Database::close();
    return 0;
}
