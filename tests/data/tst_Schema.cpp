/*
 * Checks the in-memory tree of categories and channels, with its unwatched counters, against the
 * database it is built from. init() fills the stores and then calls set(), which reads them into
 * the tree. From there the tree does not follow the stores by itself, so a test makes each edit
 * twice, once in the database and once in the tree. verifyCounts() then recounts every node with
 * SQL, and verifySameAsFresh() compares the edited tree with one newly built from the same
 * database.
 */
#include "DataFixture.h"

#include <common/Report.h>

#include <QtTest>

using Common::Identifier;
const QString root = Identifier::empty;

// root
//   music > rock > c-metal (3 unwatched, 1 watched); music > c-pop (2)
//   news > c-bbc (4), c-archived (archived, 5)
//   c-solo (1); old (archived) > c-orphan (2); c-lost, parent unknown (1)
class tst_Schema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void queries_data();
    void queries();
    void setAgainGivesTheSameTree();
    void setWithoutDatabaseLeavesItEmpty();
    void loopsInTheFileAreCut();
    void countersFollowEdits();
    void rootIsUntouchable();
    void moveRefuses_data();
    void moveRefuses();
    void decreaseTakesAtMostTheCount();
    void erasedCategoryLeavesChildrenAtTheRoot();
    void insertLinksWhateverTheOrder();
    void recountReadsTheListedChannels();

private:
    // Writes to the database only. After set() the caller has to pass the new videos on with
    // increase() or recount(), or the counters stay behind.
    void addVideos(const QString& channel, int unwatched, int watched = 0);
    // Every counter against a count of the database's unwatched videos below the node.
    void verifyCounts(const Data::Schema& schema);
    // The same tree and counters as a fresh build from the database.
    void verifySameAsFresh(const Data::Schema& schema);

    std::unique_ptr<DataProfile> db;
    // Shared by all tests and emptied in cleanup(), so each one starts from the set() in init().
    Data::Schema schema;
    // Never reset, so video ids stay distinct across calls and tests.
    int serial = 0;
};

void tst_Schema::addVideos(const QString& channel, int unwatched, int watched)
{
    QList<Data::Video> list;
    for (int i = 0; i < unwatched + watched; ++i) {
        ++serial;
        // The unwatched videos come first: with 3 and 1, indexes 0 to 2 are unwatched and index 3
        // is watched.
        list.append(video(QStringLiteral("v%1").arg(serial), channel, "t", serial, i >= unwatched));
    }
    db->repository.videos.insert(list);
}

void tst_Schema::init()
{
    db = std::make_unique<DataProfile>();
    db->repository.folders.insert({folder("music", root, "Music"), folder("rock", "music", "Rock"), folder("news", root, "News"),
                                   folder("old", root, "Old", true)});
    // "c-orphan" has an archived parent and "c-lost" an unknown one. Both are active and must turn
    // up under the root instead of vanishing.
    db->repository.channels.insert({channel("c-metal", "rock", "Metal"), channel("c-pop", "music", "Pop"), channel("c-bbc", "news", "BBC"),
                                    channel("c-archived", "news", "Archived", true), channel("c-solo", root, "Solo"),
                                    channel("c-orphan", "old", "Orphan"), channel("c-lost", "nowhere", "Lost")});
    addVideos("c-metal", 3, 1);
    addVideos("c-pop", 2);
    addVideos("c-bbc", 4, 2);
    addVideos("c-archived", 5);
    addVideos("c-solo", 1);
    addVideos("c-orphan", 2);
    addVideos("c-lost", 1);
    // No channel owns these, so they must not be counted. The root total is 3 + 2 + 4 + 1 + 2 + 1
    // = 13, without these 7 and the 5 of the archived channel.
    addVideos("unknown-channel", 7);
    // Comes last because set() takes a snapshot of what is stored at this moment.
    schema.set();
}

void tst_Schema::cleanup()
{
    // The tree is emptied while the database still exists.
    schema.clear();
    db.reset();
}

void tst_Schema::verifyCounts(const Data::Schema& schema)
{
    // descendants() leaves out the node itself, so the root is added by hand to have its counter
    // checked too.
    const QStringList ids = QStringList{root} + schema.descendants(root, Data::SchemaFilter::all);
    const QStringList channels = schema.descendants(root, Data::SchemaFilter::channels);
    for (const QString& id : ids) {
        // A channel has no descendants and is therefore counted by its own id. A category is
        // counted by the channels at any depth below it.
        const QStringList below = channels.contains(id) ? QStringList{id} : schema.descendants(id, Data::SchemaFilter::channels);
        // json_each() turns the array into rows, so one statement serves a list of any length. A
        // category without channels gives "[]" and an expected count of 0.
        const QByteArray list = QJsonDocument(QJsonArray::fromStringList(below)).toJson(QJsonDocument::Compact);
        const qint64 expected = scalar("SELECT count(*) FROM videos WHERE watched = 0 AND channel_id IN (SELECT value FROM json_each('" +
                                       list + "'))");
        QVERIFY2(schema.videoCount(id) == expected,
                 qPrintable(QStringLiteral("%1: %2 instead of %3").arg(id).arg(schema.videoCount(id)).arg(expected)));
    }
    // The overloads without an id must agree with the root and with the channels reachable from
    // it.
    QCOMPARE(schema.videoCount(), schema.videoCount(root));
    QCOMPARE(schema.channelCount(), int(channels.size()));
}

void tst_Schema::verifySameAsFresh(const Data::Schema& schema)
{
    Data::Schema fresh;
    fresh.set();
    const QStringList ids = sorted(fresh.descendants(root, Data::SchemaFilter::all));
    // Sorted before comparing, because edits may leave siblings in another order than a fresh
    // build. Only membership, parents and counts have to match.
    QCOMPARE(sorted(schema.descendants(root, Data::SchemaFilter::all)), ids);
    for (const QString& id : ids) {
        QCOMPARE(schema.parent(id), fresh.parent(id));
        QCOMPARE(schema.videoCount(id), fresh.videoCount(id));
        QCOMPARE(schema.childrenCount(id, 0), fresh.childrenCount(id, 0));
    }
    QCOMPARE(schema.videoCount(), fresh.videoCount());
    QCOMPARE(schema.channelCount(), fresh.channelCount());
}

void tst_Schema::queries_data()
{
    // The first column picks the call that queries() makes. Filter 0 takes all nodes, 1 channels
    // and 2 categories.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("expected");
    // Children come categories first, each kind in the order stored; descendants depth first.
    QTest::newRow("descendants of root") << "descendants" << root << 0
                                         << QStringList{"music", "rock", "c-metal", "c-pop", "news", "c-bbc", "c-solo", "c-orphan", "c-lost"};
    QTest::newRow("channels below root") << "descendants" << root << 1
                                         << QStringList{"c-metal", "c-pop", "c-bbc", "c-solo", "c-orphan", "c-lost"};
    QTest::newRow("categories below root") << "descendants" << root << 2 << QStringList{"music", "rock", "news"};
    QTest::newRow("descendants of music") << "descendants" << "music" << 0 << QStringList{"rock", "c-metal", "c-pop"};
    QTest::newRow("descendants of a channel") << "descendants" << "c-pop" << 0 << QStringList{};
    QTest::newRow("descendants of unknown") << "descendants" << "nope" << 0 << QStringList{};
    QTest::newRow("ancestors, outermost first") << "ancestors" << "c-metal" << 0 << QStringList{root, "music", "rock"};
    QTest::newRow("ancestors at the top") << "ancestors" << "c-solo" << 0 << QStringList{root};
    QTest::newRow("ancestors of root") << "ancestors" << root << 0 << QStringList{};
    // Archived nodes are not part of the tree, so "c-archived" and "old" answer like ids that were
    // never stored.
    QTest::newRow("ancestors of unknown") << "ancestors" << "c-archived" << 0 << QStringList{};
    QTest::newRow("parent") << "parent" << "c-metal" << 0 << QStringList{"rock"};
    QTest::newRow("parent of an orphan") << "parent" << "c-orphan" << 0 << QStringList{root};
    QTest::newRow("parent of root") << "parent" << root << 0 << QStringList{};
    QTest::newRow("parent of unknown") << "parent" << "old" << 0 << QStringList{};
    // The five are "music", "news", "c-solo", "c-orphan" and "c-lost"; the next two rows split
    // them into 3 channels and 2 categories.
    QTest::newRow("children of root, all") << "children" << root << 0 << QStringList{"5"};
    QTest::newRow("children of root, channels") << "children" << root << 1 << QStringList{"3"};
    QTest::newRow("children of root, categories") << "children" << root << 2 << QStringList{"2"};
    QTest::newRow("children of rock, categories") << "children" << "rock" << 2 << QStringList{"0"};
    // A filter value that is not known matches nothing rather than everything.
    QTest::newRow("children, unknown filter") << "children" << root << 9 << QStringList{"0"};
    // A category carries the sum below it: 3 from "c-metal" through "rock" and 2 from "c-pop".
    QTest::newRow("counts") << "count" << "music" << 0 << QStringList{"5"};
    QTest::newRow("count of root") << "count" << root << 0 << QStringList{"13"};
    QTest::newRow("count of unknown") << "count" << "c-archived" << 0 << QStringList{"0"};
}

void tst_Schema::queries()
{
    QFETCH(QString, query);
    QFETCH(QString, id);
    QFETCH(int, filter);
    QFETCH(QStringList, expected);
    QStringList result;
    if (query == "descendants")
        result = schema.descendants(id, filter);
    if (query == "ancestors")
        result = schema.ancestors(id);
    // A missing parent leaves the result empty, which keeps "no parent" apart from "parent is the
    // root".
    if (query == "parent" && schema.parent(id))
        result = QStringList{*schema.parent(id)};
    if (query == "children") {
        result = QStringList{QString::number(schema.childrenCount(id, filter))};
        QCOMPARE(schema.hasChildren(id, filter), schema.childrenCount(id, filter) > 0);
    }
    if (query == "count")
        result = QStringList{QString::number(schema.videoCount(id))};
    QCOMPARE(result, expected);
}

void tst_Schema::setAgainGivesTheSameTree()
{
    verifyCounts(schema);
    // Seven channels are stored, and the archived one is left out.
    QCOMPARE(schema.channelCount(), 6);
    QVERIFY(schema.isDescendant("c-metal", "music"));
    QVERIFY(schema.isDescendant("c-metal", root));
    QVERIFY(!schema.isDescendant("music", "c-metal"));
    // A node is not its own descendant.
    QVERIFY(!schema.isDescendant("music", "music"));
    QVERIFY(!schema.isDescendant("c-pop", "rock"));
    // Both edits go to the tree alone, which now disagrees with the database: "c-pop" holds 42 and
    // sits under "news". The rebuild has to drop both changes.
    schema.increase("c-pop", 40);
    schema.move({"c-pop"}, "news");
    // Without clear() first, set() still builds from scratch.
    schema.set();
    verifySameAsFresh(schema);
    verifyCounts(schema);
}

void tst_Schema::setWithoutDatabaseLeavesItEmpty()
{
    // The tree is already filled here, so a failed set() has to discard the old content, not just
    // leave an empty tree empty.
    Data::Database::close();
    schema.set();
    QCOMPARE(schema.channelCount(), 0);
    QCOMPARE(schema.videoCount(), 0);
    QVERIFY(schema.descendants(root, 0).isEmpty());
    QVERIFY(!schema.parent("c-metal"));
    QFile log(Common::reportLogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The failure is not thrown but written to the report log, the only place where it can be
    // seen.
    QVERIFY(log.readAll().contains("Building the tree failed"));
}

void tst_Schema::loopsInTheFileAreCut()
{
    // Written around the stores, which refuse such a loop.
    sql("UPDATE folders SET parent = 'rock' WHERE id = 'music'");
    // "music" and "rock" now name each other as parent, so neither leads to the root. The build
    // has to hang the loop on the root, or both categories and their channels would be lost. Which
    // of the two links is cut is left open here.
    schema.set();
    QCOMPARE(schema.ancestors("c-metal").first(), root);
    QVERIFY(schema.ancestors("c-pop").first() == root);
    QVERIFY(schema.descendants(root, 0).contains("music"));
    QVERIFY(schema.descendants(root, 0).contains("rock"));
    verifyCounts(schema);
}

void tst_Schema::countersFollowEdits()
{
    Data::Repository& data = db->repository;
    // New subscription with new videos.
    const Data::Channel fresh = channel("c-new", root, "New");
    data.channels.insert({fresh});
    // The node has to exist before its counter can be raised, since increase() ignores ids that
    // are not in the tree.
    schema.insert(QList<Data::Channel>{fresh});
    addVideos("c-new", 3);
    addVideos("c-metal", 2);
    // Each amount is added to the channel and to its ancestors, so 2 for "c-metal" also reach
    // "rock", "music" and the root.
    schema.increase(QHash<QString, int>{{"c-new", 3}, {"c-metal", 2}});
    verifyCounts(schema);
    verifySameAsFresh(schema);

    // One video watched, then unwatched again.
    const QString one = *data.videos.identifiers(QStringList{"c-metal"}, 2).cbegin();
    data.videos.setWatched(true, one);
    // The tree cannot tell which video changed, so the caller passes the difference.
    schema.decrease("c-metal", 1);
    verifyCounts(schema);
    data.videos.setWatched(false, one);
    schema.increase("c-metal", 1);
    verifyCounts(schema);

    // The selected channels watched, a channel listed twice.
    const QStringList selected = QStringList{"c-pop"} + schema.descendants("music", 1);
    // "c-pop" is in the list twice. The list form of decrease() takes what a node still holds, so
    // the second pass finds 0 and "music" drops from 7 to 0 without the ancestors losing more.
    data.videos.setWatchedChannels(true, selected);
    schema.decrease(selected);
    verifyCounts(schema);
    verifySameAsFresh(schema);
    // Everything in "music" is watched by now. New videos are added so that the moves below have
    // counts to carry.
    addVideos("c-metal", 2);
    addVideos("c-pop", 1);
    schema.increase(QHash<QString, int>{{"c-metal", 2}, {"c-pop", 1}});

    // Moves as the move action makes them: relink, add to the target, take from each source.
    const auto moveAll = [&](const QList<std::pair<QString, QString>>& moves, const QString& target) {
        // Categories and channels live in different stores, so the ids are split before anything
        // moves. A category without children is still recognised by asking the folder store.
        QStringList folders, channels, ids;
        for (const auto& [id, source] : moves) {
            ids.append(id);
            (schema.childrenCount(id, 0) || data.folders.get(id) ? folders : channels).append(id);
        }
        if (!folders.isEmpty())
            data.folders.move(folders, target);
        if (!channels.isEmpty())
            data.channels.move(channels, target);
        // Only changes the links. The moved nodes keep their own counters, and the ancestors are
        // put right by the steps that follow.
        schema.move(ids, target);
        int n = 0;
        for (const QString& id : ids)
            n += schema.videoCount(id);
        // Raises the target and its ancestors. Moving "rock" with 2 videos to "news" takes "news"
        // from 4 to 6 and the root from 14 to 16, until the source gives its 2 back.
        schema.increase(target, n);
        // The sums are complete before the first decrease(), because a source can itself be one of
        // the moved nodes, and lowering it would change the count read for it.
        QHash<QString, int> bySource;
        for (const auto& [id, source] : moves)
            bySource[source] += schema.videoCount(id);
        for (auto it = bySource.cbegin(); it != bySource.cend(); ++it)
            schema.decrease(it.key(), it.value());
    };
    moveAll({{"rock", "music"}}, "news");
    verifyCounts(schema);
    verifySameAsFresh(schema);
    // A category together with a channel inside it: the channel ends directly under the target.
    moveAll({{"rock", "news"}, {"c-metal", "rock"}}, root);
    // "rock" and "c-metal" both hold 2, so the root goes from 14 to 18. Taking 2 from "news" and 2
    // from "rock", now itself under the root, brings it back to 14 and leaves "rock" at 0.
    verifyCounts(schema);
    verifySameAsFresh(schema);
    // Two sources at once, one of them the root, which is also above the target: 14 + 5 - 1 - 4 is
    // 14 again.
    moveAll({{"c-solo", root}, {"c-bbc", "news"}}, "music");
    verifyCounts(schema);
    verifySameAsFresh(schema);

    // Archiving a channel, then a category with everything below it.
    data.channels.remove(QStringLiteral("c-pop"), true);
    // Lowering the ancestors goes through the links, so it is done while the channel is still in
    // the tree.
    schema.decrease(QStringList{"c-pop"});
    schema.erase({"c-pop"});
    verifyCounts(schema);
    verifySameAsFresh(schema);
    // Both lists are read from the tree first, since nothing below "music" can be looked up once
    // it is erased.
    const QStringList folders = QStringList{"music"} + schema.descendants("music", 2);
    const QStringList channels = schema.descendants("music", 1);
    data.channels.remove(channels, true);
    data.folders.remove(folders, true);
    schema.decrease(channels);
    // The channels have already taken the category's count down to 0, so this must not subtract a
    // second time.
    schema.decrease(folders);
    // Channels go before their category, because an erased category hands its remaining children
    // to the root.
    schema.erase(channels);
    schema.erase(folders);
    verifyCounts(schema);
    verifySameAsFresh(schema);

    // Subscriptions that ended.
    data.videos.erase({"c-new"});
    data.channels.erase({"c-new"});
    // The tree still holds the 3 videos of "c-new" although its rows are gone from the database.
    schema.decrease(QStringList{"c-new"});
    schema.erase({"c-new"});
    verifyCounts(schema);
    verifySameAsFresh(schema);

    // Everything watched.
    data.videos.setWatched(true);
    // Without arguments it clears the counters of the whole tree.
    schema.decrease();
    QCOMPARE(schema.videoCount(), 0);
    verifyCounts(schema);
    verifySameAsFresh(schema);
}

void tst_Schema::rootIsUntouchable()
{
    // The three calls must be ignored without an exception. Taking any of them would remove the
    // root or hang it inside its own descendant.
    schema.erase({root});
    schema.move({root}, "music");
    schema.insert(QList<Data::Folder>{folder(root, "music", "Fake root")});
    QVERIFY(!schema.parent(root));
    QCOMPARE(schema.ancestors("music"), QStringList{root});
    QCOMPARE(schema.childrenCount(root, 0), 5);
    verifyCounts(schema);
    verifySameAsFresh(schema);
    // Lowering the root lowers everything below it.
    schema.decrease(root);
    // One node deep in a branch and one at the top of another show that the whole tree is reached.
    QCOMPARE(schema.videoCount("c-metal"), 0);
    QCOMPARE(schema.videoCount("news"), 0);
}

void tst_Schema::moveRefuses_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("target");
    QTest::newRow("into itself") << QStringList{"music"} << "music";
    QTest::newRow("into its child") << QStringList{"music"} << "rock";
    QTest::newRow("into a channel") << QStringList{"news"} << "c-metal";
    // "old" is stored but archived, so the tree does not know it.
    QTest::newRow("unknown target") << QStringList{"news"} << "old";
    QTest::newRow("unknown id") << QStringList{"c-archived"} << "music";
    QTest::newRow("already there") << QStringList{"rock"} << "music";
}

void tst_Schema::moveRefuses()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, target);
    // Unlike the store, the tree refuses without throwing, so the unchanged tree is the only
    // evidence.
    schema.move(ids, target);
    verifySameAsFresh(schema);
    // The comparison above sorts its lists; this one also fixes the order inside "music".
    QCOMPARE(schema.descendants("music", 0), (QStringList{"rock", "c-metal", "c-pop"}));
}

void tst_Schema::decreaseTakesAtMostTheCount()
{
    // The amount is cut to the 3 that "c-metal" holds, and only those 3 leave the ancestors:
    // "music" goes from 5 to 2 and the total from 13 to 10.
    schema.decrease("c-metal", 100);
    QCOMPARE(schema.videoCount("c-metal"), 0);
    QCOMPARE(schema.videoCount("rock"), 0);
    QCOMPARE(schema.videoCount("music"), 2);
    QCOMPARE(schema.videoCount(), 10);
    // Negative amounts do nothing in either direction, and an id outside the tree has no counter
    // to raise.
    schema.decrease("c-pop", -4);
    schema.increase("c-pop", -4);
    schema.increase("c-archived", 4);
    QCOMPARE(schema.videoCount(), 10);
    // Lowering a category also clears the channels inside it. The first "music" takes the last 2
    // videos, so its repeat and "c-pop" find nothing and the total stops at 8.
    schema.decrease(QStringList{"music", "music", "c-pop"});
    QCOMPARE(schema.videoCount("c-pop"), 0);
    QCOMPARE(schema.videoCount(), 8);
}

void tst_Schema::erasedCategoryLeavesChildrenAtTheRoot()
{
    // What the tree shows once the category is archived on its own: its content at the top.
    db->repository.folders.remove(QStringLiteral("music"), true);
    schema.erase({"music"});
    QCOMPARE(schema.parent("rock"), std::optional<QString>(root));
    QCOMPARE(schema.parent("c-pop"), std::optional<QString>(root));
    // No decrease() is needed: the videos were counted in the root before and still are, now
    // through "rock" and "c-pop" directly.
    QCOMPARE(schema.videoCount(), 13);
    verifyCounts(schema);
    verifySameAsFresh(schema);
    // The stores work out the top level on their own, and it has to show the same nodes as the
    // tree.
    QCOMPARE(idsOf(db->repository.folders.get(root, 1, 2)), (QStringList{"news", "rock"}));
    QCOMPARE(idsOf(db->repository.channels.get(root, 1, 2)), (QStringList{"c-lost", "c-orphan", "c-pop", "c-solo"}));
}

void tst_Schema::insertLinksWhateverTheOrder()
{
    // "inner" is listed before its parent "outer", so links cannot be settled while reading the
    // list once from the front. "gone" is archived and must be skipped, and "stray" names a parent
    // that does not exist.
    schema.insert(QList<Data::Folder>{folder("inner", "outer", "Inner"), folder("outer", "news", "Outer"), folder("gone", "news", "Gone", true),
                                      folder("stray", "nowhere", "Stray")});
    schema.insert(QList<Data::Channel>{channel("c-in", "inner", "In"), channel("c-odd", "c-bbc", "Odd")});
    QCOMPARE(schema.ancestors("c-in"), (QStringList{root, "news", "outer", "inner"}));
    QCOMPARE(schema.parent("stray"), std::optional<QString>(root));
    // A channel cannot hold children, so "c-odd" goes to the root instead of under "c-bbc".
    QCOMPARE(schema.parent("c-odd"), std::optional<QString>(root));
    QVERIFY(!schema.parent("gone"));
    QCOMPARE(schema.videoCount("c-in"), 0);
    // Six channels from init() and two new ones. There is no comparison with a fresh build, since
    // these nodes were never stored in the database.
    QCOMPARE(schema.channelCount(), 8);
}

QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_Schema.moc"

// Videos stored and marked behind the tree's back: the listed channels take the database's
// count, their ancestors follow, and the channels not listed keep theirs.
void tst_Schema::recountReadsTheListedChannels()
{
    addVideos("c-metal", 2);
    // "c-bbc" is not in the list below, so its counter has to stay at 4 although the database now
    // has 7.
    addVideos("c-bbc", 3);
    db->repository.videos.setWatchedChannels(true, {"c-pop"});
    // A repeated channel counts once, while a category, an archived channel and an unknown id are
    // passed over. None of them makes the call fail.
    QVERIFY(schema.recount({"c-metal", "c-pop", "c-metal", "music", "c-archived", "nope"}));
    QCOMPARE(schema.videoCount("c-metal"), 5);
    QCOMPARE(schema.videoCount("c-pop"), 0);
    QCOMPARE(schema.videoCount("rock"), 5);
    QCOMPARE(schema.videoCount("music"), 5);
    QCOMPARE(schema.videoCount("c-bbc"), 4);
    // Two more for "c-metal" and two fewer for "c-pop" leave the total at 13.
    QCOMPARE(schema.videoCount(), 13 + 2 - 2);
    QVERIFY(schema.recount({}));

    // A failed read leaves the counters as they were.
    const int before = schema.videoCount();
    Data::Database::close();
    // Listed this time, "c-bbc" would rise to 7 if the read worked. The result is false and the
    // old value stays.
    QVERIFY(!schema.recount({"c-bbc"}));
    QCOMPARE(schema.videoCount("c-bbc"), 4);
    QCOMPARE(schema.videoCount(), before);
}
