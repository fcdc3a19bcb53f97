/*
 * Checks reading, searching, storing, archiving, moving and deleting of channels against a real
 * SQLite database. Before each run init() opens a new profile and stores the same small tree, and
 * cleanup() closes it, so no run sees the changes of another. A slot ending in _data supplies rows
 * that the slot of the same name fetches, one run for each row. Raw SQL counts what is left in the
 * tables, and triggers force failures in the middle of a write.
 */
#include "DataFixture.h"

#include <common/Exception.h>

#include <QtTest>

using Common::Identifier;

// The tree used here:
//   root: music (a), news (b), old (archived), c-top "beta", c-lost (parent unknown)
//   music: c-alpha "Alpha", c-gamma "gamma" (archived), sub (inside music)
//   sub: c-apfel "Äpfel"
//   old: c-orphan "Delta" (active, its category archived)
class tst_Channels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void get_data();
    void get();
    void getOne();
    void getIds();
    void getParent_data();
    void getParent();
    void unknownCodesThrow();
    void search_data();
    void search();
    void searchIn();
    void searchTerms_data();
    void searchTerms();
    void insertKeepsPlacementAndArchive();
    void insertRollsBackOnFailure();
    void eraseTakesVideosAndMetadata();
    void eraseRollsBackOnFailure();
    void removeArchivesAndRestores();
    void moveChecksTarget();

private:
    std::unique_ptr<DataProfile> db;
    // A separate object from db->repository.channels, yet it works on the same data, because the
    // open database is shared through the static functions of Data::Database. It is built before a
    // database is open.
    Data::Channels channels;
};

void tst_Channels::init()
{
    db = std::make_unique<DataProfile>();
    db->repository.folders.insert({folder("music", Identifier::empty, "Music"), folder("news", Identifier::empty, "News"),
                                   folder("old", Identifier::empty, "Old", true), folder("sub", "music", "Sub")});
    // The parent "nowhere" is no stored folder and the insert still accepts it, which the reading
    // tests rely on. The dates don't follow the titles, so the two sorts give different results,
    // and c-apfel has no date at all.
    channels.insert({channel("c-alpha", "music", "Alpha", false, day(3)), channel("c-gamma", "music", "gamma", true, day(5)),
                     channel("c-top", Identifier::empty, "beta", false, day(1)), channel("c-apfel", "sub", "Äpfel", false),
                     channel("c-orphan", "old", "Delta", false, day(9)), channel("c-lost", "nowhere", "epsilon", false, day(2))});
}

void tst_Channels::cleanup()
{
    // Must happen before the next init(). If the old profile were still held there, make_unique
    // would open the new database first and the old destructor would then close it.
    db.reset();
}

void tst_Channels::get_data()
{
    // Codes used by the rows: sort 0 is no order, 1 by title, 2 by subscription date with the
    // newest first and undated channels last; state 0 takes all, 1 the archived, 2 the active.
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("expected");
    const QStringList active{"c-alpha", "c-apfel", "c-top", "c-orphan", "c-lost"};
    QTest::newRow("no order, all") << 0 << 0 << QStringList{"c-alpha", "c-apfel", "c-gamma", "c-lost", "c-orphan", "c-top"};
    QTest::newRow("no order, archived") << 0 << 1 << QStringList{"c-gamma"};
    QTest::newRow("no order, active") << 0 << 2 << sorted(active);
    // Titles sort without regard to case and with Ä beside A: Alpha, Äpfel, beta, Delta, epsilon,
    // gamma. A plain byte order would put Delta before beta and Äpfel last.
    QTest::newRow("title, all") << 1 << 0 << QStringList{"c-alpha", "c-apfel", "c-top", "c-orphan", "c-lost", "c-gamma"};
    QTest::newRow("title, active") << 1 << 2 << QStringList{"c-alpha", "c-apfel", "c-top", "c-orphan", "c-lost"};
    QTest::newRow("date, all") << 2 << 0 << QStringList{"c-orphan", "c-gamma", "c-alpha", "c-lost", "c-top", "c-apfel"};
    QTest::newRow("date, archived") << 2 << 1 << QStringList{"c-gamma"};
    QTest::newRow("date, active") << 2 << 2 << QStringList{"c-orphan", "c-alpha", "c-lost", "c-top", "c-apfel"};
}

void tst_Channels::get()
{
    QFETCH(int, sort);
    QFETCH(int, state);
    QFETCH(QStringList, expected);
    const QStringList ids = idsOf(channels.get(sort, state));
    // Sort 0 promises no order, so the ids are sorted before the comparison; for the other sorts
    // the order returned is itself under test.
    QCOMPARE(sort == 0 ? sorted(ids) : ids, expected);
    // The id list form filters and orders the same way.
    const QStringList some{"c-top", "c-gamma", "c-alpha", "unknown"};
    // Filtering the expected list keeps its order. For "title, all" it leaves c-alpha, c-top,
    // c-gamma, whatever order the ids were asked in, and "unknown" must drop out without an error.
    QStringList subset;
    for (const QString& id : expected)
        if (some.contains(id))
            subset.append(id);
    const QStringList byIds = idsOf(channels.getIds(some, sort, state));
    QCOMPARE(sort == 0 ? sorted(byIds) : byIds, subset);
}

void tst_Channels::getOne()
{
    const auto alpha = channels.get(QStringLiteral("c-alpha"));
    QVERIFY(alpha);
    QCOMPARE(alpha->title, QStringLiteral("Alpha"));
    QCOMPARE(alpha->parent, QStringLiteral("music"));
    QCOMPARE(alpha->subscribed, std::optional<QDateTime>(day(3)));
    QVERIFY(!alpha->thumbnail);
    QVERIFY(!alpha->removed);
    QCOMPARE(channels.get(QStringLiteral("c-gamma"))->removed, true);
    QVERIFY(!channels.get(QStringLiteral("nope")));
    QVERIFY(!channels.get(QStringLiteral("' OR 1=1 --")));
    QCOMPARE(channels.identifiers(), (QSet<QString>{"c-alpha", "c-gamma", "c-top", "c-apfel", "c-orphan", "c-lost"}));
}

void tst_Channels::getIds()
{
    QVERIFY(channels.getIds({}, 1, 0).isEmpty());
    QVERIFY(channels.getParents({}, 1, 0).isEmpty());
    // c-top is asked for twice and returned once, and the order comes from the title sort (Alpha,
    // beta), not from the request.
    QCOMPARE(idsOf(channels.getIds({"c-top", "c-alpha", "c-top"}, 1, 2)), (QStringList{"c-alpha", "c-top"}));
}

void tst_Channels::getParent_data()
{
    QTest::addColumn<QStringList>("parents");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("expected");
    // A channel whose category is archived or unknown shows at the top level.
    QTest::newRow("root") << QStringList{Identifier::empty} << 2 << QStringList{"c-top", "c-orphan", "c-lost"};
    QTest::newRow("music, active") << QStringList{"music"} << 2 << QStringList{"c-alpha"};
    QTest::newRow("music, all") << QStringList{"music"} << 0 << QStringList{"c-alpha", "c-gamma"};
    QTest::newRow("music, archived") << QStringList{"music"} << 1 << QStringList{"c-gamma"};
    QTest::newRow("not below") << QStringList{"news"} << 0 << QStringList{};
    // Only direct children count: c-apfel sits in sub, so it is missing from the rows for music
    // alone. With both parents the results share one title order, Alpha before Äpfel.
    QTest::newRow("two categories") << QStringList{"sub", "music"} << 2 << QStringList{"c-alpha", "c-apfel"};
    QTest::newRow("with root") << QStringList{"music", Identifier::empty} << 2
                               << QStringList{"c-alpha", "c-top", "c-orphan", "c-lost"};
}

void tst_Channels::getParent()
{
    QFETCH(QStringList, parents);
    QFETCH(int, state);
    QFETCH(QStringList, expected);
    QCOMPARE(idsOf(channels.getParents(parents, 1, state)), expected);
    if (parents.size() == 1)
        QCOMPARE(idsOf(channels.get(parents.first(), 1, state)), expected);
}

void tst_Channels::unknownCodesThrow()
{
    try {
        channels.get(3, 0);
        QFAIL("sort 3 accepted");
    } catch (const Common::Exception& error) {
        QCOMPARE(error.message(), QStringLiteral("Reading the channels failed: unknown channel sort 3"));
    }
    QVERIFY_THROWS_EXCEPTION(Common::Exception, channels.get(0, -1));
    QVERIFY_THROWS_EXCEPTION(Common::Exception, channels.getParents({"music"}, 1, 7));
}

void tst_Channels::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("part, any case") << "ALP" << QStringList{"c-alpha"};
    // SQLite's built-in LIKE folds case for ASCII letters only, so finding Äpfel with äPF needs
    // more than that.
    QTest::newRow("beyond ASCII") << "äPF" << QStringList{"c-apfel"};
    QTest::newRow("several, by title") << "TA" << QStringList{"c-top", "c-orphan"};
    QTest::newRow("archived left out") << "gamma" << QStringList{};
    QTest::newRow("surrounding blanks") << "  beta " << QStringList{"c-top"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("blank") << " \t " << QStringList{};
    // In a LIKE pattern % and _ are wildcards, and a bare % would match every title. Here each
    // must match just the one title that contains it.
    QTest::newRow("percent") << "%" << QStringList{"c-pct"};
    QTest::newRow("underscore") << "_" << QStringList{"c-under"};
    QTest::newRow("backslash") << "\\" << QStringList{"c-slash"};
    QTest::newRow("single quote") << "it's" << QStringList{"c-quote"};
    QTest::newRow("double quote") << "\"q\"" << QStringList{"c-dquote"};
    QTest::newRow("injection") << "' OR '1'='1" << QStringList{};
}

void tst_Channels::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // Added here and not in init(), so the other tests keep their six channels. None of these
    // titles contains the text of the ordinary rows, such as alp or ta.
    channels.insert({channel("c-pct", "news", "100% fun"), channel("c-under", "news", "snake_case"),
                     channel("c-slash", "news", "back\\slash"), channel("c-quote", "news", "it's here"),
                     channel("c-dquote", "news", "say \"q\"")});
    QCOMPARE(idsOf(channels.search(text)), expected);
}

void tst_Channels::searchIn()
{
    // Only the channels directly in the listed categories.
    QCOMPARE(idsOf(channels.search("l", {"music"})), QStringList{"c-alpha"});
    QCOMPARE(idsOf(channels.search("l", {"music", "sub"})), (QStringList{"c-alpha", "c-apfel"}));
    // The root includes channels that only show there: Delta has an archived category and epsilon
    // an unknown one. Like beta, both titles contain an e.
    QCOMPARE(idsOf(channels.search("e", {Identifier::empty})), (QStringList{"c-top", "c-orphan", "c-lost"}));
    QVERIFY(channels.search("a", {}).isEmpty());
    QVERIFY(channels.search(" ", {"music"}).isEmpty());
}

void tst_Channels::searchTerms_data()
{
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("one term") << QStringList{"alpha"} << QStringList{"c-alpha"} << QStringList{};
    // One matching term is enough. Case is ignored, so cooking also finds "More COOKING, less
    // beta"; c-top matches both terms there and appears once.
    QTest::newRow("any term") << QStringList{"beta", "cooking"} << QStringList{"c-top"} << QStringList{"c-alpha", "c-top"};
    QTest::newRow("empty terms match nothing") << QStringList{"", "  "} << QStringList{} << QStringList{};
    // Unlike search(), this finds archived channels too: c-gamma is archived and still matches by
    // title.
    QTest::newRow("empty beside real") << QStringList{"", "gamma"} << QStringList{"c-gamma"} << QStringList{};
    QTest::newRow("wildcards are text") << QStringList{"%", "_"} << QStringList{} << QStringList{"c-gamma"};
    QTest::newRow("no terms") << QStringList{} << QStringList{} << QStringList{};
}

void tst_Channels::searchTerms()
{
    QFETCH(QStringList, terms);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, descriptions);
    // Metadata is accepted for the id gone, which has no channel. Its description contains
    // cooking, yet the id must not appear in the results.
    db->repository.metadata.insert(QList<Data::ChannelMetadata>{
        {"c-alpha", "Cooking shows"}, {"c-top", "More COOKING, less beta"}, {"c-gamma", "50% off_now"}, {"gone", "cooking"}});
    QCOMPARE(sortedSet(channels.searchTitle(terms)), titles);
    QCOMPARE(sortedSet(channels.searchDescription(terms)), descriptions);
}

void tst_Channels::insertKeepsPlacementAndArchive()
{
    // c-gamma is stored in music and archived. The new record says root and active, and both are
    // ignored for a known id, while title, thumbnail and date are overwritten. Storing a channel
    // again therefore doesn't undo a move or an archiving.
    Data::Channel again = channel("c-gamma", Identifier::empty, "Gamma renamed", false, day(20));
    again.thumbnail = QStringLiteral("https://example.com/g.jpg");
    channels.insert({again});
    const auto stored = channels.get(QStringLiteral("c-gamma"));
    QCOMPARE(stored->title, QStringLiteral("Gamma renamed"));
    QCOMPARE(stored->thumbnail, again.thumbnail);
    QCOMPARE(stored->subscribed, again.subscribed);
    QCOMPARE(stored->parent, QStringLiteral("music"));
    QVERIFY(stored->removed);

    // An empty parent is the root.
    channels.insert({channel("c-new", "", "New")});
    QCOMPARE(channels.get(QStringLiteral("c-new"))->parent, Identifier::empty);
}

void tst_Channels::insertRollsBackOnFailure()
{
    // n1 and n2 are written before the trigger stops n3, so the count of 0 below shows that the
    // list is stored as one transaction.
    injectFailure("channels", "INSERT", "NEW.id = 'n3'");
    QList<Data::Channel> list;
    for (int i = 1; i <= 5; ++i)
        list.append(channel(QStringLiteral("n%1").arg(i), Identifier::empty, "New"));
    try {
        channels.insert(list);
        QFAIL("no exception");
    } catch (const Common::Exception& error) {
        QCOMPARE(error.message(), QStringLiteral("Storing channels failed: injected failure"));
        QCOMPARE(error.function(), QStringLiteral("insert(_:)"));
    }
    QCOMPARE(scalar("SELECT count(*) FROM channels WHERE id LIKE 'n%'"), 0);
    // A record the table refuses fails the same way.
    QVERIFY_THROWS_EXCEPTION(Common::Exception, channels.insert({channel("n1", Identifier::empty, "x"), channel("", Identifier::empty, "y")}));
    // The trigger isn't involved this time, since neither record has the id n3. n1 is acceptable
    // by itself but goes with the refused record.
    QCOMPARE(scalar("SELECT count(*) FROM channels WHERE id LIKE 'n%'"), 0);
}

void tst_Channels::eraseTakesVideosAndMetadata()
{
    // v1 has metadata and v2 has none, and both must go with c-alpha. v3 belongs to c-top and
    // accounts for the videos and video metadata left at the end.
    db->repository.videos.insert({video("v1", "c-alpha", "a", 1), video("v2", "c-alpha", "b", 2), video("v3", "c-top", "c", 3)});
    db->repository.metadata.insert(QList<Data::ChannelMetadata>{{"c-alpha", "d"}, {"c-top", "e"}});
    db->repository.metadata.insert(QList<Data::VideoMetadata>{{"v1", "x", {"t"}}, {"v3", "y", {"u"}}});
    channels.erase({"c-alpha", "unknown"});
    QVERIFY(!channels.get(QStringLiteral("c-alpha")));
    QCOMPARE(scalar("SELECT count(*) FROM videos WHERE channel_id = 'c-alpha'"), 0);
    QCOMPARE(scalar("SELECT count(*) FROM channel_metadata WHERE id = 'c-alpha'"), 0);
    QCOMPARE(scalar("SELECT count(*) FROM video_metadata WHERE id = 'v1'"), 0);
    // Everything of the other channel stays.
    QVERIFY(channels.get(QStringLiteral("c-top")));
    QCOMPARE(scalar("SELECT count(*) FROM videos"), 1);
    QCOMPARE(scalar("SELECT count(*) FROM channel_metadata"), 1);
    QCOMPARE(scalar("SELECT count(*) FROM video_metadata"), 1);
    channels.erase({});
}

void tst_Channels::eraseRollsBackOnFailure()
{
    db->repository.videos.insert({video("v1", "c-alpha", "a", 1)});
    db->repository.metadata.insert(QList<Data::VideoMetadata>{{"v1", "x", {"t"}}});
    // The last step of the delete fails, after the videos and metadata were already deleted.
    injectFailure("channels", "DELETE", "OLD.id = 'c-alpha'");
    QVERIFY_THROWS_EXCEPTION(Common::Exception, channels.erase({"c-alpha"}));
    QVERIFY(channels.get(QStringLiteral("c-alpha")));
    QCOMPARE(scalar("SELECT count(*) FROM videos"), 1);
    QCOMPARE(scalar("SELECT count(*) FROM video_metadata"), 1);
}

void tst_Channels::removeArchivesAndRestores()
{
    // Archiving sets the removed flag, and passing false clears it again. c-gamma is archived from
    // init(), so it stays in the list throughout.
    channels.remove(QStringList{"c-alpha", "c-top"}, true);
    QCOMPARE(idsOf(channels.get(1, 1)), (QStringList{"c-alpha", "c-top", "c-gamma"}));
    channels.remove(QStringLiteral("c-top"), false);
    QCOMPARE(idsOf(channels.get(1, 1)), (QStringList{"c-alpha", "c-gamma"}));
    channels.remove(QStringList{}, true);
    // Nothing is deleted.
    QCOMPARE(channels.identifiers().size(), 6);
}

void tst_Channels::moveChecksTarget()
{
    channels.move({"c-alpha", "c-top"}, "news");
    QCOMPARE(idsOf(channels.get(QStringLiteral("news"), 1, 2)), (QStringList{"c-alpha", "c-top"}));
    channels.move({"c-alpha"}, Identifier::empty);
    QCOMPARE(channels.get(QStringLiteral("c-alpha"))->parent, Identifier::empty);
    // Into an archived category is allowed; into something that is no category is not.
    channels.move({"c-alpha"}, "old");
    try {
        // c-apfel is the id of a channel, not of a folder. The refusal covers the whole call:
        // afterwards c-alpha is still in old and c-top in news.
        channels.move({"c-alpha", "c-top"}, "c-apfel");
        QFAIL("moved into a channel");
    } catch (const Common::Exception& error) {
        QCOMPARE(error.message(), QStringLiteral("Moving channels failed: the target c-apfel is no category"));
    }
    QCOMPARE(channels.get(QStringLiteral("c-alpha"))->parent, QStringLiteral("old"));
    QCOMPARE(channels.get(QStringLiteral("c-top"))->parent, QStringLiteral("news"));
    QVERIFY_THROWS_EXCEPTION(Common::Exception, channels.move({"c-alpha"}, ""));
}

QTEST_GUILESS_MAIN(tst_Channels)
#include "tst_Channels.moc"
