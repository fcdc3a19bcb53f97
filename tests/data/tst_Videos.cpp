/*
 * Exercises the video and metadata stores on a fresh profile per test, comparing the ids and
 * records they return with five known videos. The bare numbers passed are codes: as order, 0 is
 * none, 1 is title and 2 is date with the newest first; as filter, 0 takes every video and 2 the
 * unwatched ones. A method ending in _data supplies rows, and the method of the same name runs
 * once per row, with init and cleanup around each run. Failure tests have the database refuse one
 * write and then check that nothing of that call stayed.
 */
#include "DataFixture.h"

#include <common/Exception.h>

#include <QtTest>

using Common::Identifier;

// Channels a and b with five videos; v2 and v4 watched.
class tst_Videos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void get_data();
    void get();
    void dateOrder();
    void unknownCodesThrow();
    void identifiers();
    void stored_data();
    void stored();
    void newest();
    void search_data();
    void search();
    void searchTerms_data();
    void searchTerms();
    void insertKeepsWatchedState();
    void insertRollsBackOnFailure();
    void erase();
    void setWatched();
    void markUnwatchedAsWatched_data();
    void markUnwatchedAsWatched();
    void metadata();
    void metadataRollsBackOnFailure();

private:
    // Replaced for each test, while the store below lives as long as the test object and works on
    // the profile opened last.
    std::unique_ptr<DataProfile> db;
    Data::Videos videos;
};

void tst_Videos::init()
{
    db = std::make_unique<DataProfile>();
    db->repository.channels.insert({channel("a", Identifier::empty, "A"), channel("b", Identifier::empty, "B")});
    // Ids, titles and dates run in three different orders, so a result sorted by the wrong one
    // shows. A video is unwatched unless the last argument says otherwise.
    videos.insert({video("v1", "a", "Cooking pasta", 5), video("v2", "a", "apple pie", 1, true), video("v3", "b", "Baking bread", 3),
                   video("v4", "b", "100% real_deal", 4, true), video("v5", "b", "Crème brûlée", 2)});
}

void tst_Videos::cleanup()
{
    db.reset();
}

void tst_Videos::get_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none, all") << 0 << 0 << QStringList{"v1", "v2", "v3", "v4", "v5"};
    QTest::newRow("none, unwatched") << 0 << 2 << QStringList{"v1", "v3", "v5"};
    // Case is ignored: apple pie stands before Baking bread, although a plain byte comparison puts
    // capitals first. The title starting with a digit comes before the letters.
    QTest::newRow("title, all") << 1 << 0 << QStringList{"v4", "v2", "v3", "v1", "v5"};
    QTest::newRow("date, all") << 2 << 0 << QStringList{"v1", "v4", "v3", "v5", "v2"};
    QTest::newRow("date, unwatched") << 2 << 2 << QStringList{"v1", "v3", "v5"};
}

void tst_Videos::get()
{
    QFETCH(int, sort);
    QFETCH(int, filter);
    QFETCH(QStringList, expected);
    // Sort 0 promises no order, so its ids are sorted before comparing. For the other codes the
    // returned order is itself under test.
    const auto order = [sort](QStringList ids) { return sort == 0 ? sorted(ids) : ids; };
    QCOMPARE(order(idsOf(videos.get(sort, filter))), expected);

    // Channel b holds v3, v4 and v5, so comparing the ids as text picks them out. For the row
    // "date, all" this leaves v4, v3, v5, still in the order of expected.
    QStringList ofB;
    for (const QString& id : expected)
        if (id >= "v3")
            ofB.append(id);
    QCOMPARE(order(idsOf(videos.getChannels({"b"}, sort, filter))), ofB);
    // The channels are named in reverse and with an unknown one, yet the result equals that of
    // get: the order of the list has no effect and unknown ids are ignored.
    QCOMPARE(order(idsOf(videos.getChannels({"b", "a", "unknown"}, sort, filter))), expected);
    // An empty list means no channel, not every channel.
    QVERIFY(videos.getChannels({}, sort, filter).isEmpty());

    // The filter applies even to ids named outright: for "date, unwatched" this gives v1 and v5,
    // since v4 is asked for but watched.
    QStringList picked;
    for (const QString& id : expected)
        if (id == "v1" || id == "v4" || id == "v5")
            picked.append(id);
    QCOMPARE(order(idsOf(videos.getIds({"v5", "v4", "v1", "nope"}, sort, filter))), picked);
    QVERIFY(videos.getIds({}, sort, filter).isEmpty());
}

// Many channels whose rows come back channel by channel, with videos of the same day in
// several channels: newest first, ties by id from the highest, every record whole.
void tst_Videos::dateOrder()
{
    QList<Data::Video> stored;
    for (int c = 0; c < 7; ++c) {
        db->repository.channels.insert({channel(QStringLiteral("c%1").arg(c), Identifier::empty, "C")});
        for (int v = 0; v < 13; ++v) {
            // Multiplying by 7 modulo 13 reaches 0 to 12 once each, so ids are unique but not in
            // insertion order: v = 0, 1, 2 gives w0, w7, w1. The 91 videos share 9 possible days,
            // which forces ties both inside a channel and between channels.
            Data::Video one = video(QStringLiteral("w%1-%2").arg(v * 7 % 13).arg(c), QStringLiteral("c%1").arg(c),
                                    QStringLiteral("T%1").arg(v), (v * 5 + c) % 9, v % 3 == 0);
            one.duration = QStringLiteral("%1:00").arg(v % 4);
            stored.append(one);
        }
    }
    videos.insert(stored);
    // Unique ids leave no ties, so exactly one order is right. Ids compare as text: w9-0 ranks
    // above w12-0.
    std::sort(stored.begin(), stored.end(), [](const Data::Video& a, const Data::Video& b) {
        return a.published != b.published ? a.published > b.published : a.id > b.id;
    });
    QStringList channels;
    // The channels are asked for from c6 down to c0, the reverse of how they were stored. Channels
    // a and b are left out, so 91 records are expected.
    for (int c = 6; c >= 0; --c)
        channels.append(QStringLiteral("c%1").arg(c));
    const QList<Data::Video> listed = videos.getChannels(channels, 2, 0);
    QCOMPARE(listed.size(), stored.size());
    // The sizes are known to agree, so the index is valid in both lists. Comparing whole records
    // also catches a title or duration attached to the wrong id.
    for (qsizetype i = 0; i < listed.size(); ++i)
        QCOMPARE(listed[i], stored[i]);
}

void tst_Videos::unknownCodesThrow()
{
    // A code lying between two known ones has to be refused, not treated as one of them. The
    // exception is caught by hand because its message and file are checked as well.
    try {
        videos.get(0, 1);
        QFAIL("filter 1 accepted");
    } catch (const Common::Exception& error) {
        QCOMPARE(error.message(), QStringLiteral("Reading the videos failed: unknown video filter 1"));
        QCOMPARE(error.file(), QStringLiteral("Data/Videos"));
    }
    // The sort codes end at 2, so 3 is the first one past them.
    QVERIFY_THROWS_EXCEPTION(Common::Exception, videos.getChannels({"a"}, 3, 0));
}

void tst_Videos::identifiers()
{
    QCOMPARE(sortedSet(videos.identifiers(0)), (QStringList{"v1", "v2", "v3", "v4", "v5"}));
    QCOMPARE(sortedSet(videos.identifiers(2)), (QStringList{"v1", "v3", "v5"}));
    // Channel a also has v2, but that one is watched and the filter drops it.
    QCOMPARE(sortedSet(videos.identifiers(QStringList{"a"}, 2)), QStringList{"v1"});
    QCOMPARE(sortedSet(videos.identifiers(QStringList{"a", "b"}, 0)).size(), 5);
    QVERIFY(videos.identifiers(QStringList{}, 0).isEmpty());
    // The whole record is compared, so the accents in the title must survive being stored and read
    // back.
    const auto one = videos.getIds({"v5"}, 0, 0).first();
    QCOMPARE(one, video("v5", "b", "Crème brûlée", 2));
}

void tst_Videos::stored_data()
{
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("some stored") << QStringList{"v5", "new", "v1"} << QStringList{"v1", "v5"};
    QTest::newRow("watched or not") << QStringList{"v2", "v3"} << QStringList{"v2", "v3"};
    QTest::newRow("twice") << QStringList{"v4", "v4"} << QStringList{"v4"};
    // The id a exists, but as a channel, so it must not count as a stored video.
    QTest::newRow("none stored") << QStringList{"x1", "a"} << QStringList{};
    QTest::newRow("none asked") << QStringList{} << QStringList{};
    // Ids come from feeds: quotes and brackets stay data.
    QTest::newRow("JSON in an id") << QStringList{"v1\"]", "\",\"v3", "v1\\", "v1"} << QStringList{"v1"};
    // The zero character is joined on from a QChar because a string literal would end at it. The
    // escape \x1f stops before the v, which is no hex digit. If control characters were stripped,
    // v1 and v2 would be found too.
    QTest::newRow("control characters") << QStringList{"v1\n", QString(QChar(0)) + "v3", "\x1fv2", "v3"} << QStringList{"v3"};
}

void tst_Videos::stored()
{
    QFETCH(QStringList, asked);
    QFETCH(QStringList, expected);
    QCOMPARE(sortedSet(videos.stored(asked)), expected);
}

// The newest date per stored channel; a channel without videos, or videos whose channel is not
// stored, give no entry.
void tst_Videos::newest()
{
    db->repository.channels.insert({channel("c", Identifier::empty, "C")});
    videos.insert({video("z1", "gone", "Orphan", 9)});
    const QHash<QString, QDateTime> newest = videos.newest();
    // Channel a has days 5 and 1, channel b days 3, 4 and 2. Watched videos count as well: day 4
    // belongs to v4.
    QCOMPARE(newest, (QHash<QString, QDateTime>{{"a", day(5)}, {"b", day(4)}}));
    // QDateTime equality compares the moment, not how it is expressed, so UTC needs a check of its
    // own.
    QCOMPARE(newest.value("a").timeSpec(), Qt::UTC);

    sql("DELETE FROM videos");
    QVERIFY(videos.newest().isEmpty());
}

void tst_Videos::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("channels");
    QTest::addColumn<QStringList>("expected");
    // Only v5 has no plain a in its title. The watched v4 and v2 are found like the others.
    QTest::newRow("watched too, newest first") << "a" << QStringList{"a", "b"} << QStringList{"v1", "v4", "v3", "v2"};
    QTest::newRow("channels limit") << "a" << QStringList{"a"} << QStringList{"v1", "v2"};
    // È has to match è, which folding ASCII letters alone would not do.
    QTest::newRow("accents and case") << "CRÈME" << QStringList{"b"} << QStringList{"v5"};
    QTest::newRow("percent") << "%" << QStringList{"a", "b"} << QStringList{"v4"};
    QTest::newRow("underscore") << "l_d" << QStringList{"a", "b"} << QStringList{"v4"};
    // Baking bread contains "g b", so v3 would turn up if the underscore stood for any one
    // character.
    QTest::newRow("underscore is no wildcard") << "g_b" << QStringList{"a", "b"} << QStringList{};
    // No title has a quote, so nothing is found, and the query must not fail on it either.
    QTest::newRow("quote") << "'" << QStringList{"a", "b"} << QStringList{};
    QTest::newRow("blank") << "  " << QStringList{"a", "b"} << QStringList{};
    QTest::newRow("no channels") << "a" << QStringList{} << QStringList{};
}

void tst_Videos::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, channels);
    QFETCH(QStringList, expected);
    // The ids are compared unsorted, because newest first is part of the result.
    QCOMPARE(idsOf(videos.search(channels, text)), expected);
}

void tst_Videos::searchTerms_data()
{
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QStringList>("channels");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("titles");
    // One matching term is enough, and case is ignored both ways: PASTA finds the tag pasta, bread
    // finds the tag Bread.
    QTest::newRow("any term") << QStringList{"bread", "PASTA"} << QStringList{"a", "b"} << QStringList{"v1", "v3"} << QStringList{"v1", "v3"};
    QTest::newRow("channels limit") << QStringList{"bread", "pasta"} << QStringList{"a"} << QStringList{"v1"} << QStringList{"v1"};
    // The term is found inside dessert of v2 and inside French desserts of v5.
    QTest::newRow("part of a tag") << QStringList{"dess"} << QStringList{"a", "b"} << QStringList{"v2", "v5"} << QStringList{};
    // v2 has the tags dessert and fruit. Joined by a space they would contain this term, so a hit
    // would mean the tags are not matched one by one.
    QTest::newRow("not across tags") << QStringList{"sert fr"} << QStringList{"a", "b"} << QStringList{} << QStringList{};
    QTest::newRow("line break kept") << QStringList{"two\nlines"} << QStringList{"a", "b"} << QStringList{"v4"} << QStringList{};
    // Titles and the tag French desserts contain a space, so a blank term must be dropped instead
    // of searched for.
    QTest::newRow("empty terms") << QStringList{"", " "} << QStringList{"a", "b"} << QStringList{} << QStringList{};
    QTest::newRow("accents and case") << QStringList{"BRÛLÉE", "nothing"} << QStringList{"a", "b"} << QStringList{} << QStringList{"v5"};
    QTest::newRow("wildcards") << QStringList{"%", "_"} << QStringList{"a", "b"} << QStringList{"v4"} << QStringList{"v4"};
}

void tst_Videos::searchTerms()
{
    QFETCH(QStringList, terms);
    QFETCH(QStringList, channels);
    QFETCH(QStringList, tags);
    QFETCH(QStringList, titles);
    db->repository.metadata.insert(QList<Data::VideoMetadata>{{"v1", "", {"pasta", "italian"}},
                                                              {"v2", "", {"dessert", "fruit"}},
                                                              {"v3", "", {"Bread"}},
                                                              {"v4", "", {"two\nlines", "100%", "x_y"}},
                                                              {"v5", "", {"French desserts"}}});
    QCOMPARE(sortedSet(videos.searchTag(channels, terms)), tags);
    QCOMPARE(sortedSet(videos.searchTitle(channels, terms)), titles);
    // With many other channels the tags are reached from the videos instead: the same result.
    QList<Data::Channel> others;
    // The asked channels are now at most 2 of 32 instead of the whole table.
    for (int i = 0; i < 30; ++i)
        others.append(channel(QStringLiteral("other%1").arg(i), Identifier::empty, "Other"));
    db->repository.channels.insert(others);
    QCOMPARE(sortedSet(videos.searchTag(channels, terms)), tags);
}

void tst_Videos::insertKeepsWatchedState()
{
    // Same id with the watched flag off: title, duration and date must be taken over, but the
    // stored flag must stay.
    Data::Video again = video("v2", "a", "Apple pie, new title", 7, false);
    again.duration = QStringLiteral("3:21");
    videos.insert({again, video("v6", "a", "new", 8)});
    const auto stored = videos.getIds({"v2"}, 0, 0).first();
    QVERIFY(stored.watched);
    QCOMPARE(stored.title, again.title);
    QCOMPARE(stored.duration, QStringLiteral("3:21"));
    QCOMPARE(stored.published, day(7));
    // These are v1, v3, v5 and the new v6. Had v2 lost its flag, there would be 5.
    QCOMPARE(videos.identifiers(2).size(), 4);
    // The same record again, and one that changed channel.
    videos.insert({video("v4", "b", "100% real_deal", 4, false), video("v2", "b", "Apple pie, new title", 7, false)});
    QVERIFY(videos.getIds({"v4"}, 0, 0).first().watched);
    // v2 now leads channel b with day 7. It was moved, not added a second time, as the total of 6
    // below confirms.
    QCOMPARE(idsOf(videos.getChannels({"b"}, 2, 0)), (QStringList{"v2", "v4", "v3", "v5"}));
    QVERIFY(videos.getChannels({"b"}, 2, 2).size() == 2);
    QCOMPARE(videos.identifiers(0).size(), 6);
}

void tst_Videos::insertRollsBackOnFailure()
{
    injectFailure("videos", "INSERT", "NEW.id = 'n500'");
    QList<Data::Video> list;
    // n0 to n499 are accepted before n500 is refused, so a count back at 5 shows that the whole
    // list is one unit.
    for (int i = 0; i < 1000; ++i)
        list.append(video(QStringLiteral("n%1").arg(i), "a", "new", i));
    try {
        videos.insert(list);
        QFAIL("no exception");
    } catch (const Common::Exception& error) {
        QCOMPARE(error.message(), QStringLiteral("Storing videos failed: injected failure"));
    }
    QCOMPARE(videos.identifiers(0).size(), 5);
    // The connection is usable afterwards.
    videos.insert({video("n1", "a", "fine", 1)});
    // n1 was among the rows undone, so it goes in as a new video: 5 plus 1.
    QCOMPARE(videos.identifiers(0).size(), 6);
}

void tst_Videos::erase()
{
    db->repository.metadata.insert(QList<Data::VideoMetadata>{{"v1", "d", {}}, {"v3", "d", {}}});
    videos.erase({"a"});
    QCOMPARE(sortedSet(videos.identifiers(0)), (QStringList{"v3", "v4", "v5"}));
    // The metadata of v1 went with its video; that of v3 remains.
    QCOMPARE(scalar("SELECT count(*) FROM video_metadata"), 1);
    // Erasing by channel removes the videos but not the channel itself.
    QVERIFY(db->repository.channels.get(QStringLiteral("a")));

    // Only one of the three videos in b is refused, yet v3, v4 and the metadata of v3 must all
    // still be there afterwards.
    injectFailure("videos", "DELETE", "OLD.id = 'v5'");
    QVERIFY_THROWS_EXCEPTION(Common::Exception, videos.erase({"b"}));
    QCOMPARE(videos.identifiers(0).size(), 3);
    QCOMPARE(scalar("SELECT count(*) FROM video_metadata"), 1);
}

// Follows the unwatched set, which starts as v1, v3 and v5, through changes by single id, by
// channel, by a list or set of ids, and for everything at once.
void tst_Videos::setWatched()
{
    videos.setWatched(false, QStringLiteral("v2"));
    videos.setWatched(true, QStringLiteral("v1"));
    QCOMPARE(sortedSet(videos.identifiers(2)), (QStringList{"v2", "v3", "v5"}));
    videos.setWatchedChannels(true, {"b"});
    QCOMPARE(sortedSet(videos.identifiers(2)), QStringList{"v2"});
    videos.setWatchedVideos(false, QStringList{"v3", "v4"});
    QCOMPARE(sortedSet(videos.identifiers(2)), (QStringList{"v2", "v3", "v4"}));
    // An id that is not stored is passed over without an error.
    videos.setWatchedVideos(true, QSet<QString>{"v3", "unknown"});
    QCOMPARE(sortedSet(videos.identifiers(2)), (QStringList{"v2", "v4"}));
    // Empty lists change nothing. They must not be taken for the call without ids below, which
    // touches every video.
    videos.setWatchedChannels(true, {});
    videos.setWatchedVideos(true, QStringList{});
    QCOMPARE(videos.identifiers(2).size(), 2);
    videos.setWatched(true);
    QVERIFY(videos.identifiers(2).isEmpty());
    videos.setWatched(false);
    QCOMPARE(videos.identifiers(2).size(), 5);
}

// Gives exactly the videos it changed; a refused write changes none of them.
void tst_Videos::markUnwatchedAsWatched_data()
{
    QTest::addColumn<QStringList>("channels"); // "*": every video
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<bool>("failing");
    QTest::newRow("every video") << QStringList{"*"} << QStringList{"v1", "v3", "v5"} << false;
    QTest::newRow("one channel") << QStringList{"b"} << QStringList{"v3", "v5"} << false;
    QTest::newRow("a repeated and an unknown channel") << QStringList{"a", "a", "x"} << QStringList{"v1"} << false;
    QTest::newRow("no channel") << QStringList{} << QStringList{} << false;
    QTest::newRow("every video, refused half-way") << QStringList{"*"} << QStringList{} << true;
    QTest::newRow("one channel, refused half-way") << QStringList{"b"} << QStringList{} << true;
}

void tst_Videos::markUnwatchedAsWatched()
{
    QFETCH(QStringList, channels);
    QFETCH(QStringList, marked);
    QFETCH(bool, failing);
    // The star selects the overload without a channel list. An empty list could not stand for
    // that, as it means no channel.
    const bool all = channels == QStringList{"*"};
    const auto mark = [&] { return all ? videos.markUnwatchedAsWatched() : videos.markUnwatchedAsWatched(channels); };
    if (failing) {
        // v5 is unwatched and belongs to b, so the refusal hits both failing rows of the table.
        injectFailure("videos", "UPDATE", "NEW.id = 'v5'");
        QVERIFY_THROWS_EXCEPTION(Common::Exception, mark());
        QCOMPARE(sortedSet(videos.identifiers(2)), (QStringList{"v1", "v3", "v5"}));
        return;
    }
    QCOMPARE(sortedSet(mark()), marked);
    // What stays unwatched is the starting set less the returned ids: marking b returns v3 and v5
    // and leaves v1.
    QStringList left = {"v1", "v3", "v5"};
    for (const QString& id : marked)
        left.removeOne(id);
    QCOMPARE(sortedSet(videos.identifiers(2)), left);
    // A second call has nothing left to change, so videos already watched must not be reported
    // again.
    QVERIFY(mark().isEmpty());
}

void tst_Videos::metadata()
{
    Data::Metadata metadata;
    metadata.insert(QList<Data::ChannelMetadata>{{"a", "first"}, {"b", "bee"}});
    metadata.insert(QList<Data::ChannelMetadata>{{"a", "second"}});
    // The second description of a replaces the first, so a and b make 2 rows, not 3.
    QCOMPARE(scalar("SELECT count(*) FROM channel_metadata"), 2);
    QCOMPARE(sortedSet(db->repository.channels.searchDescription({"second"})), QStringList{"a"});
    metadata.insert(QList<Data::VideoMetadata>{{"v1", "x", {"old"}}, {"v3", "y", {"b"}}, {"v4", "z", {"c"}}});
    metadata.insert(QList<Data::VideoMetadata>{{"v1", "x", {"new"}}});
    // Tags are replaced as a whole, so a search for the earlier tag must come back empty.
    QCOMPARE(sortedSet(videos.searchTag({"a"}, {"old"})), QStringList{});
    QCOMPARE(sortedSet(videos.searchTag({"a"}, {"new"})), QStringList{"v1"});

    // Channel ids take their own and their videos' metadata; video ids their own.
    metadata.erase({"a", "v4"});
    // Channel a takes its own row and that of its video v1. v4 belongs to b but is named itself,
    // so b's row and v3 remain.
    QCOMPARE(scalar("SELECT count(*) FROM channel_metadata"), 1);
    QCOMPARE(textOf("SELECT group_concat(id) FROM video_metadata"), QStringLiteral("v3"));
    // An empty list has to pass without an exception.
    metadata.erase({});
}

void tst_Videos::metadataRollsBackOnFailure()
{
    Data::Metadata metadata;
    metadata.insert(QList<Data::ChannelMetadata>{{"a", "keep"}});
    metadata.insert(QList<Data::VideoMetadata>{{"v1", "keep", {}}});
    injectFailure("video_metadata", "INSERT", "NEW.id = 'v3'");
    QVERIFY_THROWS_EXCEPTION(Common::Exception,
                             metadata.insert(QList<Data::VideoMetadata>{{"v2", "", {}}, {"v3", "", {}}, {"v4", "", {}}}));
    // v2 went in before v3 was refused and is taken back, which leaves v1.
    QCOMPARE(scalar("SELECT count(*) FROM video_metadata"), 1);
    // The second step of the delete fails after the first has run.
    injectFailure("video_metadata", "DELETE", "OLD.id = 'v1'");
    QVERIFY_THROWS_EXCEPTION(Common::Exception, metadata.erase({"a"}));
    // The row of a, already deleted when v1 was refused, has to come back.
    QCOMPARE(scalar("SELECT count(*) FROM channel_metadata"), 1);
    QCOMPARE(scalar("SELECT count(*) FROM video_metadata"), 1);
}

QTEST_GUILESS_MAIN(tst_Videos)
#include "tst_Videos.moc"
