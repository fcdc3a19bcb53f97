/*
 * Runs the video list cache and the channel title cache against a fixture database, with QtTest
 * driving most checks from tables of rows. Each test that touches data first creates a
 * VideoProfile, then sets the settings it depends on, and only then calls the cache, because the
 * cache reads the settings and the database during the call. Results are compared as lists of
 * video ids, and failures are seen through the report log. Closing the database midway is how a
 * failing read is produced.
 */
#include "VideoFixture.h"

#include "player/ChannelCache.h"
#include "player/VideoCache.h"
#include "shared/Settings.h"

#include <common/Container.h>
#include <data/Data.h>

#include <QtTest>

using namespace quenlark;
using namespace player_test;
namespace ids = tree_test::ids;

namespace {
// Sorting makes the result independent of the list's order, so the expected lists in
// marking_data() must be written in ascending id order.
QStringList watchedIds(const QList<Data::Video>& videos)
{
    QStringList watched;
    for (const Data::Video& video : videos)
        if (video.watched)
            watched.append(video.id);
    watched.sort();
    return watched;
}
} // namespace

// QtTest runs each private slot as a test, except that a slot named with the _data suffix fills
// the table first and its partner then runs once per row.
class tst_VideoCache : public QObject {
    Q_OBJECT

private slots:
    void searchTerms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("terms");
        QTest::newRow("two words, blanks around") << " pasta , soup " << QStringList{"pasta", "soup"};
        QTest::newRow("doubled commas") << "pasta,, soup" << QStringList{"pasta", "soup"};
        QTest::newRow("commas only") << ",,," << QStringList{};
        // Empty pieces are dropped before trimming, not after. The text splits into "", "a", " ",
        // "b", "", the two empty ends go, and the blank in the middle survives and is trimmed to
        // an empty term.
        QTest::newRow("a piece of blanks") << ",a, ,b," << QStringList{"a", "", "b"};
        QTest::newRow("tabs") << "\tpasta\t,\tsoup " << QStringList{"pasta", "soup"};
        // Trimming touches only the ends of a piece, so white space inside a term stays as typed.
        QTest::newRow("line break kept") << "two\nlines ,x" << QStringList{"two\nlines", "x"};
        QTest::newRow("no comma") << "  fresh pasta  " << QStringList{"fresh pasta"};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void searchTerms()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, terms);
        QCOMPARE(VideoCache::searchTerms(text), terms);
    }

    // Loading and searching under the list mode; an empty text stands for set(_:).
    void load_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("metaSearch");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QStringList>("expected");
        const QStringList kitchen{ids::cook, ids::garden};
        // The modes travel through the table as int, and load() casts them back to the
        // enumeration.
        const int all = int(VideoListMode::all);
        const int unwatched = int(VideoListMode::unwached);
        QTest::newRow("all videos") << all << true << "" << kitchen << fixtureIds(kitchen);
        QTest::newRow("unwatched videos") << unwatched << true << "" << kitchen << fixtureIds(kitchen, true);
        QTest::newRow("no channels") << all << true << "" << QStringList{} << QStringList{};
        // gardenJazz2 is already watched in the fixture, so finding it under the unwatched mode
        // proves that the plain search does not filter. The meta search row with the same mode and
        // text finds nothing for the same reason.
        QTest::newRow("plain search ignores the mode") << unwatched << false << "jazz" << kitchen << QStringList{"gardenJazz2"};
        // The plain search does not split at commas: no video matches "pasta, soup" as one phrase,
        // while the meta search finds one video for each of the two words.
        QTest::newRow("plain search, whole text") << all << false << "pasta, soup" << kitchen << QStringList{};
        QTest::newRow("plain search, blank") << all << false << "  " << kitchen << QStringList{};
        QTest::newRow("meta search follows the mode") << unwatched << true << "jazz" << kitchen << QStringList{};
        QTest::newRow("meta search, all") << all << true << "jazz" << kitchen << QStringList{"gardenJazz2"};
        // The terms are alternatives, and their order does not matter: soup is typed first, yet
        // the pasta video leads the result.
        QTest::newRow("meta search, tags or titles, newest first")
            << all << true << "soup, pasta" << kitchen << QStringList{"cookPasta01", "cookSoup003"};
        QTest::newRow("meta search, within the channels") << all << true << "jazz" << QStringList{ids::blue}
                                                          << QStringList{"blueNight01", "blueLive002"};
        QTest::newRow("meta search, markup is text") << all << true << "<b>" << kitchen << QStringList{"gardenTom01"};
        QTest::newRow("meta search, commas only") << all << true << ",," << kitchen << QStringList{};
        // searchTerms() turns this text into one empty term, which must match nothing. Treated as
        // a substring it would be found in every title and list the whole kitchen.
        QTest::newRow("meta search, blank terms") << all << true << ", ," << kitchen << QStringList{};
    }

    void load()
    {
        QFETCH(int, mode);
        QFETCH(bool, metaSearch);
        QFETCH(QString, text);
        QFETCH(QStringList, channels);
        QFETCH(QStringList, expected);
        VideoProfile profile;
        videoListMode = VideoListMode(mode);
        videoMetaSearch = metaSearch;
        VideoCache cache;
        // The list starts with a video that no row expects, so the rows with an empty result show
        // that the old content was replaced and not merely left empty.
        cache.videos = {Data::Video{QStringLiteral("before"), ids::cook, {}, {}, {}, false}};
        if (text.isEmpty())
            cache.set(channels);
        else
            cache.seachVideo(channels, text);
        QCOMPARE(idsOf(cache.videos), expected);
        // A search without matches is an ordinary result, so nothing may reach the report log.
        QCOMPARE(reportLines(), QStringList());
    }

    // A read that throws is reported and leaves the list as it was.
    void failedReadKeepsTheVideos_data()
    {
        QTest::addColumn<bool>("metaSearch");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("function");
        QTest::newRow("loading") << true << "" << "set(_:)";
        QTest::newRow("plain search") << false << "pasta" << "seachVideo(from:_:)";
        QTest::newRow("meta search") << true << "pasta, soup" << "seachVideo(from:_:)";
    }

    void failedReadKeepsTheVideos()
    {
        QFETCH(bool, metaSearch);
        QFETCH(QString, text);
        QFETCH(QString, function);
        VideoProfile profile;
        videoMetaSearch = metaSearch;
        VideoCache cache;
        cache.set({ids::cook});
        const QList<Data::Video> before = cache.videos;
        // The three include the watched cookBread02, so this count holds only while the list mode
        // is showing all videos.
        QCOMPARE(before.size(), 3);

        // The list is filled before the database closes, and the calls below ask for another
        // channel. A cleared or reloaded list would therefore differ from the saved copy.
        Data::Database::close();
        if (text.isEmpty())
            cache.set({ids::garden});
        else
            cache.seachVideo({ids::garden}, text);
        QCOMPARE(cache.videos, before);
        const QStringList log = reportLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].contains(QStringLiteral("Quenlark/VideoCache")) && log[0].contains(function), qPrintable(log[0]));
    }

    void marking_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("watched");
        QTest::newRow("all") << "all" << QStringList{} << QStringList{"cookBread02", "cookPasta01", "cookSoup003", "gardenJazz2", "gardenRose3", "gardenTom01"};
        // Marking adds to what the fixture has watched, cookBread02 and gardenJazz2. The cook
        // channel contributes its three videos, and the blue channel nothing, since its videos are
        // not in the cache.
        QTest::newRow("channels") << "channels" << QStringList{ids::cook, ids::blue}
                                  << QStringList{"cookBread02", "cookPasta01", "cookSoup003", "gardenJazz2"};
        QTest::newRow("ids, one not cached") << "watched" << QStringList{"gardenTom01", "blueNight01"}
                                             << QStringList{"cookBread02", "gardenJazz2", "gardenTom01"};
        QTest::newRow("none cached") << "watched" << QStringList{"blueNight01"} << QStringList{"cookBread02", "gardenJazz2"};
        // cookPasta01 was not watched to begin with, so unmarking it changes nothing and only
        // cookBread02 leaves the set.
        QTest::newRow("unwatched") << "unwatched" << QStringList{"cookBread02", "cookPasta01"} << QStringList{"gardenJazz2"};
    }

    // Marking changes the cached records only, and twice is the same as once.
    void marking()
    {
        QFETCH(QString, how);
        // This local variable shares its name with the namespace alias ids. ids::cook below still
        // compiles, because lookup of a name before :: ignores variables.
        QFETCH(QStringList, ids);
        QFETCH(QStringList, watched);
        VideoProfile profile;
        VideoCache cache;
        cache.set({ids::cook, ids::garden});
        const QSet<QString> set(ids.cbegin(), ids.cend());
        for (int round = 0; round < 2; ++round) {
            if (how == QLatin1String("all"))
                cache.markAllWatched();
            else if (how == QLatin1String("channels"))
                cache.markWatchedChannels(set);
            else if (how == QLatin1String("watched"))
                cache.markWatchedIds(set);
            else
                cache.markUnwatched(set);
            QCOMPARE(watchedIds(cache.videos), watched);
        }
        // A second cache reads the same channels from the database and still sees the fixture's
        // two watched videos, so the marks above were not stored.
        VideoCache stored;
        stored.set({ids::cook, ids::garden});
        QCOMPARE(watchedIds(stored.videos), (QStringList{"cookBread02", "gardenJazz2"}));
    }

    void channelTitles()
    {
        VideoProfile profile;
        ChannelCache cache;
        QCOMPARE(cache.channels.size(), tree_test::fixtureChannels().size());
        QCOMPARE(cache.channels.value(ids::garden), QStringLiteral("Garden Diary"));
        // Archived channels keep their title: their videos can still be listed.
        QCOMPARE(cache.channels.value(ids::old), QStringLiteral("Old Piano Channel"));

        Data::Channel renamed;
        renamed.id = ids::garden;
        renamed.title = QStringLiteral("Garden Diary & Friends");
        Data::Channel added;
        added.id = QStringLiteral("c-new");
        added.title = QStringLiteral("New Channel");
        cache.add({renamed, added});
        QCOMPARE(cache.channels.value(ids::garden), renamed.title);
        QCOMPARE(cache.channels.value(added.id), added.title);
        cache.remove({ids::cook, QStringLiteral("c-unknown")});
        QVERIFY(!cache.channels.contains(ids::cook));
        // The count is back at its start: the rename replaced an entry, c-new added one, removing
        // cook took one away, and the unknown id had no effect.
        QCOMPARE(cache.channels.size(), tree_test::fixtureChannels().size());
    }

    void channelTitlesWithoutADatabase()
    {
        VideoProfile profile;
        // The titles are read in the constructor, so the database has to be closed before the
        // cache is created.
        Data::Database::close();
        ChannelCache cache;
        QVERIFY(cache.channels.isEmpty());
        const QStringList log = reportLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].contains(QStringLiteral("Quenlark/ChannelCache")) && log[0].contains(QStringLiteral("init()")),
                 qPrintable(log[0]));
    }
};

QTEST_MAIN(tst_VideoCache)
#include "tst_VideoCache.moc"
